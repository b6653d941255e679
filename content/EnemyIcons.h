#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Sprite.h"
#include "game/battle/VictoryPanelController.h"
#include "game/battle/WaveTypes.h"

namespace content {

// The picture of an enemy kind on the result rows, drawn in code: a light silhouette that
// reads on the dark panel at 56 pixels.
std::shared_ptr<const engine::ui::Sprite> EnemyIcon(game::WaveEnemyType category);
// The kind's name as the player reads it; a kind of no known name goes by its category.
std::string PersianEnemyName(std::string_view enemyName, game::WaveEnemyType category);
// The result panel's icon table for these catalogue rows.
std::vector<game::EnemyIconData> EnemyIcons(const std::vector<game::EnemySpawnInfo>& rows);

}  // namespace content
