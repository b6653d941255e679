#pragma once

#include <string_view>

namespace content {

inline constexpr std::string_view kBattleSceneName = "Battle";

// The coast with its four strongholds, the wave director with the enemy catalogue, the battle
// display and the result panels.
void BuildBattleScene();

}  // namespace content
