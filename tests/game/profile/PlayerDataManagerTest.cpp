/*
 * Checks the player profile: which keys it stores, how balances, items, upgrades and levels
 * change, what it reports to missions and achievements, and how it stays the one instance across
 * scenes. The fixture creates a profile on an empty store, so the first-start save has already
 * happened when a test begins. Most tests call Mark, run an operation and compare StepsSinceMark,
 * which rebuilds the order of saves and reports from the log, and SavesSinceMark, which counts
 * writes of the store. Tests that need stored values, assets or scenes first build their own world
 * instead.
 */
#include <gtest/gtest.h>

#include <climits>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "game/profile/PlayerDataManager.h"
#include "game/progression/MissionManager.h"
#include "tests/game/progression/TestAssets.h"

namespace game {
namespace {

using Steps = std::vector<std::string>;

class ProfileTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
  // Declared after the world it is created in. The profile loads or writes its data while the
  // component is being added, without waiting for a frame.
  PlayerDataManager* profile = world.Create("Profile").AddComponent<PlayerDataManager>();

  // Needed by tests that expect mission saves. The frame lets the board start, so that its own
  // first save falls before the mark.
  void AddBoard() {
    world.Create("Missions").AddComponent<MissionManager>();
    world.Frame();
  }
  // Remembers positions instead of clearing anything, so it can be called again to start a new
  // stretch.
  void Mark() {
    mark_ = engine::Log::Captured().size();
    saves_ = world.Prefs().saveCount();
  }
  // Counts every write of the store, whether the profile, the mission board or an achievement
  // caused it.
  int SavesSinceMark() { return world.Prefs().saveCount() - saves_; }
  // What happened since Mark, in order: "S" a profile save, "M" a mission board save (each
  // mission report makes one), "A<type>:<amount>" an achievement report.
  Steps StepsSinceMark() const {
    Steps steps;
    const auto& lines = engine::Log::Captured();
    for (size_t i = mark_; i < lines.size(); ++i) {
      const std::string& text = lines[i].text;
      if (text.starts_with("Player data saved")) {
        steps.push_back("S");
      } else if (text.starts_with("Missions saved")) {
        steps.push_back("M");
      } else if (text.starts_with("Achievement event ")) {
        // 18 is the length of the prefix including its last space. A line ending in "22 70"
        // becomes "A22:70".
        std::istringstream in(text.substr(18));
        int type = 0, amount = 0;
        in >> type >> amount;
        steps.push_back("A" + std::to_string(type) + ":" + std::to_string(amount));
      }
    }
    return steps;
  }

