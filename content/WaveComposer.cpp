/*
 * Loads the enemy catalogue, then runs the game's own WaveManager over a range of waves and prints
 * its queues. The random seed is set once for the whole run, not for each wave. Catalogue errors
 * end the run before any wave is written.
 */
#include "content/WaveComposer.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/EnemyCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/battle/WaveManager.h"

namespace content {
namespace {

// Starts as an array so that an empty queue prints as [] and not null. Rows must not be null.
nlohmann::json Names(const std::deque<game::EnemySpawnInfo*>& queue) {
  nlohmann::json names = nlohmann::json::array();
  for (const game::EnemySpawnInfo* row : queue) names.push_back(row->enemyName);
  return names;
}

}  // namespace

// An empty range, with first above last, writes nothing and still returns true.
bool ComposeWaves(int first, int last, uint64_t seed, const std::string& catalogueFile, std::ostream& out,
                  std::ostream& errors) {
  std::unique_ptr<Catalog> catalog;
  if (catalogueFile.empty()) {
    catalog = std::make_unique<Catalog>(Catalog::Load(EnemyCatalog::FILE_NAME));
  } else {
    if (!std::ifstream(catalogueFile, std::ios::binary)) {
      errors << "qorvex: cannot read the catalogue " << catalogueFile << "\n";
      return false;
    }
    catalog = std::make_unique<Catalog>(Catalog::LoadPath(catalogueFile, catalogueFile));
  }
  const std::vector<EnemyCatalogRow> rows = EnemyCatalog::Read(*catalog);
  for (const std::string& fault : catalog->faults()) errors << "qorvex: " << fault << "\n";
  // Faults are printed even when none counts as an error; only errors stop the run.
  if (catalog->errors() > 0) return false;

  engine::EngineConfig config;
  config.seed = seed;
  config.logToFile = false;
  // Must exist before the WaveManager object is created.
  engine::Engine engine(config);
  // Inactive: composing needs no battle.
  auto* waves = engine::GameObject::Create("WaveManager", nullptr, false).AddComponent<game::WaveManager>();
  for (const EnemyCatalogRow& row : rows) waves->enemyTypes.push_back(row.info);

  // A wider counter: a range ending at the largest wave must still end.
  for (long long next = first; next <= last; ++next) {
    const int wave = static_cast<int>(next);
    // Set before generating, which takes no wave argument.
    waves->currentWave = wave;
    waves->GenerateAndCategorizeEnemies();
    // The json type sorts its keys, so a line runs from boat to wave, not in this order.
    const nlohmann::json line{{"wave", wave},
                              {"boss", !waves->bossQueue.empty()},
                              {"soldier", Names(waves->soldierQueue)},
                              {"tank", Names(waves->tankQueue)},
                              {"plane", Names(waves->planeQueue)},
                              {"boat", Names(waves->boatQueue)},
                              {"bossQueue", Names(waves->bossQueue)}};
    out << line.dump() << "\n";
  }
  return true;
}

}  // namespace content
