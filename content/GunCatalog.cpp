/*
 * Turns the gun catalogue into the combat statistics the game plays with. Load fetches the file
 * and hands it to Read, which has ReadGun fill one GunData per entry and then checks the finished
 * list for repeated names. A repeated gun is reported and stays in the list.
 */
#include "content/GunCatalog.h"

#include <set>

namespace content {
namespace {

void ReadGun(CatalogEntry& entry, game::GunData& gun) {
  entry.Read("displayName", gun.displayName);
  if (gun.displayName.empty()) entry.Fault("a gun needs a non-empty \"displayName\"");
  entry.Read("purchaseCost", gun.purchaseCost);
  entry.Read("isAvailableForPurchase", gun.isAvailableForPurchase);
  entry.Read("isPurchased", gun.isPurchased);
  entry.ReadObject("preloadStats", [&](CatalogEntry& base) {
    base.Read("baseDamage", gun.preloadStats.baseDamage);
    // The same accuracy range is given for the current value further down; change both together.
    base.Read("baseAccuracy", gun.preloadStats.baseAccuracy, 0.f, game::GunData::MAX_ACCURACY);
    base.Read("baseFireRate", gun.preloadStats.baseFireRate);
    base.Read("baseMagazine", gun.preloadStats.baseMagazine);
  });
  entry.ReadObject("upgradeConfig", [&](CatalogEntry& step) {
    step.Read("damagePerLevel", gun.upgradeConfig.damagePerLevel);
    step.Read("accuracyPerLevel", gun.upgradeConfig.accuracyPerLevel);
    step.Read("fireRatePerLevel", gun.upgradeConfig.fireRatePerLevel);
    step.Read("magazinePerLevel", gun.upgradeConfig.magazinePerLevel);
  });
  entry.Read("baseUpgradeCost", gun.baseUpgradeCost);
  // The current statistics start at the base ones unless the entry gives them.
  gun.ResetToPreload();
  // These follow ResetToPreload, which would otherwise replace the entry's own values. With a
  // baseDamage of 30, an entry without "damage" starts at 30 and one with 45 starts at 45.
  entry.Read("damage", gun.damage);
  entry.Read("accuracy", gun.accuracy, 0.f, game::GunData::MAX_ACCURACY);
  entry.Read("fireRate", gun.fireRate);
  entry.Read("magazine", gun.magazine);
}

}  // namespace

game::CombatStatsSO GunCatalog::Read(const Catalog& catalog) {
  game::CombatStatsSO stats;
  stats.GunDatas = catalog.ReadAll<game::GunData>(ReadGun);
  std::set<std::string, std::less<>> seen;
  for (size_t i = 0; i < stats.GunDatas.size(); ++i) {
    // The insert fails for a name already seen, so of three equal names the second and third are
    // reported.
    if (!seen.insert(stats.GunDatas[i].displayName).second) {
      catalog.Report("", "the gun \"" + stats.GunDatas[i].displayName + "\" is listed twice; the first one is used", true);
    }
  }
  return stats;
}

game::CombatStatsSO GunCatalog::Load(std::string_view fileName) { return Read(Catalog::Load(fileName)); }

}  // namespace content
