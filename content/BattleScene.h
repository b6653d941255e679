#pragma once

#include <string_view>

namespace content {

inline constexpr std::string_view kBattleSceneName = "Battle";

// The coast with its four strongholds, the wave director with the enemy catalogue, the battle
// display and the result panels.
void BuildBattleScene();

inline constexpr std::string_view kLevelSceneName = "Levels";

// The same coast late in the day, held against numbered levels: a level runner instead of the
// wave director, starting at the level chosen in the menu (1 unless one was chosen).
void BuildLevelScene();
void ChooseLevel(int level);
int ChosenLevel();

}  // namespace content
