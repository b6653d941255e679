/*
 * Checks how the ally catalogue becomes the stats table: first the shipped file, then a small one
 * with faults written into the test. Reading goes on past a faulty entry and reports it to the
 * world's log, which the tests search.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/AllyCatalog.h"
#include "engine/testing/TestWorld.h"

namespace {

using content::AllyCatalog;
using content::Catalog;

TEST(AllyCatalogTest, TheShippedCatalogueHoldsTheThreeAlliesShopAndBattleLookUp) {
  engine::testing::TestWorld world;
  game::FriendsStatsSO stats = AllyCatalog::Load();
  ASSERT_EQ(stats.friendsData.size(), 3u);
  // With exactly three entries in the table, finding these three names also rules out any other.
  for (const char* type : {"Sniper", "MachineGunner", "Cannon"}) {
    const game::FriendData* ally = stats.GetFriendData(type);
    ASSERT_NE(ally, nullptr) << type;
    EXPECT_GT(ally->coinCost + ally->goldCost, 0) << type;
    EXPECT_GT(ally->maxLevel, 1) << type;
  }
  EXPECT_FALSE(world.Logged("allies.json"));
}

TEST(AllyCatalogTest, AbsentFieldsKeepTheDefaultsAndFaultyEntriesAreLeftOut) {
  engine::testing::TestWorld world;
  // Fault paths count entries from 0, so /entries/3 is the MachineGunner with maxLevel 0. Of the
  // two Sniper entries the first wins: coinCost stays 300 and does not become 5.
  const Catalog catalog = Catalog::Parse("allies.json", R"({"version": 1, "entries": [
    {"friendType": "Sniper", "coinCost": 300, "doubleCostPerLevel": true},
    {"friendType": "Cannon", "defaultAccuracy": 120},
    {"friendType": "", "coinCost": 1},
    {"friendType": "MachineGunner", "maxLevel": 0},
    {"friendType": "Sniper", "coinCost": 5}
  ]})");
  const game::FriendsStatsSO stats = AllyCatalog::Read(catalog);
  ASSERT_EQ(stats.friendsData.size(), 2u);
  const game::FriendData& sniper = stats.friendsData[0];
  EXPECT_EQ(sniper.coinCost, 300);
  EXPECT_TRUE(sniper.doubleCostPerLevel);
  // These three values are absent from the entry and come from the defaults.
  EXPECT_EQ(sniper.maxLevel, 10);
  EXPECT_FLOAT_EQ(sniper.defaultAccuracy, 80.f);
  EXPECT_FLOAT_EQ(sniper.fireRatePerLevel, 0.1f);
  EXPECT_TRUE(world.Logged("allies.json: /entries/1/defaultAccuracy"));
  EXPECT_TRUE(world.Logged("allies.json: /entries/3/maxLevel"));
  EXPECT_TRUE(world.Logged("the ally \"Sniper\" is listed twice"));
}

}  // namespace
