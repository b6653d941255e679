/*
 * Checks the arithmetic of one gun record: statistics by level, upgrade prices, purchase state,
 * rounding and storage in the preferences. Levels count from 1, so a level adds its increments one
 * time fewer than its number, and lower levels are treated as 1. Statistics are worked out from
 * the base values, and the current values change when a level is applied or the base is restored.
 * Large results stop at the top of the 32-bit range.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/testing/TestWorld.h"
#include "game/arsenal/GunData.h"

namespace {

using game::GunData;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The later tests start from such a record, so a changed default also shifts the numbers they
// expect.
TEST(GunData, NewRecordHasTheDocumentedDefaults) {
  const GunData gun;
  EXPECT_EQ(gun.purchaseCost, 500);
  EXPECT_TRUE(gun.isAvailableForPurchase);
  EXPECT_FALSE(gun.isPurchased);
  EXPECT_EQ(gun.baseUpgradeCost, 100);
  EXPECT_FLOAT_EQ(gun.preloadStats.baseFireRate, 10.f);
  EXPECT_EQ(gun.preloadStats.baseMagazine, 30);
  EXPECT_FLOAT_EQ(gun.upgradeConfig.fireRatePerLevel, 0.1f);
  EXPECT_EQ(gun.upgradeConfig.magazinePerLevel, 5);
}

// Seconds per shot is the inverse of the rate: 4 a second gives 0.25. A rate of zero or less has
// no usable inverse and gives 0.1, the same as the default rate of 10.
TEST(GunData, SecondsPerShotFallsBackWithoutARate) {
  GunData gun;
  gun.fireRate = 4.f;
  EXPECT_FLOAT_EQ(gun.SecondsPerShot(), 0.25f);
  gun.fireRate = 0.f;
  EXPECT_FLOAT_EQ(gun.SecondsPerShot(), 0.1f);
  gun.fireRate = -2.f;
  EXPECT_FLOAT_EQ(gun.SecondsPerShot(), 0.1f);
}

TEST(GunData, ApplyLevelFollowsTheIncrements) {
  GunData gun;
  // Four steps above the base: damage 10 + 4, accuracy 80 + 4, fire rate 10 + 0.4 and magazine 30
  // + 20.
  gun.ApplyLevel(5);
  EXPECT_FLOAT_EQ(gun.damage, 14.f);
  EXPECT_FLOAT_EQ(gun.accuracy, 84.f);
  EXPECT_FLOAT_EQ(gun.fireRate, 10.4f);
  EXPECT_EQ(gun.magazine, 50);
  for (int level : {1, 0, -3}) {
    gun.ApplyLevel(level);
    EXPECT_FLOAT_EQ(gun.damage, 10.f) << level;
    EXPECT_FLOAT_EQ(gun.accuracy, 80.f) << level;
    EXPECT_FLOAT_EQ(gun.fireRate, 10.f) << level;
    EXPECT_EQ(gun.magazine, 30) << level;
  }
}

TEST(GunData, AccuracyStopsAtAHundredAndNothingElseDoes) {
  GunData gun;
  gun.preloadStats.baseAccuracy = 95.f;
  gun.upgradeConfig.accuracyPerLevel = 2.f;
  // Two steps of 2 give 95 + 4 = 99; a third would give 101 and is held at 100. Damage has no such
  // limit: level 40 gives 10 + 39 = 49.
  EXPECT_FLOAT_EQ(gun.GetStatsAtLevel(3).accuracy, 99.f);
  EXPECT_FLOAT_EQ(gun.GetStatsAtLevel(4).accuracy, 100.f);
  EXPECT_FLOAT_EQ(gun.GetStatsAtLevel(40).accuracy, 100.f);
  EXPECT_FLOAT_EQ(gun.GetStatsAtLevel(40).damage, 49.f);
  // A silly level saturates the magazine instead of overflowing it.
  EXPECT_EQ(gun.GetStatsAtLevel(kMax).magazine, kMax);
  // Reading a level leaves the record alone.
  EXPECT_FLOAT_EQ(gun.accuracy, 80.f);
}

// The price at a level is 100 x 2^(level - 1), so level 25 costs 100 x 2^24 = 1677721600. It is
// the price of leaving that level, so the total to reach level 4 is 100 + 200 + 400 = 700 and the
// total to level 1 is 0.
TEST(GunData, UpgradePricesDouble) {
  const GunData gun;
  const std::pair<int, int32_t> cases[] = {{1, 100}, {2, 200}, {3, 400}, {4, 800}, {0, 100}, {-3, 100}, {25, 1677721600}};
  for (auto [level, price] : cases) EXPECT_EQ(gun.GetUpgradeCost(level), price) << level;
  const std::pair<int, int32_t> totals[] = {{1, 0}, {0, 0}, {2, 100}, {4, 700}, {5, 1500}};
  for (auto [level, total] : totals) EXPECT_EQ(gun.GetTotalCostToLevel(level), total) << level;
}

TEST(GunData, PricesFarUpSaturateInsteadOfWrapping) {
  const GunData gun;
  // 100 x 2^25 no longer fits in 32 bits: from the 26th upgrade on the price stays at the top.
  for (int level : {26, 27, 32, 33, 64, 65, 1000, kMax}) {
    EXPECT_EQ(gun.GetUpgradeCost(level), kMax) << level;
    EXPECT_EQ(gun.GetTotalCostToLevel(level), kMax) << level;
  }
  // The total to level 25 sums 24 prices, 100 x (2^24 - 1) = 1677721500, and still fits. One more
  // price takes it over the limit.
  EXPECT_EQ(gun.GetTotalCostToLevel(25), 100 * ((1 << 24) - 1));
  GunData free;
  free.baseUpgradeCost = 0;
  // A free upgrade stays free at a level where the doubling alone would have hit the limit.
  EXPECT_EQ(free.GetUpgradeCost(1000), 0);
}

TEST(GunData, PreloadCopiesAndInit) {
  GunData gun;
  gun.damage = 33.f;
  gun.magazine = 7;
  gun.SaveAsPreload();
  EXPECT_FLOAT_EQ(gun.preloadStats.baseDamage, 33.f);
  EXPECT_EQ(gun.preloadStats.baseMagazine, 7);
  gun.damage = 1.f;
  gun.ResetToPreload();
  EXPECT_FLOAT_EQ(gun.damage, 33.f);

  GunData blank;
  blank.preloadStats.baseDamage = 0.f;
  blank.damage = 12.f;
  blank.InitIfNeeded();
  EXPECT_FLOAT_EQ(blank.preloadStats.baseDamage, 12.f);
  // The second call must not take over this 20: once the base is non-zero, initialising leaves it
  // alone.
  blank.damage = 20.f;
  blank.InitIfNeeded();  // the base is filled in now
  EXPECT_FLOAT_EQ(blank.preloadStats.baseDamage, 12.f);
}

TEST(GunData, PurchaseOnlyWhileOnSaleAndNotOwned) {
  GunData gun;
  EXPECT_TRUE(gun.PurchaseGun());
  EXPECT_FALSE(gun.PurchaseGun());
  gun.LockGun();
  gun.isAvailableForPurchase = false;
  EXPECT_FALSE(gun.CanBePurchased());
  EXPECT_FALSE(gun.PurchaseGun());
  // Unlocking grants ownership directly, even though the gun is not on sale at this point.
  gun.UnlockGun();
  EXPECT_TRUE(gun.isPurchased);
}

// An exact half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A value too large for
// the integer type, such as 1e12, gives its maximum.
TEST(GunData, RoundsHalvesToEven) {
  const std::pair<float, int32_t> cases[] = {{2.5f, 2}, {3.5f, 4}, {12.5f, 12}, {13.5f, 14}, {12.4f, 12},
                                             {12.6f, 13}, {-2.5f, -2}, {84.f, 84}, {1e12f, kMax}};
  for (auto [value, rounded] : cases) EXPECT_EQ(GunData::RoundStat(value), rounded) << value;
}

TEST(GunData, StoredKeysRoundTripToTheWeapon) {
  engine::testing::TestWorld world;
  GunData gun;
  gun.displayName = "vz. 24  (Rifle)";
  gun.preloadStats.baseDamage = 10.5f;
  gun.upgradeConfig.damagePerLevel = 1.f;
  gun.upgradeConfig.accuracyPerLevel = 0.5f;
  auto& prefs = world.Prefs();

  // Nothing stored: the base statistics and level 1.
  EXPECT_FLOAT_EQ(gun.LoadSavedStats(prefs).damage, 10.5f);
  EXPECT_EQ(gun.SavedLevel(prefs), 1);

  const int savesBefore = prefs.saveCount();
  // Level 4 adds three steps. Damage 13.5 and accuracy 81.5 are rounded before storing, to 14 and
  // 82, while the fire rate keeps its fraction at 10.3. All the keys go out with a single save.
  gun.SaveLevelStats(prefs, 4);  // damage 13.5, accuracy 81.5
  EXPECT_EQ(prefs.saveCount(), savesBefore + 1);
  EXPECT_FLOAT_EQ(prefs.GetFloat("vz. 24  (Rifle)_Damage"), 14.f);
  EXPECT_FLOAT_EQ(prefs.GetFloat("vz. 24  (Rifle)_Accuracy"), 82.f);
  EXPECT_FLOAT_EQ(prefs.GetFloat("vz. 24  (Rifle)_FireRate"), 10.3f);
  EXPECT_EQ(prefs.GetInt("vz. 24  (Rifle)_Magazine"), 45);
  EXPECT_EQ(prefs.GetInt("vz. 24  (Rifle)_Level"), 4);
  EXPECT_EQ(gun.SavedLevel(prefs), 4);
  const game::GunStats loaded = gun.LoadSavedStats(prefs);
  EXPECT_FLOAT_EQ(loaded.damage, 14.f);
  EXPECT_FLOAT_EQ(loaded.accuracy, 82.f);
  EXPECT_EQ(loaded.magazine, 45);

  // Each missing key falls back on its own base value.
  prefs.DeleteKey(GunData::MagazineKey(gun.displayName));
  EXPECT_EQ(gun.LoadSavedStats(prefs).magazine, 30);
  EXPECT_FLOAT_EQ(gun.LoadSavedStats(prefs).damage, 14.f);
  // Ownership is stored under the bare display name, without a suffix like those of the
  // statistics.
  EXPECT_EQ(GunData::OwnershipKey(gun.displayName), "vz. 24  (Rifle)");
}

}  // namespace
