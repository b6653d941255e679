// The shipped mission and achievement lists: every line is recognised as the kind it was
// written for, and each kind that something in the game reports has lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/testing/TestWorld.h"
#include "game/profile/PlayerDataManager.h"
#include "game/progression/AchievementTracker.h"
#include "game/progression/GoalText.h"
#include "game/progression/MissionManager.h"

namespace game {
namespace {

// Loads a list asset and splits it into entries. A missing asset records a failure and yields an
// empty list instead of dereferencing an empty optional, so callers fail on their own checks
// rather than crash.
std::vector<std::string> ShippedLines(const char* name) {
  const auto text = engine::Resources::LoadText(name);
  EXPECT_TRUE(text.has_value()) << name;
  return text ? goal_text::SplitEntries(*text) : std::vector<std::string>{};
}

TEST(ListAssets, EveryMissionLineIsTheKindItWasWrittenFor) {
  engine::testing::TestWorld world;
  using M = MissionType;
  // The expected kinds, matched to the asset by position. Inserting, removing or moving a line in
  // the asset needs the same change here, or the lines after it are compared with the wrong kind.
  const std::vector<M> meant = {
      M::EnemySoldier, M::EnemySoldier, M::EnemySoldier, M::EnemySoldier,  //
      M::Tank,         M::Tank,         M::Tank,                           //
      M::Airplane,     M::Airplane,     M::Airplane,                       //
      M::Boat,         M::Boat,         M::Boat,                           //
      M::GroundEnemy,  M::GroundEnemy,                                     //
      M::MustardGas,   M::MustardGas,   M::MustardGas,                     //
      M::Artillery,    M::Artillery,    M::Artillery,                      //
      M::UseMedkit,    M::UseMedkit,    M::UseMedkit,
  };
  const std::vector<std::string> lines = ShippedLines("ماموریت ها");
  // Must stop the test on a mismatch, since the loop indexes meant with positions taken from
  // lines.
  ASSERT_EQ(lines.size(), meant.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    // Goes through the same parser the game uses, so kind, target and final description are
    // checked together for each line.
    const Mission m = MissionManager::ParseMissionLine(lines[i]);
    EXPECT_EQ(m.Type, meant[i]);
    EXPECT_GE(m.Target, 1);
    // None of these capital letters may remain in the description once the line has been parsed.
    EXPECT_EQ(m.Description.find_first_of("XYZG"), std::string::npos);
    // A line with a count shows it in parentheses.
    if (m.Description.find_first_of("0123456789") != std::string::npos) {
      // Ties the number in the text to the number that counts: with a target of 5 the description
      // has to contain \"(5)\".
      EXPECT_NE(m.Description.find("(" + std::to_string(m.Target) + ")"), std::string::npos);
    }
  }
  // Everything the game reports to missions, but the menu's developer key.
  const std::set<M> reported = {M::EnemySoldier, M::Tank,       M::Airplane,  M::Boat,
                                M::GroundEnemy,  M::MustardGas, M::Artillery, M::UseMedkit};
  // Turning the list into a set drops the repeats. Equality then works both ways: a reported kind
  // without a line fails, and so does a line of a kind that nothing reports.
  EXPECT_EQ(std::set<M>(meant.begin(), meant.end()), reported);
}

TEST(ListAssets, EveryAchievementLineIsTheKindAndTargetItWasWrittenFor) {
  using A = AchievementType;
  // One row per line of the asset, in file order. The row's position also gives the number the
  // line must begin with, so a new row in the middle renumbers all that follow.
  const struct {
    A type;
    int target;
  } meant[] = {
      {A::EnemySoldier, 10},
      {A::EnemySoldier, 100},
      {A::EnemySoldier, 500},
      {A::Grenade, 5},
      {A::Grenade, 50},
      {A::Grenade, 100},
      {A::Coins, 1000},
      {A::Coins, 10000},
      {A::Coins, 100000},
      {A::Tank, 3},
      {A::Tank, 20},
      {A::Tank, 50},
      {A::Airplane, 5},
      {A::Airplane, 30},
      {A::Boat, 5},
      {A::Boat, 25},
      {A::BackpackUpgrade, 1},
      {A::BackpackUpgrade, 3},
      {A::DefenseUpgrade, 1},
      {A::DefenseUpgrade, 5},
      {A::MustardGas, 3},
      {A::MustardGas, 15},
      {A::Artillery, 3},
      {A::Artillery, 10},
      {A::AmmoBox, 5},
      {A::AmmoBox, 20},
      {A::LevelUp, 1},
      {A::LevelUp, 10},
      {A::Giant, 1},
      {A::Giant, 5},
      {A::Gold, 50},
      {A::Gold, 500},
      {A::MachineGunnerUpgrade, 2},
      {A::MachineGunnerUpgrade, 10},
      {A::ArtilleryGunnerUpgrade, 2},
      {A::ArtilleryGunnerUpgrade, 10},
      {A::SniperUpgrade, 2},
      {A::SniperUpgrade, 10},
  };
  const std::vector<std::string> lines = ShippedLines("اچیومنت_های_بازی_Qorvex_نسخه1");
  // Stops here on a mismatch because meant is a plain array and the loop below indexes it without
  // a bounds check.
  ASSERT_EQ(lines.size(), std::size(meant));
  std::set<A> kinds;
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_EQ(AchievementTracker::DetectAchievementType(lines[i]), meant[i].type);
    // The whole line is passed, including its leading number. The first line starts with 1 but has
    // the target 10, so the parser must not take the line number for the target.
    EXPECT_EQ(AchievementTracker::ParseTarget(lines[i]), meant[i].target);
    // Lines are numbered from one while i counts from zero: index 0 must start with \"1- \".
    EXPECT_TRUE(lines[i].starts_with(std::to_string(i + 1) + "- "));
    // Collects the expected kind rather than the detected one, so a detection error shows up only
    // in the check above and not again in the set comparison.
    kinds.insert(meant[i].type);
  }
  const std::set<A> reported = {A::EnemySoldier,
                                A::Tank,
                                A::Airplane,
                                A::Giant,
                                A::Boat,
                                A::Grenade,
                                A::MustardGas,
                                A::Artillery,
                                A::AmmoBox,
                                A::BackpackUpgrade,
                                A::DefenseUpgrade,
                                A::Coins,
                                A::Gold,
                                A::MachineGunnerUpgrade,
                                A::ArtilleryGunnerUpgrade,
                                A::SniperUpgrade,
                                A::LevelUp};
  // Fails if a reported kind has no line, or if a line stands for a kind missing from the reported
  // set. The 38 lines cover 17 kinds.
  EXPECT_EQ(kinds, reported);
}

// Groups the lines by detected kind, then compares each tier with the one before it. For tanks the
// indices 9, 10, 11 with targets 3, 20, 50 pass; a line of another kind in between, or two equal
// targets, would fail.
TEST(ListAssets, EachAchievementKindsTiersStandTogetherInRisingOrder) {
  std::map<AchievementType, std::vector<std::pair<size_t, int>>> tiers;  // line, target
  const std::vector<std::string> lines = ShippedLines("اچیومنت_های_بازی_Qorvex_نسخه1");
  for (size_t i = 0; i < lines.size(); ++i) {
    // Lines are visited in file order, so each kind's list is already sorted by line index and
    // neighbours can be compared directly.
    tiers[AchievementTracker::DetectAchievementType(lines[i])].emplace_back(i, AchievementTracker::ParseTarget(lines[i]));
  }
  for (const auto& [kind, list] : tiers) {
    // Starts at the second tier, so a kind with a single line has nothing to compare and passes.
    for (size_t k = 1; k < list.size(); ++k) {
      EXPECT_EQ(list[k].first, list[k - 1].first + 1) << lines[list[k].first];
      EXPECT_GT(list[k].second, list[k - 1].second) << lines[list[k].first];
    }
  }
}

// The shipped list as a player meets it.
class ShippedAchievements : public ::testing::Test {
 protected:
  // Declared before profile because members are initialised in declaration order and the profile's
  // initialiser creates its object in this world.
  engine::testing::TestWorld world;
  PlayerDataManager* profile = world.Create("Profile").AddComponent<PlayerDataManager>();
  // Returns the first achievement whose description contains the words. The space after a number
  // matters: \"10 \" followed by the noun is not part of \"100 \" followed by it, so the tiers
  // stay distinct. With no match it records a failure and returns an empty achievement, which
  // callers can still dereference.
  std::shared_ptr<Achievement> Find(std::string_view words) {
    for (const auto& a : profile->achievements.allAchievements) {
      if (a->Description.find(words) != std::string::npos) return a;
    }
    ADD_FAILURE() << "no line with " << words;
    return std::make_shared<Achievement>();
  }
};

TEST_F(ShippedAchievements, AHigherTierCompletedOffTheBoardIsOfferedAndPaid) {
  // A single report of 100 is enough for both the 10 and the 100 tier.
  profile->TriggerAchievementEvent(AchievementType::EnemySoldier, 100);
  const auto first = Find("10 سرباز دشمن");
  const auto second = Find("100 سرباز دشمن");
  ASSERT_TRUE(first->IsCompleted);
  ASSERT_TRUE(second->IsCompleted);
  ASSERT_TRUE(profile->ClaimReward(first->Id));
  const auto shown = profile->GetActiveAchievements();
  // Compares shared pointers, so the list has to contain the very object found above and not
  // merely one with equal text.
  EXPECT_NE(std::find(shown.begin(), shown.end(), second), shown.end());
  EXPECT_TRUE(profile->ClaimReward(second->Id));
  // Both claims together bring 200 coins, so the second tier was really paid and not just marked
  // as claimed.
  EXPECT_EQ(profile->GetCoins(), 200);
}

TEST_F(ShippedAchievements, TenLevelsFromLevelTenCompleteAtLevelNineteen) {
  const auto tenMore = Find("از رسیدن به سطح دهم به بعد");
  EXPECT_EQ(tenMore->Target, 10);
  // Each 100 points raise the level by one from level 1, so 1700 points give level 18.
  profile->AddProgress(1700.f);  // level 18
  EXPECT_FALSE(tenMore->IsCompleted);
  // Level 10 itself counts: levels 10 to 18 make nine, and level 19 brings the tenth.
  EXPECT_EQ(tenMore->Progress, 9);
  profile->AddProgress(100.f);
  EXPECT_EQ(profile->GetPlayerLevel(), 19);
  EXPECT_TRUE(tenMore->IsCompleted);
  EXPECT_TRUE(Find("به سطح دهم برسید")->IsCompleted);
}

}  // namespace
}  // namespace game
