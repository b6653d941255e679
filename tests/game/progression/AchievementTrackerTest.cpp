/*
 * Runs the achievement rules of PlayerDataManager against a test world whose asset text and stored
 * preferences the tests control. Asset lines become achievements with a target and a kind, reports
 * raise the progress of unfinished ones of that kind, and a claim pays coins and frees one of at
 * most four shown places for the next unclaimed entry. Most tests act through the profile, then
 * check both its live state and the preferences it wrote. The AchievementText tests call the text
 * parsing directly, without a world.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/testing/TestWorld.h"
#include "game/profile/PlayerDataManager.h"
#include "game/progression/AchievementTracker.h"
#include "tests/game/progression/TestAssets.h"

namespace game {
namespace {

using A = AchievementType;

const std::string kList =
    "1- 3 تانک را منهدم کنید\n"
    "2- 2 بار از نارنجک استفاده کنید\n"
    "3- 100 سکه بدست آورید\n"
    "4- سنگر را ارتقا دهید\n"
    "5- 10 تانک را منهدم کنید\n"
    "6- 100 بار سطح خود را بالا ببرید\n";

std::vector<int> Ids(const std::vector<std::shared_ptr<Achievement>>& list) {
  std::vector<int> ids;
  for (const auto& a : list) ids.push_back(a->Id);
  return ids;
}

class AchievementTest : public ::testing::Test {
 protected:
  explicit AchievementTest(const std::string& list = kList) : assets({{testing::kAchievementsAsset, list}}) {}

  // Declaration order matters here: members are built top to bottom, so the world exists and the
  // asset text is in place before the profile component is created. Moving profile above assets
  // would create it without the list.
  engine::testing::TestWorld world;
  testing::TestAssets assets;
  PlayerDataManager* profile = world.Create("Profile").AddComponent<PlayerDataManager>();

  // The result of the lookup is dereferenced unchecked, so pass an id that the loaded list holds.
  const Achievement& Get(int id) { return *FindGoal(profile->achievements.allAchievements, id); }
  // Keeps the display order, so comparisons check the places as well as the membership.
  std::vector<int> Shown() { return Ids(profile->GetActiveAchievements()); }
};

TEST_F(AchievementTest, AFreshProfileShowsTheFirstFour) {
  ASSERT_EQ(profile->achievements.allAchievements.size(), 6u);
  EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3, 4}));
  // The initial choice is written to the preferences as well, before any event or claim has
  // happened.
  EXPECT_EQ(world.Prefs().GetString("ActiveAchievements"), "1,2,3,4");
  const Achievement& first = Get(1);
  EXPECT_EQ(first.Description, "1- 3 تانک را منهدم کنید");
  EXPECT_EQ(first.GetDescriptionWithoutId(), "3 تانک را منهدم کنید");
  EXPECT_EQ(first.Target, 3);
  EXPECT_EQ(first.Type, A::Tank);
  EXPECT_EQ(first.CoinReward, 100);
  // The leading 4 is numbering and no other number follows, so the target falls back to 1.
  EXPECT_EQ(Get(4).Target, 1);
}

TEST_F(AchievementTest, AReportCountsForEveryOpenAchievementOfItsKindShownOrNot) {
  // 4 overshoots the target of 3, and the progress keeps the full 4 instead of being capped.
  // Hidden achievement 5 gets the same 4 and stands at 4 of 10.
  profile->TriggerAchievementEvent(A::Tank, 4);
  EXPECT_TRUE(Get(1).IsCompleted);
  EXPECT_EQ(Get(1).Progress, 4);
  EXPECT_FALSE(Get(5).IsCompleted);
  EXPECT_EQ(Get(5).Progress, 4);

  // Achievement 5 goes from 4 to 11, past its target of 10, while achievement 1 stays at 4.
  profile->TriggerAchievementEvent(A::Tank, 7);
  EXPECT_EQ(Get(1).Progress, 4);  // completed ones stop counting
  EXPECT_EQ(Get(5).Progress, 11);
  EXPECT_TRUE(Get(5).IsCompleted);
  EXPECT_EQ(world.Prefs().GetInt("Achievement_5_Progress"), 11);
  EXPECT_EQ(world.Prefs().GetInt("Achievement_5_Completed"), 1);

  // Completed while not on show: it takes the next free place, to be claimed.
  ASSERT_TRUE(profile->ClaimReward(1));
  EXPECT_EQ(Shown(), (std::vector<int>{2, 3, 4, 5}));
  // Its progress was all earned while hidden, and the claim still pays. That frees a place again,
  // which 6 takes as the last open entry.
  EXPECT_TRUE(profile->ClaimReward(5));
  EXPECT_EQ(Shown(), (std::vector<int>{2, 3, 4, 6}));
}

TEST_F(AchievementTest, LevelReportsAddOnePerTenLevelsPassed) {
  // Progress counts tens reached, not calls or single levels: level 25 has passed 10 and 20, which
  // gives 2.
  profile->SetPlayerLevel(25);
  EXPECT_EQ(Get(6).Progress, 2);
  // A single call can add more than one step. Going from 2 to 4 means two further tens were
  // passed.
  profile->AddProgress(100.f);
  EXPECT_EQ(Get(6).Progress, 4);
}

TEST_F(AchievementTest, ClaimPaysExactlyItsCoinsWithoutCountingThem) {
  EXPECT_FALSE(profile->ClaimReward(2));   // not completed
  EXPECT_FALSE(profile->ClaimReward(42));  // no such line
  // Stocked first so that both uses have a grenade to spend. The two uses then reach the target of
  // 2.
  profile->AddGrenades(2);
  profile->UseGrenade();
  profile->UseGrenade();
  ASSERT_TRUE(Get(2).IsCompleted);

  // Taken just before the claim, so the difference of one shows that the coins, the claimed flag
  // and the new shown list go out in a single save.
  const int saves = world.Prefs().saveCount();
  EXPECT_TRUE(profile->ClaimReward(2));
  EXPECT_EQ(world.Prefs().saveCount(), saves + 1);
  EXPECT_EQ(profile->GetCoins(), 100);
  EXPECT_EQ(world.Prefs().GetInt("Coins"), 100);
  EXPECT_EQ(Get(3).Progress, 0);  // the coins achievement did not count the reward
  // A repeated claim is refused and leaves the balance at 100, so a reward is paid once.
  EXPECT_FALSE(profile->ClaimReward(2));
  EXPECT_EQ(profile->GetCoins(), 100);

  // The next open achievement after the shown ones takes the freed place, at the end.
  EXPECT_EQ(Shown(), (std::vector<int>{1, 3, 4, 5}));
  EXPECT_EQ(world.Prefs().GetString("ActiveAchievements"), "1,3,4,5");
  EXPECT_EQ(world.Prefs().GetInt("Achievement_2_RewardClaimed"), 1);

  // Ordinary income does count, which shows that the 0 above comes from leaving the reward out and
  // not from a coin counter that never moves.
  profile->AddCoins(50);
  EXPECT_EQ(Get(3).Progress, 50);
}

TEST_F(AchievementTest, StoredStateIsOverlaidOnReload) {
  engine::Prefs& prefs = world.Prefs();
  // The fixture has already loaded the profile, so these values take effect only through the
  // explicit LoadPlayerData below. Achievement 5 gets its completed flag without any progress,
  // because the two are stored under separate keys.
  prefs.SetInt("Achievement_1_Completed", 1);
  prefs.SetInt("Achievement_1_RewardClaimed", 1);
  prefs.SetInt("Achievement_2_Progress", 1);
  prefs.SetInt("Achievement_5_Completed", 1);
  prefs.SetString("ActiveAchievements", "1,3,x,99,3,2");
  profile->LoadPlayerData();

  // 1 is claimed, x is not an id, 99 has no line, the second 3 is shown already; then the
  // first unclaimed ones fill up to four (5 is completed but unpaid, so it is offered).
  EXPECT_EQ(Shown(), (std::vector<int>{3, 2, 4, 5}));
  EXPECT_EQ(Get(2).Progress, 1);
  EXPECT_TRUE(Get(1).IsRewardClaimed);
  // A malformed entry is logged and skipped, and the rest of the stored list is still used.
  EXPECT_TRUE(world.Logged("\"ActiveAchievements\" holds \"x\""));
}

TEST_F(AchievementTest, AReportOfZeroStillCompletesWhatReachedItsTarget) {
  // The asset changed under a stored profile: its target is now below the stored progress.
  world.Prefs().SetInt("Achievement_1_Progress", 5);
  profile->LoadPlayerData();
  // Loading does not compare progress with target: 5 of 3 stays open until a report arrives.
  ASSERT_FALSE(Get(1).IsCompleted);
  profile->TriggerAchievementEvent(A::Tank, 0);
  EXPECT_TRUE(Get(1).IsCompleted);
  EXPECT_EQ(Get(1).Progress, 5);
  // The same zero report reaches achievement 5, but 0 is below 10, so it stays open.
  EXPECT_FALSE(Get(5).IsCompleted);
}

// Supplies fewer achievements than there are places to show, with a line of blanks between them,
// so the ids have a gap at 2.
class ShortAchievementList : public AchievementTest {
 protected:
  ShortAchievementList() : AchievementTest("1- 1 تانک را منهدم کنید\n   \n3- 1 سکه بدست آورید\n") {}
};

TEST_F(ShortAchievementList, OnceAllAreClaimedNoneIsShownAgain) {
  EXPECT_EQ(Ids(profile->achievements.allAchievements), (std::vector<int>{1, 3}));  // the blank keeps its number
  profile->TriggerAchievementEvent(A::Tank, 1);
  profile->AddCoins(1);
  ASSERT_TRUE(profile->ClaimReward(1));
  ASSERT_TRUE(profile->ClaimReward(3));
  // With nothing left unclaimed, the free places stay empty and paid entries do not come back.
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(world.Prefs().GetString("ActiveAchievements"), "");

  profile->LoadPlayerData();
  EXPECT_TRUE(Shown().empty());
  // 1 coin from AddCoins plus two rewards of 100, still there after the reload.
  EXPECT_EQ(profile->GetCoins(), 201);
}

// Uses no fixture, since that one always supplies a list.
TEST(AchievementAsset, MissingAssetLeavesBothListsEmpty) {
  engine::testing::TestWorld world;
  testing::TestAssets assets({});
  auto* profile = world.Create("Profile").AddComponent<PlayerDataManager>();
  EXPECT_TRUE(profile->achievements.allAchievements.empty());
  profile->TriggerAchievementEvent(A::Tank, 1);
  EXPECT_FALSE(profile->ClaimReward(1));
  // The fallback "?" tells a stored empty string from a missing key, so this shows that the empty
  // list really was written.
  EXPECT_EQ(world.Prefs().GetString("ActiveAchievements", "?"), "");
}

// Digits with a hyphen at the start of a line are numbering. Without the hyphen they are the
// count, so the 20 row gives 20. A line without a usable count gives 1, and a count too large for
// int is clamped to the maximum.
TEST(AchievementText, TargetIsTheFirstCountBehindAnyNumbering) {
  const struct {
    const char* line;
    int target;
  } cases[] = {
      {"1- 50 سکه بدست آورید", 50},
      {"12- تانک را 100 بار منهدم کنید", 100},
      {"3-4 تانک", 4},
      {"7- 5بار نارنجک پرتاب کنید", 5},
      {"20 تانک را منهدم کنید", 20},
      {"سنگر را ارتقا دهید", 1},
      {"2- به سطح 10ام برسید", 1},     // digits not followed by white space
      {"4- ۵ تانک را منهدم کنید", 5},  // Persian digits count too
      {"۴- ٣ بار نارنجک", 3},
      {"5- 8\u00a0تانک", 8},           // a no-break space is white space
      {"6- 99999999999 سکه", std::numeric_limits<int>::max()},
      {"8-", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(AchievementTracker::ParseTarget(c.line), c.target) << c.line;
}

// A number is dropped only when it opens the text and a hyphen follows it; the space after the
// hyphen is optional. A leading count such as 5 without a hyphen stays, and so does "3-" in the
// middle of a text.
TEST(AchievementText, DescriptionWithoutIdDropsOnlyALeadingNumbering) {
  const struct {
    const char* description;
    const char* shown;
  } cases[] = {
      {"12- 5 تانک را منهدم کنید", "5 تانک را منهدم کنید"},
      {"3-سنگر", "سنگر"},
      {"5 تانک را منهدم کنید", "5 تانک را منهدم کنید"},
      {"تانک 3- سنگر", "تانک 3- سنگر"},
  };
  for (const auto& c : cases) {
    Achievement a;
    a.Description = c.description;
    EXPECT_EQ(a.GetDescriptionWithoutId(), c.shown) << c.description;
  }
}

// The first matching rule wins, so reordering the checks changes results. A gunner text that also
// names a weapon gives WeaponUpgrade, and without the weapon word it gives MachineGunnerUpgrade.
// Likewise coins are found before the treasury in a text that names both.
TEST(AchievementText, KeywordsAreTestedInOrder) {
  // This character is invisible in an editor, so it is spliced in by name. Matching is exact: a
  // plain space in its place gives None.
  const std::string zwnj = "\u200c";
  const struct {
    // Held as std::string because several rows are joined with zwnj at run time.
    std::string text;
    A type;
  } cases[] = {
      {"سرباز دشمن", A::EnemySoldier},
      {"تانک", A::Tank},
      {"هواپیما", A::Airplane},
      {"غول", A::Giant},
      {"قایق دشمن", A::Boat},
      {"دشمن سوار بر قایق", A::BoatEnemy},
      {"نارنجک", A::Grenade},
      {"گاز خردل", A::MustardGas},
      {"پشتیبانی توپخانه", A::Artillery},
      {"جعبه کمک" + zwnj + "های اولیه", A::FirstAid},
      {"جعبه مهمات", A::AmmoBox},
      {"کوله" + zwnj + "پشتی", A::BackpackUpgrade},
      {"سنگر", A::DefenseUpgrade},
      {"همه سلاح" + zwnj + "ها", A::AllWeapons},
      {"سلاح را ارتقا دهید", A::WeaponUpgrade},
      {"اسکین سلاح", A::WeaponSkin},
      {"سکه", A::Coins},
      {"طلا", A::Gold},
      {"خزانه", A::TreasuryPurchase},
      {"تیربارچی", A::MachineGunnerUpgrade},
      {"توپچی", A::ArtilleryGunnerUpgrade},
      {"تک" + zwnj + "تیرانداز", A::SniperUpgrade},
      {"گردونه شانس", A::LuckyWheel},
      {"سطح", A::LevelUp},
      {"ماموریت روزانه", A::DailyMission},
      {"نظر دهید", A::RateGame},
      {"عضو شوید", A::JoinChannel},
      // Order and combinations
      {"سلاح تیربارچی را ارتقا دهید", A::WeaponUpgrade},
      {"تیربارچی را ارتقا دهید", A::MachineGunnerUpgrade},
      {"از خزانه سکه بخرید", A::Coins},
      {"سرباز دشمن سوار بر قایق", A::EnemySoldier},
      {"تانک دشمن را با نارنجک بزنید", A::Tank},
      {"کوله پشتی", A::None},                  // a blank instead of the non-joiner
      {"\u0643وله" + zwnj + "پشتی", A::None},  // Arabic kaf instead of keheh
      {"ارتقا دهید", A::None},
      {"", A::None},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AchievementTracker::DetectAchievementType(c.text), c.type) << c.text;
  }
}

}  // namespace
}  // namespace game
