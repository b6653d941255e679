/*
 * Reads enemy rows from a catalogue and later joins them to their templates. Read gives ReadAll a
 * callback that fills one row per entry, and rows with a fault are dropped there. Resolve is a
 * separate step, so rows can be read and checked without looking up a template.
 */
#include "content/EnemyCatalog.h"

#include <array>
#include <utility>

#include "content/templates/EnemyTemplates.h"
#include "engine/core/Log.h"

namespace content {
namespace {

// The position in this list is cast to the enum, so the order must follow the enum's values:
// "Plane" gives 2.
constexpr std::array<std::string_view, 5> kCategories{"Soldier", "Tank", "Plane", "Boat", "Boss"};

}  // namespace

std::vector<EnemyCatalogRow> EnemyCatalog::Load(std::string_view fileName) { return Read(Catalog::Load(fileName)); }

std::vector<EnemyCatalogRow> EnemyCatalog::Read(const Catalog& catalog) {
  return catalog.ReadAll<EnemyCatalogRow>([](CatalogEntry& entry, EnemyCatalogRow& row) {
    game::EnemySpawnInfo& info = row.info;
    entry.Read("enemyName", info.enemyName);
    // An absent category means a soldier. One of the wrong type is faulted by Read and leaves this
    // text, so it is not faulted again as unknown.
    std::string category = "Soldier";
    entry.Read("category", category);
    bool known = false;
    for (size_t i = 0; i < kCategories.size(); ++i) {
      if (kCategories[i] == category) {
        info.category = static_cast<game::WaveEnemyType>(i);
        known = true;
      }
    }
    if (!known) entry.Fault("is not one of Soldier, Tank, Plane, Boat, Boss", "category");
    entry.Read("template", row.templateName);
    // The full range is given because the default minimum of 0 would fault a negative number and
    // lose the row.
    entry.Read("startWave", info.startWave, INT32_MIN, INT32_MAX);
    entry.Read("pointsPerKill", info.pointsPerKill, INT32_MIN, INT32_MAX);
    entry.Read("coinsPerKill", info.coinsPerKill, INT32_MIN, INT32_MAX);
    entry.Read("experiencePerKill", info.experiencePerKill, INT32_MIN, INT32_MAX);
    entry.Read("spawnWeight", info.spawnWeight, -1e9f, 1e9f);
    entry.Read("spawnPoints", row.spawnPoints);
    // Kept as written, but worth a word: a negative reward takes from the player, a negative
    // start wave is the same as 0.
    const std::pair<const char*, int> signedFields[] = {{"startWave", info.startWave},
                                                        {"pointsPerKill", info.pointsPerKill},
                                                        {"coinsPerKill", info.coinsPerKill},
                                                        {"experiencePerKill", info.experiencePerKill}};
    for (const auto& [key, value] : signedFields) {
      if (value < 0) entry.Warn(fmt::format("{} is negative; kept", value), key);
    }
    if (info.enemyName.empty()) entry.Fault("is missing", "enemyName");
    // Must follow both reads: an enemy called "Tank" with no template named uses the template
    // "Tank".
    if (row.templateName.empty()) row.templateName = info.enemyName;
  });
}

std::vector<game::EnemySpawnInfo> EnemyCatalog::Resolve(const std::vector<EnemyCatalogRow>& rows) {
  std::vector<game::EnemySpawnInfo> infos;
  for (const EnemyCatalogRow& row : rows) {
    game::EnemySpawnInfo info = row.info;
    info.enemyTemplate = templates::Enemy(row.templateName);
    // The row is kept with its template unset, so the result has as many items as the rows, in the
    // same order.
    if (!info.enemyTemplate) engine::Log::Error("Enemy \"{}\" has no template \"{}\"", info.enemyName, row.templateName);
    infos.push_back(std::move(info));
  }
  return infos;
}

}  // namespace content
