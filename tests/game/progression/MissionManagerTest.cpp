/*
 * Tests how MissionManager reads mission lines, deals three missions, counts reports, pays claims
 * and begins a new day after 24 hours. StartBoard installs the lines, creates the profile before
 * the board and runs one frame, so a test that imitates an earlier run sets preferences and clock
 * before calling it. Later, SetClock moves the time and world.Frame lets the board act on it. The
 * deal is random, so tests take ids from the board or use a setup with only one possible outcome.
 * The last two tests call the line parser and the keyword detection directly, without a board.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "game/profile/PlayerDataManager.h"
#include "game/progression/MissionManager.h"
#include "tests/game/progression/TestAssets.h"

namespace game {
namespace {

using namespace std::chrono;
using M = MissionType;

const sys_seconds kStart = sys_days{year{2026} / January / 1};  // the test world's clock

// Keeps the order of the list, so comparing two results also checks the order of the slots.
std::vector<int> Ids(const std::vector<std::shared_ptr<Mission>>& list) {
  std::vector<int> ids;
  for (const auto& m : list) ids.push_back(m->Id);
  return ids;
}

// Ends each line with a newline. Mission ids follow from the line's place, counted from 1.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\n";
  return text;
}

// Five equal missions make the random choice harmless: one tank report reaches all three dealt
// ones, and two are left as replacements.
const std::string kFiveTankMissions = Lines({
    "(5) تانک دشمن را نابود کنید",
    "(5) تانک دشمن را نابود کنید",
    "(5) تانک دشمن را نابود کنید",
    "(5) تانک دشمن را نابود کنید",
    "(5) تانک دشمن را نابود کنید",
});

class MissionTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
  PlayerDataManager* profile = nullptr;
  MissionManager* board = nullptr;

  // The menu's managers with these mission lines and one coins achievement.
  void StartBoard(const std::string& missions) {
    // Kept in the fixture because the assets have to outlive this call. The list type is spelled
    // out since make_unique cannot deduce it from nested braces. The achievement's target of 1000
    // is high enough to stay open while small rewards are counted.
    assets_.emplace_back(
        std::make_unique<testing::TestAssets>(std::initializer_list<std::pair<std::string, std::string>>{
            {testing::kMissionsAsset, missions}, {testing::kAchievementsAsset, "1- 1000 سکه بدست آورید\n"}}));
    // The profile must exist before the board starts; without it the board loads no missions and
    // writes nothing.
    profile = world.Create("Profile").AddComponent<PlayerDataManager>();
    board = world.Create("Missions").AddComponent<MissionManager>();
    world.Frame();
  }
  // The result is dereferenced without a check, so the id must belong to a loaded mission.
  Mission& Get(int id) { return *FindGoal(board->allMissions, id); }
  std::vector<int> Active() { return Ids(board->GetActiveMissions()); }
  // A floating-point duration accepts hours, seconds and milliseconds alike. Moving the clock
  // deals nothing by itself: that takes a frame, while GetRemainingTime sees the new time at once.
  void SetClock(duration<double> sinceStart) {
    world.SetUtcNow(kStart + duration_cast<system_clock::duration>(sinceStart));
  }

 private:
  std::vector<std::unique_ptr<testing::TestAssets>> assets_;
};

TEST_F(MissionTest, AFirstStartDealsThreeAndStoresTheTime) {
  StartBoard(kFiveTankMissions);
  ASSERT_EQ(board->allMissions.size(), 5u);
  std::vector<int> active = Active();
  ASSERT_EQ(active.size(), 3u);
  // Sorting puts equal ids side by side, and std::unique then returns the end only if there were
  // none.
  std::sort(active.begin(), active.end());
  EXPECT_EQ(std::unique(active.begin(), active.end()), active.end());

  engine::Prefs& prefs = world.Prefs();
  EXPECT_EQ(prefs.GetString("LastMissionUpdateTime"), "2026-01-01T00:00:00Z");
  std::string stored;
  // Uses a fresh Active() and not the sorted copy, because the preference keeps the order of the
  // deal.
  for (int id : Active()) stored += (stored.empty() ? "" : ",") + std::to_string(id);
  EXPECT_EQ(prefs.GetString("ActiveMissions"), stored);
  // The fallback "?" would show up if the key had not been written at all.
  EXPECT_EQ(prefs.GetString("CompletedMissions", "?"), "");
  // All five missions are stored, including the two that were not dealt.
  for (int id = 1; id <= 5; ++id) EXPECT_TRUE(prefs.HasKey("Mission_" + std::to_string(id) + "_RewardClaimed"));
  EXPECT_TRUE(world.Logged("Missions saved; active: [" + stored + "]"));
}

TEST_F(MissionTest, ReportsAdvanceOnlyActiveMissionsOfTheirKind) {
  StartBoard(Lines({"(5) تانک دشمن را نابود کنید", "(2) قایق دشمن را غرق کنید", "(1) هواپیما دشمن را سرنگون کنید",
                    "(5) تانک دشمن را نابود کنید"}));
  const std::vector<int> active = Active();
  // The ids 1 to 4 add up to 10, so taking away the dealt ones leaves the missing one: with 1, 2
  // and 4 dealt it is 3. Two of the four lines are tanks, so at least one tank is on the board.
  const int inactive = 10 - active[0] - active[1] - active[2];
  const int saves = world.Prefs().saveCount();
  board->TriggerMissionEvent(M::Tank, 7);
  // One report means one save, however many missions it advanced.
  EXPECT_EQ(world.Prefs().saveCount(), saves + 1);

  for (int id : active) {
    const Mission& m = Get(id);
    EXPECT_EQ(m.Progress, m.Type == M::Tank ? 7 : 0) << id;  // overshoot kept
    EXPECT_EQ(m.IsCompleted, m.Type == M::Tank) << id;
  }
  EXPECT_EQ(Get(inactive).Progress, 0);
  EXPECT_EQ(world.Prefs().GetInt("Mission_" + std::to_string(active[0]) + "_Progress"), Get(active[0]).Progress);

  board->TriggerMissionEvent(M::LightTank, 1);  // nothing matches, still saved
  EXPECT_EQ(world.Prefs().saveCount(), saves + 2);
}

TEST_F(MissionTest, ClaimPaysThroughTheProfileAndDealsAReplacement) {
  StartBoard(kFiveTankMissions);
  const int first = Active()[0];
  EXPECT_FALSE(board->ClaimReward(first));  // not completed
  // An id that no mission has is refused in the same way as an unfinished mission.
  EXPECT_FALSE(board->ClaimReward(77));
  // Five reaches the target of all three dealt missions at once. Their order is kept to check how
  // the board closes the gap.
  board->TriggerMissionEvent(M::Tank, 5);
  const std::vector<int> completed = Active();

  EXPECT_TRUE(board->ClaimReward(first));
  EXPECT_EQ(profile->GetCoins(), 50);
  EXPECT_EQ(FindGoal(profile->achievements.allAchievements, 1)->Progress, 50);  // through AddCoins
  EXPECT_TRUE(Get(first).IsRewardClaimed);
  EXPECT_EQ(world.Prefs().GetInt("Mission_" + std::to_string(first) + "_RewardClaimed"), 1);

  const std::vector<int> active = Active();
  ASSERT_EQ(active.size(), 3u);
  // The paid mission leaves, the others move up and the replacement goes to the end: a, b, c
  // becomes b, c, d.
  EXPECT_EQ(active[0], completed[1]);
  EXPECT_EQ(active[1], completed[2]);
  EXPECT_FALSE(Get(active[2]).IsCompleted);  // the replacement is an open one
  // The mission is already paid and off the board, so a second claim adds no coins.
  EXPECT_FALSE(board->ClaimReward(first));
  EXPECT_EQ(profile->GetCoins(), 50);
}

TEST_F(MissionTest, WithoutAnOpenMissionLeftTheBoardShrinks) {
  StartBoard(Lines({"(1) تانک دشمن", "(1) تانک دشمن", "(1) تانک دشمن"}));
  board->TriggerMissionEvent(M::Tank, 1);
  // All three missions are on the board and completed, so id 2 can be claimed whatever the order,
  // and no open mission is left to take its place.
  EXPECT_TRUE(board->ClaimReward(2));
  EXPECT_EQ(Active().size(), 2u);
}

TEST_F(MissionTest, ADealTakesOpenMissionsOnlyAndStartsOverWhenNoneIsLeft) {
  engine::Prefs& prefs = world.Prefs();
  // Mission 1 is completed and paid, so it cannot be dealt. That leaves exactly three candidates,
  // which makes the result of the random deal certain apart from its order.
  prefs.SetInt("Mission_1_Completed", 1);
  prefs.SetInt("Mission_1_RewardClaimed", 1);
  prefs.SetInt("Mission_2_Completed", 1);
  prefs.SetInt("Mission_3_Progress", 2);
  StartBoard(Lines({"(1) تانک دشمن", "(1) تانک دشمن", "(5) تانک دشمن", "(5) تانک دشمن"}));
  std::vector<int> active = Active();
  std::sort(active.begin(), active.end());
  EXPECT_EQ(active, (std::vector<int>{2, 3, 4}));  // the unpaid one comes back to be claimed
  EXPECT_EQ(Get(3).Progress, 2);                   // a first deal resets nothing

  // Mission 3 goes from 2 to 7 and mission 4 from 0 to 5, so both pass their target; mission 2 was
  // completed before. Each claim then finds no replacement, and the board runs empty.
  board->TriggerMissionEvent(M::Tank, 5);
  for (int id : {2, 3, 4}) EXPECT_TRUE(board->ClaimReward(id));
  EXPECT_TRUE(Active().empty());
  board->SelectRandomMissions();  // every mission is completed now
  EXPECT_EQ(Active().size(), 3u);
  // The new round resets all four missions, not just the three that were dealt.
  for (const auto& m : board->allMissions) {
    EXPECT_FALSE(m->IsCompleted);
    EXPECT_EQ(m->Progress, 0);
  }
}

TEST_F(MissionTest, TheDayEndsAfterExactly24Hours) {
  StartBoard(kFiveTankMissions);
  const std::vector<int> dealt = Active();
  board->TriggerMissionEvent(M::Tank, 5);  // all three completed
  ASSERT_TRUE(board->ClaimReward(dealt[0]));
  // The claim moved the replacement to the last place. It is the only open mission on the board,
  // so the next report brings it to 2 while the two completed ones stay at 5.
  const int open = Active()[2];
  board->TriggerMissionEvent(M::Tank, 2);

  // One second short of 24 hours: board, progress and stored time must all be unchanged.
  SetClock(seconds(86399));
  world.Frame();
  EXPECT_EQ(Active(), (std::vector<int>{dealt[1], dealt[2], open}));
  EXPECT_EQ(Get(open).Progress, 2);
  EXPECT_EQ(world.Prefs().GetString("LastMissionUpdateTime"), "2026-01-01T00:00:00Z");

  // 86400 seconds are exactly 24 hours, and the limit itself already belongs to the new day.
  SetClock(seconds(86400));
  world.Frame();
  EXPECT_EQ(world.Prefs().GetString("LastMissionUpdateTime"), "2026-01-02T00:00:00Z");
  EXPECT_EQ(Get(open).Progress, 0);             // open: reset
  EXPECT_FALSE(Get(dealt[0]).IsRewardClaimed);  // claimed: open again
  EXPECT_EQ(Get(dealt[1]).Progress, 5);         // completed but unpaid: kept, and still on the board
  EXPECT_TRUE(Get(dealt[1]).IsCompleted);
  std::vector<int> now = Active();
  ASSERT_EQ(now.size(), 3u);
  // The unpaid missions keep the first two places, and only the third is dealt from the open ones.
  EXPECT_EQ(now[0], dealt[1]);
  EXPECT_EQ(now[1], dealt[2]);
  EXPECT_FALSE(Get(now[2]).IsCompleted);

  // The unpaid reward is paid later, and the board stays at three.
  const int coins = profile->GetCoins();
  ASSERT_TRUE(board->ClaimReward(dealt[1]));
  EXPECT_EQ(profile->GetCoins(), coins + 50);
  now = Active();
  ASSERT_EQ(now.size(), 3u);
  // The paid mission is no longer open, so it cannot be drawn as its own replacement.
  EXPECT_EQ(std::count(now.begin(), now.end(), dealt[1]), 0);
}

TEST_F(MissionTest, TheDayIsCountedInTheWholeSecondsThatAreStored) {
  // The fraction is dropped when the time is stored, so the day counts from second 0 and not from
  // 0.7.
  SetClock(milliseconds(700));
  StartBoard(kFiveTankMissions);
  EXPECT_EQ(world.Prefs().GetString("LastMissionUpdateTime"), "2026-01-01T00:00:00Z");
  EXPECT_EQ(board->GetRemainingTime(), "24:00:00");
  const std::vector<int> dealt = Active();
  // 86399.9 seconds are cut to 86399, which leaves one second on the display and no new deal yet.
  SetClock(milliseconds(86399900));
  world.Frame();
  EXPECT_EQ(board->GetRemainingTime(), "00:00:01");
  EXPECT_EQ(Active(), dealt);
  // Only 86399.3 seconds have passed since the actual start, but the stored whole second is 86400
  // back, so the day ends here.
  SetClock(seconds(86400));
  world.Frame();
  EXPECT_EQ(world.Prefs().GetString("LastMissionUpdateTime"), "2026-01-02T00:00:00Z");
}

TEST_F(MissionTest, AStoredTimeInTheFutureCountsAsNow) {
  // Nearly three days ahead of the clock. Taken as it stands it would make the countdown read 95
  // hours, so the board replaces it with the current time.
  world.Prefs().SetString("LastMissionUpdateTime", "2026-01-04T00:00:00Z");
  SetClock(hours(1));
  StartBoard(kFiveTankMissions);
  EXPECT_TRUE(world.Logged("lies in the future"));
  EXPECT_EQ(world.Prefs().GetString("LastMissionUpdateTime"), "2026-01-01T01:00:00Z");
  EXPECT_EQ(board->GetRemainingTime(), "24:00:00");
  EXPECT_EQ(Active().size(), 3u);
}

TEST_F(MissionTest, AnUnreadableStoredTimeIsAFirstStart) {
  engine::Prefs& prefs = world.Prefs();
  // This date format is not the one the board writes. The stored list with mission 2 alone is then
  // ignored and three are dealt, but the progress of the missions is kept.
  prefs.SetString("LastMissionUpdateTime", "1/1/2026 12:00:00 AM");
  prefs.SetString("ActiveMissions", "2");
  prefs.SetInt("Mission_2_Progress", 3);
  SetClock(hours(5));
  StartBoard(kFiveTankMissions);
  EXPECT_EQ(prefs.GetString("LastMissionUpdateTime"), "2026-01-01T05:00:00Z");
  EXPECT_EQ(Active().size(), 3u);
  EXPECT_EQ(Get(2).Progress, 3);  // no reset
}

TEST_F(MissionTest, StoredActiveMissionsComeBackWithinTheDay) {
  engine::Prefs& prefs = world.Prefs();
  prefs.SetString("LastMissionUpdateTime", "2025-12-31T12:00:00Z");
  // Only 3 and 1 survive: "abc" is not a number and is logged, 99 has no mission, and the second 3
  // is a repeat. The board is not filled up to three within the day.
  prefs.SetString("ActiveMissions", "3,abc,99,1,3");
  StartBoard(kFiveTankMissions);
  EXPECT_EQ(Active(), (std::vector<int>{3, 1}));
  EXPECT_TRUE(world.Logged("\"ActiveMissions\" holds \"abc\""));
  EXPECT_EQ(board->GetRemainingTime(), "12:00:00");
}

TEST_F(MissionTest, RemainingTimeCountsDownFromTheDeal) {
  StartBoard(kFiveTankMissions);
  // Elapsed time is cut to whole seconds before it is subtracted: 1.5 counts as 1 and gives
  // 23:59:59, and 3661, or 1:01:01, leaves 22:58:59. After a full day the display stays at zero
  // and does not go negative.
  const struct {
    duration<double> elapsed;
    const char* shown;
  } cases[] = {
      {seconds(0), "24:00:00"},     {milliseconds(500), "24:00:00"}, {milliseconds(1500), "23:59:59"},
      {seconds(3661), "22:58:59"},
      {seconds(86399), "00:00:01"}, {seconds(86400), "00:00:00"},    {hours(30), "00:00:00"},
  };
  for (const auto& c : cases) {
    // No frame runs in this loop, so no new deal can restart the countdown between the cases.
    SetClock(c.elapsed);
    EXPECT_EQ(board->GetRemainingTime(), c.shown) << c.elapsed.count();
  }
  // Without a stored time there is nothing to count from, and zero is shown.
  world.Prefs().DeleteKey("LastMissionUpdateTime");
  EXPECT_EQ(board->GetRemainingTime(), "00:00:00");
}

TEST_F(MissionTest, LinesAreNumberedBeforeBlankOnesAreSkipped) {
  // The line of blanks takes number 2 before it is skipped, whereas the completely empty line
  // takes none. That is why the last mission has id 4 and not 5.
  StartBoard("X تانک دشمن را نابود کنید\n   \nY قایق دشمن را غرق کنید\n\n3 بار گاز خردل پرتاب کنید\n");
  EXPECT_EQ(Ids(board->allMissions), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(Get(4).Type, M::MustardGas);
}

TEST(MissionBoard, MissingAssetLeavesTheBoardEmptyButTimed) {
  engine::testing::TestWorld world;
  // The profile exists but the mission text does not. The board still stores its start time, so
  // the countdown works without any missions.
  testing::TestAssets assets({});
  world.Create("Profile").AddComponent<PlayerDataManager>();
  auto* board = world.Create("Missions").AddComponent<MissionManager>();
  world.Frame();
  EXPECT_TRUE(board->allMissions.empty());
  EXPECT_TRUE(board->GetActiveMissions().empty());
  EXPECT_FALSE(board->ClaimReward(1));
  EXPECT_EQ(board->GetRemainingTime(), "24:00:00");
}

TEST(MissionBoard, WithoutAProfileItLoadsAndWritesNothing) {
  engine::testing::TestWorld world;
  auto* board = world.Create("Missions").AddComponent<MissionManager>();
  world.Frame();
  // A report has to be harmless here too: it must neither fail nor cause a save.
  board->TriggerMissionEvent(M::Tank, 1);
  world.Frame();
  EXPECT_TRUE(board->allMissions.empty());
  EXPECT_FALSE(world.Prefs().HasKey("ActiveMissions"));
  EXPECT_FALSE(world.Prefs().HasKey("LastMissionUpdateTime"));
  EXPECT_TRUE(world.Logged("no player profile"));
}

TEST(MissionText, TargetsAndTextFollowTheLineRules) {
  engine::testing::TestWorld world;
  // The zero-width non-joiner is invisible in Persian text but is part of the keyword, so it is
  // written out as an escape.
  const std::string zwnj = "\u200c";
  // '#' in the text stands for the drawn target.
  const struct {
    // A letter standing alone is replaced by a drawn number: X gives 1 to 5, Y 6 to 10, Z 11 to 20
    // and G 50 to 100. Inside a word, as in XG or Gasser, it stays. A letter comes before written
    // digits, so in "X 3" the 3 is left as it is.
    std::string line;
    M type;
    // The bounds are equal where the line fixes the number. Lines with no usable number get 1,
    // also when the digit is attached to the end of a word.
    int min, max;
    // Written numbers get brackets and keep their own digits, Persian or Arabic. If one is
    // bracketed already, it sets the target and later numbers stay bare. Runs of blanks, tabs and
    // no-break spaces shrink to one space.
    std::string text;
  } cases[] = {
      {"X تانک دشمن را نابود کنید", M::Tank, 1, 5, "(#) تانک دشمن را نابود کنید"},
      {"Y قایق دشمن", M::Boat, 6, 10, "(#) قایق دشمن"},
      {"Z سرباز دشمن", M::EnemySoldier, 11, 20, "(#) سرباز دشمن"},
      {"G سرباز دشمن", M::EnemySoldier, 50, 100, "(#) سرباز دشمن"},
      {"X و X تانک دشمن", M::Tank, 1, 5, "(#) و (#) تانک دشمن"},
      {"XG تانک دشمن", M::Tank, 1, 1, "XG تانک دشمن"},
      {"(4) سرباز دشمن را با تفنگ Gasser از پا درآورید", M::EnemySoldier, 4, 4,
       "(4) سرباز دشمن را با تفنگ Gasser از پا درآورید"},
      {"X سرباز دشمن با تفنگ Gasser", M::EnemySoldier, 1, 5, "(#) سرباز دشمن با تفنگ Gasser"},
      {"G تانک دشمن Y", M::Tank, 6, 10, "G تانک دشمن (#)"},
      {"X 3 بار تانک دشمن", M::Tank, 1, 5, "(#) 3 بار تانک دشمن"},
      {"3 بار نارنجک پرتاب کنید", M::Grenade, 3, 3, "(3) بار نارنجک پرتاب کنید"},
      {"12بار نارنجک پرتاب کنید", M::Grenade, 12, 12, "(12)بار نارنجک پرتاب کنید"},
      {"5 تانک دشمن و 2 قایق دشمن", M::Tank, 5, 5, "(5) تانک دشمن و (2) قایق دشمن"},
      {"(7) تانک دشمن و 3 قایق", M::Tank, 7, 7, "(7) تانک دشمن و 3 قایق"},
      {"تانک دشمن را نابود کنید", M::Tank, 1, 1, "تانک دشمن را نابود کنید"},
      {"نارنجک5", M::Grenade, 1, 1, "نارنجک5"},
      {"۵ بار نارنجک پرتاب کنید", M::Grenade, 5, 5, "(۵) بار نارنجک پرتاب کنید"},
      {"١٢ تانک دشمن", M::Tank, 12, 12, "(١٢) تانک دشمن"},
      {"(۷) تانک دشمن", M::Tank, 7, 7, "(۷) تانک دشمن"},
      {"  تانک\t\tدشمن \u00a0 را  ", M::Tank, 1, 1, "تانک دشمن را"},
      {"2 بار از جعبه کمک" + zwnj + "های اولیه", M::FirstAid, 2, 2, "(2) بار از جعبه کمک" + zwnj + "های اولیه"},
      {"فقط متن", M::None, 1, 1, "فقط متن"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Parsed once per case, because a second call could draw another number.
    const Mission m = MissionManager::ParseMissionLine(c.line);
    EXPECT_EQ(m.Type, c.type);
    EXPECT_GE(m.Target, c.min);
    EXPECT_LE(m.Target, c.max);
    std::string text = c.text;
    // Each mark takes the same target, so a line with X twice must show one number in both places.
    // The inserted digits contain no mark, so the search comes to an end.
    for (size_t at = text.find('#'); at != std::string::npos; at = text.find('#'))
      text.replace(at, 1, std::to_string(m.Target));
    EXPECT_EQ(m.Description, text);
    EXPECT_EQ(m.CoinReward, 50);
    EXPECT_EQ(m.Progress, 0);
  }
}

TEST(MissionText, KeywordsAreTestedInOrder) {
  const std::string zwnj = "\u200c";
  const struct {
    // The first keyword that matches decides: a text with both the enemy soldier and the pistol
    // soldier is an EnemySoldier. Near misses give None, such as a hyphen where the rifle's name
    // has an en dash.
    std::string text;
    M type;
  } cases[] = {
      {"سرباز دشمن", M::EnemySoldier},
      {"تانک دشمن", M::Tank},
      {"هواپیما دشمن", M::Airplane},
      {"قایق دشمن", M::Boat},
      {"سرباز رایفل دار", M::RifleSoldier},
      {"تیربارچی", M::MachineGunnerKill},
      {"توپچی", M::ArtilleryGunnerKill},
      {"تک تیرانداز دشمن را شکست دهید", M::SniperKill},
      {"با تفنگ Gasser", M::GasserKill},
      {"با تفنگ MAUSER", M::MauserKill},
      {"با تفنگ Lee\u2013Enfield", M::LeeEnfieldKill},
      {"با تفنگ winchester", M::WinchesterKill},
      {"با تفنگ MP18", M::Mp18Kill},
      {"با تفنگ Lewis Gun", M::LewisGunKill},
      {"سکه بدست آورید", M::CoinsEarn},
      {"سکه خرج کنید", M::CoinsSpend},
      {"طلا خرج کنید", M::GoldSpend},
      {"مد کیت", M::GoldSpend},
      {"نارنجک", M::Grenade},
      {"گاز خردل", M::MustardGas},
      {"پشتیبانی توپخانه", M::Artillery},
      {"جعبه کمک" + zwnj + "های اولیه", M::FirstAid},
      {"جعبه مهمات", M::AmmoBox},
      {"گردونه شانس", M::LuckyWheel},
      {"دشمن زمینی", M::GroundEnemy},
      {"دشمن هوایی", M::AirEnemy},
      {"سرباز پیستول دار", M::PistolSoldier},
      {"سرباز شات گان دار", M::ShotgunSoldier},
      {"سرباز مسلسل دار", M::MachineGunSoldier},
      {"سرباز تک تیرانداز", M::SniperSoldier},
      {"تانک سبک", M::LightTank},
      {"گلوله شلیک کنید", M::BulletsFired},
      {"دقیقه در بازی بمانید", M::PlayTime},
      {"کیت پزشکی", M::UseMedkit},
      // Order and combinations
      {"سرباز دشمن و سرباز پیستول دار", M::EnemySoldier},
      {"سرباز تک تیرانداز دشمن را شکست دهید", M::SniperKill},
      {"تانک دشمن و تانک سبک", M::Tank},
      {"نارنجک گاز خردل", M::Grenade},
      {"از مد کیت پزشکی", M::GoldSpend},
      {"با تفنگ Lee-Enfield", M::None},  // a hyphen, not the en dash
      {"جعبه کمک های اولیه", M::None},   // a blank instead of the non-joiner
      {"هواپیمای دشمن", M::None},
      {"", M::None},
  };
  // The text is added to the message because the rows have no other name to tell them apart.
  for (const auto& c : cases) EXPECT_EQ(MissionManager::DetectMissionType(c.text), c.type) << c.text;
}

}  // namespace
}  // namespace game
