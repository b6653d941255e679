/*
 * The ally records are checked without any shop: first what a single record computes from its
 * level, then how the collection finds, raises and resets its records. Statistics and prices
 * follow from the current level on request, so changing the level is enough to change them. The
 * collection's tests create a world first, because failed lookups are read back from its log.
 */
#include "game/enemies/FriendsStatsSO.h"

#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"

namespace game {
namespace {

// Costs and top level keep their defaults, and the tests below rely on a default top of 10.
FriendData Record(std::string type, int level) {
  FriendData data;
  data.friendType = std::move(type);
  data.currentLevel = level;
  return data;
}

TEST(FriendDataTest, StatisticsGrowPerLevelAndAccuracyStopsAtAHundred) {
  struct Case {
    int level;
    float damage, accuracy, fireRate, range;
  };
  // Each level above the first adds 1 to damage, accuracy and range and 0.1 to the fire rate.
  // Level 5 thus has 14, 84, 54 and 1.4. Accuracy reaches 100 at level 21 and stays there.
  for (const Case& c : {Case{1, 10.f, 80.f, 1.f, 50.f}, Case{5, 14.f, 84.f, 1.4f, 54.f},
                        Case{21, 30.f, 100.f, 3.f, 70.f}, Case{60, 69.f, 100.f, 6.9f, 109.f}}) {
    SCOPED_TRACE(c.level);
    const FriendData data = Record("Sniper", c.level);
    EXPECT_FLOAT_EQ(data.GetCurrentDamage(), c.damage);
    EXPECT_FLOAT_EQ(data.GetCurrentAccuracy(), c.accuracy);
    EXPECT_NEAR(data.GetCurrentFireRate(), c.fireRate, 1e-5f);
    EXPECT_FLOAT_EQ(data.GetCurrentRange(), c.range);
  }
}

TEST(FriendDataTest, PricesDoubleOnlyWhenAskedAndAreFreeAtTheTop) {
  struct Case {
    int level;
    bool doubling;
    std::pair<int, int> cost;
  };
  // The price is the base times 2 to the power of level - 1: at level 9 that is 100 x 256 = 25600
  // and 3 x 256 = 768. From level 10 on it is 0, also without doubling.
  for (const Case& c : {Case{1, true, {100, 3}}, Case{2, true, {200, 6}}, Case{3, true, {400, 12}},
                        Case{9, true, {25600, 768}}, Case{10, true, {0, 0}}, Case{12, true, {0, 0}},
                        Case{1, false, {100, 3}}, Case{3, false, {100, 3}}, Case{9, false, {100, 3}},
                        Case{10, false, {0, 0}}}) {
    SCOPED_TRACE(testing::Message() << c.level << (c.doubling ? " doubling" : " flat"));
    FriendData data = Record("Cannon", c.level);
    data.coinCost = 100;
    data.goldCost = 3;
    data.doubleCostPerLevel = c.doubling;
    EXPECT_EQ(data.GetUpgradeCost(), c.cost);
  }
  FriendData far = Record("Cannon", 40);
  // The top is raised above level 40, or the price would be 0. 100 x 2^39 is far beyond 32 bits.
  far.maxLevel = 50;
  far.coinCost = 100;
  far.doubleCostPerLevel = true;
  EXPECT_EQ(far.GetUpgradeCost().first, INT32_MAX);  // saturates, never wraps
  EXPECT_TRUE(far.RequiresCoins());
  EXPECT_FALSE(far.RequiresGold());
}

TEST(FriendsStatsSOTest, FindsRecordsByTypeAndIndexAndLogsWhatIsMissing) {
  engine::testing::TestWorld world;
  FriendsStatsSO stats;
  EXPECT_EQ(stats.GetFriendData("Sniper"), nullptr);
  EXPECT_TRUE(world.Logged("FriendsData array is null or empty!"));
  // Two records share a type. The lookup compares case and returns the first match, as a pointer
  // into the list and not a copy.
  stats.friendsData = {Record("Sniper", 1), Record("MachineGunner", 1), Record("Sniper", 4)};
  EXPECT_EQ(stats.GetFriendData("Sniper"), &stats.friendsData[0]);
  EXPECT_EQ(stats.GetFriendData("sniper"), nullptr);
  EXPECT_TRUE(world.Logged("Friend data not found for type: sniper"));
  EXPECT_EQ(stats.GetFriendDataByIndex(1), &stats.friendsData[1]);
  EXPECT_EQ(stats.GetFriendDataByIndex(3), nullptr);
  EXPECT_EQ(stats.GetFriendDataByIndex(-1), nullptr);
}

TEST(FriendsStatsSOTest, LevelsAreClampedRaisedToTheTopAndReset) {
  engine::testing::TestWorld world;
  FriendsStatsSO stats;
  stats.friendsData = {Record("Sniper", 1), Record("Cannon", 3)};
  FriendData& sniper = stats.friendsData[0];
  // Levels asked for outside 1 to 10 are moved to the nearer end. The last case leaves the sniper
  // at 10, which the refused upgrade below needs.
  for (const auto& [asked, kept] : {std::pair{0, 1}, {-4, 1}, {7, 7}, {10, 10}, {11, 10}}) {
    stats.UpdateFriendLevel("Sniper", asked);
    EXPECT_EQ(sniper.currentLevel, kept) << asked;
  }
  EXPECT_FALSE(stats.UpgradeFriend("Sniper"));
  EXPECT_EQ(sniper.currentLevel, 10);
  EXPECT_TRUE(stats.UpgradeFriend("Cannon"));
  EXPECT_EQ(stats.friendsData[1].currentLevel, 4);
  // An unknown type is refused just like an ally at its top: both return false.
  EXPECT_FALSE(stats.UpgradeFriend("Nobody"));
  stats.ResetAllFriends();
  EXPECT_EQ(sniper.currentLevel, 1);
  EXPECT_EQ(stats.friendsData[1].currentLevel, 1);
}

}  // namespace
}  // namespace game
