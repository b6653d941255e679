/*
 * Checks the gun catalogue's lookups, lists, purchases and bulk resets on five small records. The
 * records are chosen to clash: one is already owned, one is not on sale and two share a name.
 * Tests reach a record by name or by position, and changes made through either show up in the same
 * stored record.
 */
#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"
#include "game/arsenal/CombatStatsSO.h"

namespace {

using game::CombatStatsSO;
using game::GunData;

// Sets the fields that the catalogue filters on and leaves the statistics at their defaults.
GunData Gun(const char* name, int32_t cost, bool available = true, bool owned = false) {
  GunData gun;
  gun.displayName = name;
  gun.purchaseCost = cost;
  gun.isAvailableForPurchase = available;
  gun.isPurchased = owned;
  return gun;
}

class CombatStatsSOTest : public ::testing::Test {
 protected:
  // The order counts, because tests use positions 1, 2 and 3 directly. The first name has two
  // spaces before the bracket, which the name test depends on.
  CombatStatsSO stats{{Gun("vz. 24  (Rifle)", 0, true, true), Gun("Mauser", 150), Gun("Lewis Gun", 900),
                       Gun("Prototype", 50, false), Gun("Mauser", 999)}};
};

TEST_F(CombatStatsSOTest, NamesMatchExactly) {
  EXPECT_EQ(stats.GetGunIndexByName("Mauser"), 1);
  EXPECT_EQ(stats.GetGunDataByName("Mauser")->purchaseCost, 150);  // the first of two
  EXPECT_EQ(stats.GetGunIndexByName("vz. 24  (Rifle)"), 0);
  // One space too few, wrong case twice, a trailing space and an empty name. None may match, so
  // names are neither trimmed nor folded.
  for (const char* near : {"vz. 24 (Rifle)", "VZ. 24  (RIFLE)", "mauser", "Mauser ", ""}) {
    EXPECT_EQ(stats.GetGunDataByName(near), nullptr) << near;
    EXPECT_EQ(stats.GetGunIndexByName(near), -1) << near;
  }
}

TEST_F(CombatStatsSOTest, ListsAndTotalsFollowOwnershipAndSale) {
  auto names = [](const std::vector<GunData*>& guns) {
    std::vector<std::string> out;
    for (auto* g : guns) out.push_back(g->displayName);
    return out;
  };
  EXPECT_EQ(names(stats.GetAvailableGuns()), (std::vector<std::string>{"Mauser", "Lewis Gun", "Mauser"}));
  EXPECT_EQ(names(stats.GetPurchasedGuns()), (std::vector<std::string>{"vz. 24  (Rifle)"}));
  // The prototype's 50 is left out because it is not on sale.
  EXPECT_EQ(stats.GetTotalPurchaseCostForAllGuns(), 150 + 900 + 999);
  stats.LockAllGuns();
  EXPECT_TRUE(stats.GetPurchasedGuns().empty());
  EXPECT_EQ(CombatStatsSO{}.GetTotalPurchaseCostForAllGuns(), 0);
}

// The remaining money is written on failure too: it then equals the amount offered, so a caller
// can store it without checking the result. Success at exactly 150 leaves 0, and the first of the
// two Mausers is the one bought.
TEST_F(CombatStatsSOTest, PurchaseNeedsThePriceAndChangesNothingOnFailure) {
  int32_t remaining = -1;
  EXPECT_FALSE(stats.TryPurchaseGun("Mauser", 149, remaining));
  EXPECT_EQ(remaining, 149);
  EXPECT_FALSE(stats.GetGunDataByName("Mauser")->isPurchased);

  EXPECT_TRUE(stats.TryPurchaseGun("Mauser", 150, remaining));
  EXPECT_EQ(remaining, 0);
  EXPECT_TRUE(stats.GetGunDataByName("Mauser")->isPurchased);

  EXPECT_FALSE(stats.TryPurchaseGun("Mauser", 5000, remaining));  // owned already
  EXPECT_EQ(remaining, 5000);
  EXPECT_FALSE(stats.TryPurchaseGun("Prototype", 5000, remaining));  // not on sale
  EXPECT_FALSE(stats.TryPurchaseGun("Nothing", 5000, remaining));
  EXPECT_EQ(remaining, 5000);
}

TEST_F(CombatStatsSOTest, WholeCatalogueCopiesAndResets) {
  GunData& lewis = stats.GunDatas[2];
  // Level 3 is two steps above the base, so damage becomes 10 + 2 x 1 = 12. Saving makes that the
  // new base, and the reset brings it back after the change to 99.
  lewis.ApplyLevel(3);
  stats.SaveAllGunsAsPreload();
  EXPECT_FLOAT_EQ(lewis.preloadStats.baseDamage, 12.f);
  lewis.damage = 99.f;
  stats.ResetAllGunsToPreload();
  EXPECT_FLOAT_EQ(lewis.damage, 12.f);

  GunData& blank = stats.GunDatas[3];
  // A base damage of 0 marks a record whose base was never filled in, so initialising copies the
  // current 7 into it.
  blank.preloadStats.baseDamage = 0.f;
  blank.damage = 7.f;
  stats.InitAllIfNeeded();
  EXPECT_FLOAT_EQ(blank.preloadStats.baseDamage, 7.f);
}

// The reset also puts the prototype on sale and takes away the owned rifle. An empty catalogue
// logs a different message and resets nothing.
TEST_F(CombatStatsSOTest, ClearCacheResetsEveryGunAndSaysSo) {
  engine::testing::TestWorld world;
  world.Prefs().SetInt("Mauser_Level", 3);
  stats.GunDatas[1].damage = 50.f;
  stats.ClearCacheAndResetAll();
  for (const GunData& gun : stats.GunDatas) {
    EXPECT_TRUE(gun.isAvailableForPurchase);
    EXPECT_FALSE(gun.isPurchased);
    EXPECT_FLOAT_EQ(gun.damage, gun.preloadStats.baseDamage);
  }
  EXPECT_TRUE(world.Logged("Gun 'vz. 24  (Rifle)' reset to default state"));
  EXPECT_TRUE(world.Logged("Clear Cache completed! All guns reset to default state."));
  EXPECT_EQ(world.Prefs().GetInt("Mauser_Level"), 3);  // stored keys are not touched

  CombatStatsSO empty;
  empty.ClearCacheAndResetAll();
  EXPECT_TRUE(world.Logged("No gun data found to reset!"));
}

}  // namespace