 private:
  size_t mark_ = 0;
  int saves_ = 0;
};

TEST_F(ProfileTest, FirstStartWritesEveryKeyWithItsDefaultInOneSave) {
  engine::Prefs& prefs = world.Prefs();
  // All the keys below were written, yet the store was flushed just once.
  EXPECT_EQ(prefs.saveCount(), 1);
  EXPECT_EQ(PlayerDataManager::instance.get(), profile);

  const int id = prefs.GetInt("PlayerID", -1);
  // A new ID has six digits.
  EXPECT_GE(id, 100000);
  EXPECT_LE(id, 999999);
  EXPECT_EQ(profile->GetPlayerID(), id);
  EXPECT_EQ(prefs.GetString("PlayerName"), "Player");
  EXPECT_TRUE(prefs.HasKey("Progress"));
  EXPECT_EQ(prefs.GetFloat("Progress", -1.f), 0.f);
  const std::pair<const char*, int> ints[] = {
      {"Coins", 0},          {"Gold", 0},
      {"Stars", 0},          {"PlayerLevel", 1},
      {"GrenadeCount", 0},   {"MustardgasCount", 0},
      {"MedkitCount", 0},    {"AmmoCount", 0},
      {"ScoreWave", 0},      {"AirstrikeCount", 0},
      {"DefenseLevel", 1},   {"BackpackLevel", 1},
      {"SniperLevel", 1},    {"MachineGunnerLevel", 1},
      {"ArtilleryLevel", 1},
  };
  for (const auto& [key, value] : ints) {
    // Asks for the key itself as well: a default that lives only in memory would not be enough on
    // a first start.
    EXPECT_TRUE(prefs.HasKey(key)) << key;
    EXPECT_EQ(prefs.GetInt(key, -1), value) << key;
  }
  EXPECT_EQ(prefs.GetString("ActiveAchievements"), "1,2,3,4");
  EXPECT_EQ(prefs.GetInt("Achievement_1_Progress", -1), 0);
  EXPECT_EQ(prefs.GetInt("Achievement_1_Completed", -1), 0);
  EXPECT_EQ(prefs.GetInt("Achievement_1_RewardClaimed", -1), 0);
}

TEST(ProfileLoad, ReadsStoredKeysAndDefaultsMissingOnesWithoutWriting) {
  engine::testing::TestWorld world;
  engine::Prefs& prefs = world.Prefs();
  // Filled in before the profile is created, because it reads the store at that moment.
  prefs.SetInt("PlayerID", 123456);
  prefs.SetString("PlayerName", "Arash");
  prefs.SetInt("Coins", 70);
  prefs.SetFloat("Progress", 42.5f);
  prefs.SetInt("BackpackLevel", 3);
  prefs.Save();
  // Taken after the test's own save, so that any further one would come from loading.
  const int saves = prefs.saveCount();

  auto* profile = world.Create("Profile").AddComponent<PlayerDataManager>();
  EXPECT_EQ(profile->GetPlayerID(), 123456);
  EXPECT_EQ(profile->GetPlayerName(), "Arash");
  EXPECT_EQ(profile->GetCoins(), 70);
  EXPECT_EQ(profile->GetProgress(), 42.5f);
  EXPECT_EQ(profile->GetBackpackLevel(), 3);
  EXPECT_EQ(profile->GetPlayerLevel(), 1);  // missing: an older save
  EXPECT_EQ(profile->GetSniperLevel(), 1);
  EXPECT_EQ(profile->GetGold(), 0);
  EXPECT_EQ(prefs.saveCount(), saves);
  // The missing value was answered with its default, 0, and the key was still not added.
  EXPECT_FALSE(prefs.HasKey("Gold"));
}

// Each operation with enough stock and money: its result, its saves and reports in order,
// and exactly one flush of the store for each of them.
TEST_F(ProfileTest, OperationsSaveAndReportInTheirOrder) {
  AddBoard();
  using P = PlayerDataManager;
  // The name is printed on failure, run performs the operation and returns its result, and
  // expected lists the steps in order.
  struct Case {
    const char* name;
    std::function<bool(P&)> run;
    Steps expected;
  };
  // Gives a void method with an amount the same shape as the others and returns true, so that one
  // check fits the whole table. The inner lambda copies f and amount because it outlives this
  // call.
  auto op = [](void (P::*f)(int), int amount) {
    return [f, amount](P& p) {
      std::invoke(f, p, amount);
      return true;
    };
  };
  // The order within a row is part of the contract: using a grenade reports first and saves
  // afterwards, buying one does the reverse. In a report such as "A22:70" the first number is the
  // achievement type and the second the amount.
  const Case cases[] = {
      {"UseGrenade", &P::UseGrenade, {"A11:1", "S"}},
      {"BuyGrenade", &P::BuyGrenade, {"S", "A11:1"}},
      {"UseMustardgas", &P::UseMustardgas, {"A12:1", "M", "S"}},
      {"BuyMustardgas", &P::BuyMustardgas, {"S"}},
      {"UseMedkit", &P::UseMedkit, {"S", "M"}},
      {"BuyMedkit", &P::BuyMedkit, {"S"}},
      {"UseAmmo", &P::UseAmmo, {"S", "A15:1"}},
      {"BuyAmmo", &P::BuyAmmo, {"S"}},
      {"UseAirstrike", &P::UseAirstrike, {"A13:1", "M", "S"}},
      {"BuyAirstrike", &P::BuyAirstrike, {"S", "M", "A13:1"}},
      {"UpgradeDefense", &P::UpgradeDefense, {"S", "A17:1"}},
      {"UpgradeBackpack", &P::UpgradeBackpack, {"S", "A16:1"}},
      {"UpgradeSniper", &P::UpgradeSniper, {"S", "A32:1"}},
      {"UpgradeMachineGunner", &P::UpgradeMachineGunner, {"S", "A30:1"}},
      {"UpgradeArtillery", &P::UpgradeArtillery, {"S", "A31:1"}},
      {"AddCoins", op(&P::AddCoins, 70), {"S", "A22:70"}},
      {"AddGold", op(&P::AddGold, 9), {"S", "A23:9"}},
      {"UseCoins", op(&P::UseCoins, 5), {"S"}},
      {"UseGold", op(&P::UseGold, 5), {"S"}},
      {"SpendCoins", [](P& p) { return p.SpendCoins(5); }, {"S"}},
      {"AddStars", op(&P::AddStars, 2), {"S"}},
      {"Addscore", op(&P::Addscore, 300), {"S"}},
      {"AddGrenades", op(&P::AddGrenades, 2), {"S"}},
      {"AddMustardgas", op(&P::AddMustardgas, 2), {"S"}},
      {"AddMedkit", op(&P::AddMedkit, 2), {"S"}},
      {"AddAmmo", op(&P::AddAmmo, 2), {"S"}},
      {"AddAirstrikes", op(&P::AddAirstrikes, 2), {"S"}},
      {"SetPlayerName",
       [](P& p) {
         p.SetPlayerName("Dara");
         return true;
       },
       {"S"}},
  };
  for (const Case& c : cases) {
    // Topped up before the mark, so these saves and reports are not counted. 1000 of each covers
    // the dearest operations here, 350 coins and 200 gold.
    profile->AddCoins(1000);
    profile->AddGold(1000);
    for (auto add : {&P::AddGrenades, &P::AddMustardgas, &P::AddMedkit, &P::AddAmmo, &P::AddAirstrikes}) {
      std::invoke(add, profile, 1);
    }
    Mark();
    EXPECT_TRUE(c.run(*profile)) << c.name;
    EXPECT_EQ(StepsSinceMark(), c.expected) << c.name;
    // Each report flushes the store as well as each save, so the number of writes equals the
    // number of steps: "A12:1", "M", "S" makes three.
    EXPECT_EQ(SavesSinceMark(), static_cast<int>(c.expected.size())) << c.name;
  }
}

TEST_F(ProfileTest, AmountsOutsideTheirRangeChangeAndWriteNothing) {
  using P = PlayerDataManager;
  // Adding zero coins, gold or stars is ignored, while the second table shows zero accepted for
  // score, grenades and progress. NaN needs a test of its own, since it compares false with
  // everything and would slip past a check for negative amounts.
  const std::function<void(P&)> ignored[] = {
      [](P& p) { p.AddCoins(0); },
      [](P& p) { p.AddCoins(-5); },
      [](P& p) { p.UseCoins(0); },
      [](P& p) { p.AddGold(0); },
      [](P& p) { p.UseGold(-1); },
      [](P& p) { p.AddStars(0); },
      [](P& p) { p.Addscore(-1); },
      [](P& p) { p.AddGrenades(-1); },
      [](P& p) { p.AddMustardgas(-1); },
      [](P& p) { p.AddMedkit(-1); },
      [](P& p) { p.AddAmmo(-1); },
      [](P& p) { p.AddAirstrikes(-1); },
      [](P& p) { p.SetPlayerName(""); },
      [](P& p) { p.SetPlayerLevel(0); },
      [](P& p) { p.AddProgress(-1.f); },
      [](P& p) { p.AddProgress(std::numeric_limits<float>::infinity()); },
      [](P& p) { p.AddProgress(std::nanf("")); },
  };
  const std::string before = world.Prefs().GetString("PlayerName");
  for (size_t i = 0; i < std::size(ignored); ++i) {
    Mark();
    ignored[i](*profile);
    // Checks the log as well as the store, so a report without a save would also be noticed.
    EXPECT_EQ(SavesSinceMark(), 0) << "case " << i;
    EXPECT_TRUE(StepsSinceMark().empty()) << "case " << i;
  }
  EXPECT_EQ(profile->GetCoins(), 0);
  EXPECT_EQ(profile->GetGold(), 0);
  EXPECT_EQ(profile->GetPlayerLevel(), 1);
  EXPECT_EQ(profile->GetProgress(), 0.f);
  EXPECT_EQ(profile->GetPlayerName(), before);

  // Zero is a valid amount for these.
  const std::function<void(P&)> zeros[] = {
      [](P& p) { p.Addscore(0); },
      [](P& p) { p.AddGrenades(0); },
      [](P& p) { p.AddProgress(0.f); },
  };
  for (const auto& zero : zeros) {
    Mark();
    zero(*profile);
    // A zero changes no amount but still goes through the normal path, with one save and no
    // report.
    EXPECT_EQ(StepsSinceMark(), Steps{"S"});
  }
}

// Describes an item by pointers to the profile's methods, so one sequence can test them all. The
// price is in gold or coins, depending on paidInGold.
struct Item {
  const char* name;
  int (PlayerDataManager::*count)() const;
  void (PlayerDataManager::*add)(int);
  bool (PlayerDataManager::*use)();
  bool (PlayerDataManager::*buy)();
  bool paidInGold;
  int price;
};

TEST_F(ProfileTest, ItemsAddUseAndBuyAtFlatPrices) {
  using P = PlayerDataManager;
  const Item items[] = {
      {"grenade", &P::GetGrenadeCount, &P::AddGrenades, &P::UseGrenade, &P::BuyGrenade, false, 50},
      {"mustard gas", &P::GetMustardgasCount, &P::AddMustardgas, &P::UseMustardgas, &P::BuyMustardgas, true, 200},
      {"medkit", &P::GetMedkitCount, &P::AddMedkit, &P::UseMedkit, &P::BuyMedkit, false, 50},
      {"ammo", &P::GetAmmoCount, &P::AddAmmo, &P::UseAmmo, &P::BuyAmmo, false, 50},
      {"air strike", &P::GetAirstrikeCount, &P::AddAirstrikes, &P::UseAirstrike, &P::BuyAirstrike, true, 100},
  };
  for (const Item& item : items) {
    SCOPED_TRACE(item.name);
    // This and give pick the currency the item is paid in, so the steps below read the same for
    // both.
    auto balance = [&] { return item.paidInGold ? profile->GetGold() : profile->GetCoins(); };
    auto give = [&](int amount) { item.paidInGold ? profile->AddGold(amount) : profile->AddCoins(amount); };

    Mark();
    // With none in stock, using fails and leaves neither a save nor a report.
    EXPECT_FALSE(std::invoke(item.use, profile));
    EXPECT_EQ(SavesSinceMark(), 0);
    EXPECT_TRUE(StepsSinceMark().empty());

    std::invoke(item.add, profile, 3);
    EXPECT_TRUE(std::invoke(item.use, profile));
    // Three added and one used leaves 2, the stock the buying steps start from.
    EXPECT_EQ(std::invoke(item.count, profile), 2);

    // One short of the price. This relies on a balance of 0 at the start of each item, which the
    // balance check at the end of the round confirms.
    give(item.price - 1);
    Mark();
    EXPECT_FALSE(std::invoke(item.buy, profile));
    EXPECT_EQ(SavesSinceMark(), 0);
    EXPECT_EQ(balance(), item.price - 1);
    EXPECT_EQ(std::invoke(item.count, profile), 2);

    // Brings the balance to exactly two prices: for the grenade 49 + 51 = 100, enough for two at
    // 50. The stock then goes from 2 to 4.
    give(1 + item.price);
    EXPECT_TRUE(std::invoke(item.buy, profile));
    EXPECT_TRUE(std::invoke(item.buy, profile));  // the second costs the same
    EXPECT_EQ(balance(), 0);
    EXPECT_EQ(std::invoke(item.count, profile), 4);
  }
  EXPECT_EQ(world.Prefs().GetInt("GrenadeCount"), 4);
  EXPECT_EQ(world.Prefs().GetInt("AirstrikeCount"), 4);
}

TEST_F(ProfileTest, UpgradesRaiseTheLevelAtFlatPrices) {
  using P = PlayerDataManager;
  struct Upgrade {
    const char* key;
    int (P::*level)() const;
    bool (P::*upgrade)();
    bool paidInGold;
    int price;
  };
  const Upgrade upgrades[] = {
      {"DefenseLevel", &P::GetDefenseLevel, &P::UpgradeDefense, true, 200},
      {"BackpackLevel", &P::GetBackpackLevel, &P::UpgradeBackpack, true, 150},
      {"SniperLevel", &P::GetSniperLevel, &P::UpgradeSniper, false, 300},
      {"MachineGunnerLevel", &P::GetMachineGunnerLevel, &P::UpgradeMachineGunner, false, 250},
      {"ArtilleryLevel", &P::GetArtilleryLevel, &P::UpgradeArtillery, false, 350},
  };
  for (const Upgrade& u : upgrades) {
    SCOPED_TRACE(u.key);
    auto balance = [&] { return u.paidInGold ? profile->GetGold() : profile->GetCoins(); };
    auto give = [&](int amount) { u.paidInGold ? profile->AddGold(amount) : profile->AddCoins(amount); };
    // Again one short of the price, starting from an empty balance: the upgrade is refused and the
    // level stays at 1.
    give(u.price - 1);
    Mark();
    EXPECT_FALSE(std::invoke(u.upgrade, profile));
    EXPECT_EQ(SavesSinceMark(), 0);
    EXPECT_EQ(std::invoke(u.level, profile), 1);
    // Completes the money for two upgrades. For the sniper 299 + 301 = 600, two at 300, so the
    // level goes from 1 to 3 with nothing left over.
    give(1 + u.price);
    EXPECT_TRUE(std::invoke(u.upgrade, profile));
    EXPECT_TRUE(std::invoke(u.upgrade, profile));
    EXPECT_EQ(balance(), 0);
    EXPECT_EQ(std::invoke(u.level, profile), 3);
    // The stored value is read too, since a level raised only in memory would be lost on the next
    // start.
    EXPECT_EQ(world.Prefs().GetInt(u.key), 3);
  }
}

TEST_F(ProfileTest, PriceSettingsAreUsed) {
  // The price is read from the field at the time of buying: 25 coins pay for two at 10, and the 5
  // left are too few for a third.
  profile->grenadeCoinCost = 10;
  profile->AddCoins(25);
  EXPECT_TRUE(profile->BuyGrenade());
  EXPECT_TRUE(profile->BuyGrenade());
  EXPECT_FALSE(profile->BuyGrenade());
  EXPECT_EQ(profile->GetCoins(), 5);
}

TEST_F(ProfileTest, SpendCoinsTestsTheBalanceFirst) {
  Mark();
  // Spending nothing succeeds even on an empty balance and writes nothing.
  EXPECT_TRUE(profile->SpendCoins(0));
  EXPECT_EQ(SavesSinceMark(), 0);

  profile->AddCoins(150);
  Mark();
  // A refused payment takes nothing, not even the part that is there.
  EXPECT_FALSE(profile->SpendCoins(200));
  EXPECT_EQ(SavesSinceMark(), 0);
  EXPECT_EQ(profile->GetCoins(), 150);
  EXPECT_TRUE(profile->SpendCoins(150));
  EXPECT_EQ(profile->GetCoins(), 0);

  // UseCoins and UseGold leave the test to the caller; a negative balance is stored as it is.
  profile->UseCoins(10);
  // Called on an empty balance, so both results go below zero.
  profile->UseGold(3);
  EXPECT_EQ(world.Prefs().GetInt("Coins"), -10);
  EXPECT_EQ(world.Prefs().GetInt("Gold"), -3);
}

TEST_F(ProfileTest, BalancesHoldAtTheIntegerLimit) {
  profile->AddCoins(std::numeric_limits<int>::max());
  // The sum stops at the largest int. Plain signed addition would overflow here, which is
  // undefined in C++.
  profile->AddCoins(100);
  EXPECT_EQ(profile->GetCoins(), std::numeric_limits<int>::max());
}

TEST_F(ProfileTest, GunLevelsAreReadNeverWritten) {
  world.Prefs().SetInt("Lee  Enfield_Level", 4);
  Mark();
  // An empty name gives 0, a gun without a stored level gives 1, and any other name reads the key
  // made of the name and "_Level".
  EXPECT_EQ(profile->GetGunLevel(""), 0);
  EXPECT_EQ(profile->GetGunLevel("Mauser"), 1);
  EXPECT_EQ(profile->GetGunLevel("Lee  Enfield"), 4);
  EXPECT_EQ(profile->GetGunLevel("Lee Enfield"), 1);  // names compare exactly
  // Asking for an unknown gun must not create its key.
  EXPECT_FALSE(world.Prefs().HasKey("Mauser_Level"));
  EXPECT_EQ(SavesSinceMark(), 0);
}

TEST_F(ProfileTest, LevelsRiseEveryHundredPointsWithFiveReportsEach) {
  // The five reports of one level-up when no level goal is met. The amount of each is 1 once the
  // level reaches that goal, otherwise 0.
  const Steps none = {"A34:0", "A34:0", "A34:0", "A34:0", "A34:0"};
  // Joins the steps of several level-ups into one list, in order.
  auto concat = [](std::initializer_list<Steps> parts) {
    Steps all;
    for (const Steps& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  struct Case {
    int startLevel;
    float amount;
    int level;
    float progress;
    Steps expected;
  };
  // 250 points from level 1 give two level-ups and 50 left over, so ten reports and a single save
  // at the end. At level 10 the first report carries a 1, at 25 the first two, at 56 all five.
  // 99.5 points stay below 100 and report nothing.
  const Case cases[] = {
      {1, 250.f, 3, 50.f, concat({none, none, {"S"}})},
      {9, 100.f, 10, 0.f, {"A34:1", "A34:0", "A34:0", "A34:0", "A34:0", "S"}},
      {24, 99.5f, 24, 99.5f, {"S"}},
      {24, 100.f, 25, 0.f, {"A34:1", "A34:1", "A34:0", "A34:0", "A34:0", "S"}},
      {55, 100.f, 56, 0.f, {"A34:1", "A34:1", "A34:1", "A34:1", "A34:1", "S"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startLevel);
    // The cases share one profile, so progress is left over from the one before. After 99.5, for
    // example, adding 0.5 completes the level and leaves 0; the level gained is overwritten by
    // SetPlayerLevel below.
    if (profile->GetProgress() > 0.f) profile->AddProgress(100.f - profile->GetProgress());  // back to 0
    ASSERT_EQ(profile->GetProgress(), 0.f);
    profile->SetPlayerLevel(c.startLevel);
    // Set after the preparation, because SetPlayerLevel reports and saves as well.
    Mark();
    profile->AddProgress(c.amount);
    EXPECT_EQ(profile->GetPlayerLevel(), c.level);
    EXPECT_EQ(profile->GetProgress(), c.progress);
    EXPECT_EQ(StepsSinceMark(), c.expected);
    EXPECT_EQ(world.Prefs().GetInt("PlayerLevel"), c.level);
    EXPECT_EQ(world.Prefs().GetFloat("Progress"), c.progress);
  }
}

TEST_F(ProfileTest, HugeAmountsRaiseTheLevelArithmeticallyWithOneSave) {
  struct Case {
    float amount;
    int level;
  };
  // The levels build on each other: 1 + 1e6 / 100 = 10001, then 10001 + 3e9 / 100 = 30010001. The
  // largest float would go far beyond an int, so the level stops at INT_MAX.
  const Case cases[] = {{1e6f, 10001}, {3e9f, 30010001}, {std::numeric_limits<float>::max(), INT_MAX}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    Mark();
    profile->AddProgress(c.amount);
    EXPECT_EQ(profile->GetPlayerLevel(), c.level);
    // Whatever the size of the amount, progress must stay at 0 or more and below 100. A value
    // outside would break the next level-up.
    EXPECT_GE(profile->GetProgress(), 0.f);
    EXPECT_LT(profile->GetProgress(), 100.f);
    // The whole jump, reports included, costs one write. One per level would mean millions in the
    // later cases.
    EXPECT_EQ(SavesSinceMark(), 1);
    EXPECT_EQ(world.Prefs().GetInt("PlayerLevel"), c.level);
  }
  // Every level-up achievement is done after that many levels.
  for (const auto& a : profile->achievements.allAchievements) {
    if (a->Type == game::AchievementType::LevelUp) {
      EXPECT_TRUE(a->IsCompleted) << a->Description;
    }
  }
}

TEST_F(ProfileTest, SetPlayerLevelReportsTheLevelAndKeepsProgress) {
  profile->AddProgress(40.f);
  Mark();
  profile->SetPlayerLevel(25);
  // Setting the level directly makes the same five reports as rising to it: level 25 meets the
  // first two goals. The 40 points of progress are left alone.
  EXPECT_EQ(StepsSinceMark(), (Steps{"A34:1", "A34:1", "A34:0", "A34:0", "A34:0", "S"}));
  EXPECT_EQ(profile->GetPlayerLevel(), 25);
  EXPECT_EQ(profile->GetProgress(), 40.f);
}

TEST_F(ProfileTest, ResetErasesEveryKeyAndStartsANewProfile) {
  engine::Prefs& prefs = world.Prefs();
  const int oldId = profile->GetPlayerID();
  profile->AddCoins(500);
  profile->UpgradeSniper();
  // None of these keys is among those the profile writes on a first start, so their removal shows
  // that the reset clears the whole store.
  for (const char* key : {"Mission_1_Progress", "LastWave", "Mauser_Level", "LastClaimDate", "Music"}) {
    prefs.SetInt(key, 7);
  }
  prefs.Save();

  profile->ResetPlayerData();
  for (const char* key : {"Mission_1_Progress", "LastWave", "Mauser_Level", "LastClaimDate", "Music"}) {
    EXPECT_FALSE(prefs.HasKey(key)) << key;
  }
  EXPECT_NE(profile->GetPlayerID(), oldId);
  EXPECT_EQ(prefs.GetInt("PlayerID"), profile->GetPlayerID());
  EXPECT_EQ(profile->GetCoins(), 0);
  EXPECT_EQ(profile->GetSniperLevel(), 1);
  // The fallback of -1 shows that the key was written again with its default and is not just
  // missing.
  EXPECT_EQ(prefs.GetInt("Coins", -1), 0);
  EXPECT_EQ(prefs.GetInt("Achievement_3_Progress", -1), 0);  // the coins achievement starts over
}

TEST(ProfileReset, StartsTheMissionBoardOverToo) {
  engine::testing::TestWorld world;
  // Has to be in place before the board is created. Its single line gives a board with one
  // mission, number 1.
  testing::TestAssets assets({{testing::kMissionsAsset, "(5) تانک دشمن را نابود کنید\n"}});
  auto* profile = world.Create("Profile").AddComponent<PlayerDataManager>();
  auto* board = world.Create("Missions").AddComponent<MissionManager>();
  world.Frame();
  board->TriggerMissionEvent(MissionType::Tank, 3);
  // Progress is already stored before the reset, so the 0 checked later cannot be left from the
  // start.
  ASSERT_EQ(world.Prefs().GetInt("Mission_1_Progress"), 3);

  profile->ResetPlayerData();
  // Gives the board a frame after the reset before its missions are read.
  world.Frame();
  ASSERT_EQ(board->allMissions.size(), 1u);
  EXPECT_EQ(board->allMissions[0]->Progress, 0);
  // The mission's key exists again with 0, so the board has saved its fresh state after the store
  // was cleared.
  EXPECT_EQ(world.Prefs().GetInt("Mission_1_Progress", -1), 0);
  EXPECT_EQ(world.Prefs().GetString("ActiveMissions"), "1");
}

// The profile and the board live on one object of the menu scene, as the menu builds them.
TEST(ProfileInstance, OneProfileAndOneBoardSurviveSceneChanges) {
  engine::testing::TestWorld world;
  // Scenes are loaded by number in the order they are added: the menu is 0 and the battle 1.
  engine::SceneManager::AddScene("Menu", [] {
    engine::GameObject& managers = engine::GameObject::Create("Managers");
    managers.AddComponent<PlayerDataManager>();
    managers.AddComponent<MissionManager>();
  });
  engine::SceneManager::AddScene("Battle", [] { engine::GameObject::Create("Beach"); });

  engine::SceneManager::LoadScene(0);
  world.Frame();
  world.Frame();
  PlayerDataManager* profile = PlayerDataManager::instance.get();
  MissionManager* board = MissionManager::instance.get();
  ASSERT_NE(profile, nullptr);
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(board->GetActiveMissions().size(), 3u);

  engine::SceneManager::LoadScene(1);
  world.Frame();
  // Shows that the battle scene was really built, so the two instances below have lived through a
  // change.
  EXPECT_NE(engine::GameObject::Find("Beach"), nullptr);
  EXPECT_EQ(PlayerDataManager::instance.get(), profile);
  EXPECT_EQ(MissionManager::instance.get(), board);

  world.Prefs().SetInt("Coins", 999);  // a copy that loaded would read this
  const int saves = world.Prefs().saveCount();
  engine::SceneManager::LoadScene(0);
  world.Frame();  // the menu is built again at the end of this frame
  const auto profiles = engine::Object::FindObjectsOfType<PlayerDataManager>();
  const auto boards = engine::Object::FindObjectsOfType<MissionManager>();
  // For this moment the first managers and the menu's new copies exist side by side, with the
  // copies second in the list.
  ASSERT_EQ(profiles.size(), 2u);
  ASSERT_EQ(boards.size(), 2u);
  // Still 0 although the store holds 999, so the copy did not load. The copied board likewise has
  // no missions and is switched off.
  EXPECT_EQ(profiles[1]->GetCoins(), 0);
  EXPECT_TRUE(boards[1]->allMissions.empty());
  EXPECT_FALSE(boards[1]->isActiveAndEnabled());

  // Destroyed objects go with this frame, which leaves the first pair as the only one.
  world.Frame();
  EXPECT_EQ(engine::Object::FindObjectsOfType<PlayerDataManager>().size(), 1u);
  EXPECT_EQ(engine::Object::FindObjectsOfType<MissionManager>().size(), 1u);
  EXPECT_EQ(PlayerDataManager::instance.get(), profile);
  EXPECT_EQ(MissionManager::instance.get(), board);
  // The copies must not have saved either: a copy without loaded data would overwrite the real
  // profile with defaults.
  EXPECT_EQ(world.Prefs().saveCount(), saves);
  EXPECT_EQ(profile->GetCoins(), 0);
}

TEST(ProfileInstance, ReadsAsAbsentOnceDestroyed) {
  engine::testing::TestWorld world;
  engine::GameObject& holder = world.Create("Profile");
  holder.AddComponent<PlayerDataManager>();
  ASSERT_TRUE(PlayerDataManager::instance);
  // The object is removed during the next frame. After that the instance handle has to test false
  // instead of pointing at a dead component.
  engine::Object::Destroy(holder);
  world.Frame();
  EXPECT_FALSE(PlayerDataManager::instance);
  // With no profile the next one created becomes the instance and loads the stored profile.
  const int id = world.Prefs().GetInt("PlayerID");
  // The new profile takes the instance's place as soon as it is added, before any frame, and finds
  // the same ID in the store.
  auto* next = world.Create("Profile").AddComponent<PlayerDataManager>();
  EXPECT_EQ(PlayerDataManager::instance.get(), next);
  EXPECT_EQ(next->GetPlayerID(), id);
}

}  // namespace
}  // namespace game
