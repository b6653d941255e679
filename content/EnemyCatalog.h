#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/Catalog.h"
#include "game/battle/WaveTypes.h"

namespace content {

// A row of assets/data/enemies.json: the catalogue row, the name of its template and the name
// of the scene object whose children are its spawn points.
struct EnemyCatalogRow {
  game::EnemySpawnInfo info;
  std::string templateName;
  std::string spawnPoints;
};

class EnemyCatalog {
 public:
  static constexpr std::string_view FILE_NAME = "enemies.json";

  static std::vector<EnemyCatalogRow> Load(std::string_view fileName = FILE_NAME);
  static std::vector<EnemyCatalogRow> Read(const Catalog& catalog);
  // Rows with their templates looked up among the enemy templates; spawn points stay empty.
  static std::vector<game::EnemySpawnInfo> Resolve(const std::vector<EnemyCatalogRow>& rows);
};

}  // namespace content
