/*
 * Fills the allies' stats tables from a catalogue: one reader takes the keys of each entry, and
 * the finished list is then checked for repeated ally types. Loading by file name opens the
 * catalogue and follows the same path.
 */
#include "content/AllyCatalog.h"

#include <set>

namespace content {
namespace {

void ReadAlly(CatalogEntry& entry, game::FriendData& ally) {
  entry.Read("friendType", ally.friendType);
  // The duplicate check in Read compares this type, so an entry without one is reported as a
  // fault.
  if (ally.friendType.empty()) entry.Fault("an ally needs a non-empty \"friendType\"");
  entry.Read("displayName", ally.displayName);
  entry.Read("maxLevel", ally.maxLevel, 1);
  entry.Read("coinCost", ally.coinCost);
  entry.Read("goldCost", ally.goldCost);
  entry.Read("doubleCostPerLevel", ally.doubleCostPerLevel);
  entry.Read("defaultDamage", ally.defaultDamage);
  entry.Read("defaultAccuracy", ally.defaultAccuracy, 0.f, game::FriendData::MAX_ACCURACY);
  entry.Read("defaultFireRate", ally.defaultFireRate);
  entry.Read("defaultRange", ally.defaultRange);
  entry.Read("damagePerLevel", ally.damagePerLevel);
  entry.Read("accuracyPerLevel", ally.accuracyPerLevel);
  entry.Read("fireRatePerLevel", ally.fireRatePerLevel);
  entry.Read("rangePerLevel", ally.rangePerLevel);
}

}  // namespace

game::FriendsStatsSO AllyCatalog::Read(const Catalog& catalog) {
  game::FriendsStatsSO stats;
  stats.friendsData = catalog.ReadAll<game::FriendData>(ReadAlly);
  std::set<std::string, std::less<>> seen;
  for (const game::FriendData& ally : stats.friendsData) {
    // The insert fails when the type was seen before, so three entries of one type give two
    // reports. Nothing is removed: repeated entries stay in friendsData.
    if (!seen.insert(ally.friendType).second) {
      catalog.Report("", "the ally \"" + ally.friendType + "\" is listed twice; the first one is used", true);
    }
  }
  return stats;
}

game::FriendsStatsSO AllyCatalog::Load(std::string_view fileName) { return Read(Catalog::Load(fileName)); }

}  // namespace content
