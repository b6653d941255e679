/*
 * Drives the seven-day reward panel on a simulated clock, using real buttons, labels and a profile
 * built in a test world. A claim pays the current day and moves on to the next, which opens 24
 * hours later; after 48 hours without a claim the week starts over. The tests move the clock, let
 * the panel refresh, click, and then compare the widgets, the balances and the stored preferences.
 * Expected label texts go through Shape as well, because the labels hold shaped text.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/Clock.h"
#include "engine/testing/TestWorld.h"
#include "engine/text/Shape.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/profile/PlayerDataManager.h"
#include "game/progression/DailyReward.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using engine::text::Shape;

class DailyRewardTest : public ::testing::Test {
 protected:
  DailyRewardTest() {
    // The world member is already built when this body runs. The offsets passed to At and
    // WaitUntil count from this moment, not from the previous step.
    t0 = engine::Clock::UtcNow();
    profile = world.Create("Profile").AddComponent<PlayerDataManager>();
    engine::GameObject& panel = world.Create("Daily");
    reward = panel.AddComponent<DailyReward>();
    reward->dataManager = profile;
    for (int i = 0; i < 7; ++i) {
      engine::GameObject& slot = world.Create("Slot");
      // The nesting is slot, then button, then label. Shown reads the active state of the button's
      // parent, so the button must sit directly below its slot.
      slot.transform().SetParent(&panel.transform());
      engine::GameObject& button = world.Create("Day");
      button.transform().SetParent(&slot.transform());
      engine::GameObject& label = world.Create("Label");
      label.transform().SetParent(&button.transform());
      labels[i] = label.AddComponent<engine::ui::Text>();
      buttons[i] = button.AddComponent<engine::ui::Button>();
      // The push order sets the day: index 0 is day 1, and checkMarks is filled in the same order.
      reward->dayButtons.push_back(buttons[i]);
      engine::GameObject& mark = world.Create("Mark");
      marks[i] = &mark;
      reward->checkMarks.push_back(&mark);
    }
    gift = &world.Create("Gift");
    // Starts hidden, so that finding it active later proves a claim opened it.
    gift->SetActive(false);
    reward->PanelGift = gift;
    giftText = world.Create("GiftText").AddComponent<engine::ui::Text>();
    reward->rewardResultText = giftText;
    rewardLabel = world.Create("RewardLabel").AddComponent<engine::ui::Text>();
    reward->rewardTexts = rewardLabel;
    // The first frame lets the panel set itself up, so its references must be assigned before
    // this. A panel without a profile switches itself off at this point.
    world.Frame();
  }

  // Moves the clock without a refresh, for tests that call the claim directly while the widgets
  // are still out of date.
  void At(std::chrono::seconds offset) { world.SetUtcNow(t0 + offset); }
  // Sets the clock and lets the once-a-second refresh run.
  void WaitUntil(std::chrono::seconds offset) {
    At(offset);
    // Slightly more than one second, so that the refresh interval is certain to have passed.
    world.Advance(1.05f);
  }
  bool Shown(int day) { return buttons[day - 1]->transform().parent()->gameObject().activeSelf(); }
  std::string Label(int day) { return labels[day - 1]->text; }
  bool Clickable(int day) { return buttons[day - 1]->interactable; }
  bool Marked(int day) { return marks[day - 1]->activeSelf(); }
  // Raises the click event directly instead of simulating a pointer, so whether the button accepts
  // input is checked separately through Clickable.
  void Click(int day) { buttons[day - 1]->onClick.Invoke(); }

  engine::testing::TestWorld world;
  engine::Clock::TimePoint t0;
  PlayerDataManager* profile = nullptr;
  DailyReward* reward = nullptr;
  engine::ui::Button* buttons[7] = {};
  engine::ui::Text* labels[7] = {};
  engine::GameObject* marks[7] = {};
  engine::GameObject* gift = nullptr;
  engine::ui::Text* giftText = nullptr;
  engine::ui::Text* rewardLabel = nullptr;
};

TEST_F(DailyRewardTest, FirstStartOffersDayOneAndLocksTheRest) {
  EXPECT_TRUE(Clickable(1));
  EXPECT_TRUE(Shown(1));
  EXPECT_EQ(Label(1), Shape("دریافت جایزه"));
  EXPECT_FALSE(Marked(1));
  // A hidden day is still kept up to date: its button is disabled and its label says locked.
  for (int d = 2; d <= 7; ++d) {
    EXPECT_FALSE(Shown(d)) << d;
    EXPECT_FALSE(Clickable(d)) << d;
    EXPECT_EQ(Label(d), Shape("قفل")) << d;
  }
  // The one reward label is written for every day and ends with day 7's.
  EXPECT_EQ(rewardLabel->text, Shape("500 سکه\n20 طلا"));
}

TEST_F(DailyRewardTest, DayThreePaysCoinsAndGoldAndShowsTheGift) {
  Click(1);
  WaitUntil(24h);
  Click(2);
  // Days 1 and 2 have already paid, so the balances are noted here to isolate what day 3 adds.
  const int coins = profile->GetCoins();
  const int gold = profile->GetGold();
  WaitUntil(48h);
  ASSERT_TRUE(Clickable(3));
  // The earlier claims opened the gift panel, so it is hidden again to make the check below depend
  // on this click.
  gift->SetActive(false);
  Click(3);
  EXPECT_EQ(profile->GetCoins() - coins, 150);
  EXPECT_EQ(profile->GetGold() - gold, 5);
  EXPECT_TRUE(gift->activeSelf());
  EXPECT_EQ(giftText->text, Shape("🎁 جایزه شما:\n150 سکه\n5 طلا"));
  EXPECT_TRUE(world.Logged("جایزه روز 3: 150 سکه + 5 طلا دریافت شد!"));
  // Each claimed day is followed by a comma, the last one included.
  EXPECT_EQ(world.Prefs().GetString("ClaimedDays"), "1,2,3,");
  EXPECT_EQ(world.Prefs().GetInt("CurrentDay"), 4);
  // The clock has not been moved since the click, so the current time equals the stored claim
  // time.
  EXPECT_EQ(world.Prefs().GetInt("LastClaimDate"), static_cast<int>(DailyReward::GetCurrentUnixTime()));
  for (int d = 1; d <= 3; ++d) {
    EXPECT_EQ(Label(d), Shape("دریافت شده")) << d;
    EXPECT_TRUE(Marked(d)) << d;
    EXPECT_FALSE(Clickable(d)) << d;
  }
}

TEST_F(DailyRewardTest, TheNextDayCountsDownUntilTwentyFourHoursHavePassed) {
  Click(1);
  EXPECT_EQ(profile->GetCoins(), 50);
  EXPECT_EQ(giftText->text, Shape("🎁 جایزه شما:\n50 سکه"));
  struct Case {
    std::chrono::seconds after;
    std::string label;
    bool clickable;
  };
  // Day 1 was claimed at offset 0. At 23h one hour is left, and one second before the limit the
  // hours part is dropped. The limit itself is inclusive: at exactly 24h the day can be claimed.
  const Case cases[] = {
      {23h, "01:00:00", false},
      {23h + 59min + 59s, "00:01", false},
      {24h, "دریافت جایزه", true},
  };
  for (const Case& c : cases) {
    WaitUntil(c.after);
    EXPECT_EQ(Label(2), Shape(c.label)) << c.after.count();
    EXPECT_EQ(Clickable(2), c.clickable) << c.after.count();
    // The current day stays visible while it counts down, unlike the locked days after it.
    EXPECT_TRUE(Shown(2));
  }
}

TEST_F(DailyRewardTest, EarlyOrWrongDayClaimsOnlyWarn) {
  Click(1);
  At(23h);
  // Calls the claim directly, past the disabled button, to show that the method checks the waiting
  // time itself.
  reward->ClaimReward(2);
  EXPECT_TRUE(world.Logged("هنوز 24 ساعت نگذشته است!"));
  // Enough time has passed now, so the refusal is about the day alone: day 2 is due, not day 4.
  At(25h);
  reward->ClaimReward(4);
  EXPECT_TRUE(world.Logged("فقط میتوانید جایزه روز 2 را دریافت کنید!"));
  EXPECT_EQ(profile->GetCoins(), 50);
  EXPECT_EQ(world.Prefs().GetInt("CurrentDay"), 2);
}

TEST_F(DailyRewardTest, FortyEightHoursWithoutAClaimStartTheWeekAgain) {
  Click(1);
  WaitUntil(24h);
  Click(2);
  // The window runs from the last claim, at 24h, and not from the start of the week. This is
  // 47:59:59 after it, one second short of the reset.
  WaitUntil(24h + 47h + 59min + 59s);  // still inside the window
  EXPECT_EQ(world.Prefs().GetInt("CurrentDay"), 3);
  EXPECT_TRUE(Clickable(3));
  WaitUntil(24h + 48h);
  EXPECT_EQ(world.Prefs().GetInt("CurrentDay"), 1);
  EXPECT_EQ(world.Prefs().GetString("ClaimedDays"), "");
  // After a reset day 1 is open at once, with no new 24 hour wait.
  EXPECT_TRUE(Clickable(1));
  EXPECT_FALSE(Marked(1));
  EXPECT_FALSE(Marked(2));
  EXPECT_FALSE(Shown(3));
}

TEST_F(DailyRewardTest, AfterDaySevenDayOneIsClaimableAtOnce) {
  for (int d = 1; d <= 7; ++d) {
    // Claims fall at 0h, 24h and so on up to 144h. Steps of exactly 24 hours are just long enough
    // to open the next day and well short of the 48 hour reset.
    WaitUntil(std::chrono::hours(24 * (d - 1)));
    ASSERT_TRUE(Clickable(d)) << d;
    Click(d);
  }
  EXPECT_EQ(profile->GetCoins(), 50 + 100 + 150 + 200 + 250 + 300 + 500);
  // Day 3 gives 5 and day 7 gives 20, which leaves 10 for the other days together.
  EXPECT_EQ(profile->GetGold(), 35);
  // The last claim time is cleared to 0 when the week is finished, so no wait applies and day 1
  // opens without moving the clock.
  EXPECT_EQ(world.Prefs().GetInt("LastClaimDate"), 0);
  EXPECT_TRUE(Clickable(1));
  EXPECT_EQ(Label(1), Shape("دریافت جایزه"));
  EXPECT_FALSE(Shown(7));
}

TEST(DailyRewardFormat, Countdowns) {
  struct Case {
    int64_t seconds;
    std::string text;
  } cases[] = {{0, "آماده"}, {-5, "آماده"}, {1, "00:01"}, {3599, "59:59"}, {3600, "01:00:00"}, {86399, "23:59:59"}};
  for (const Case& c : cases) EXPECT_EQ(DailyReward::FormatTime(c.seconds), c.text) << c.seconds;
}

TEST(DailyRewardSetup, WithoutAProfileThePanelSwitchesItselfOff) {
  engine::testing::TestWorld world;
  DailyReward* reward = world.Create("Daily").AddComponent<DailyReward>();
  // The panel disables its own component during this first frame. No buttons or labels are
  // assigned either, so it has to manage without them.
  world.Frame();
  EXPECT_FALSE(reward->enabled());
}

}  // namespace
}  // namespace game
