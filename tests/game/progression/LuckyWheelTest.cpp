/*
 * Tests a five-segment prize wheel: segment angles, the daily free spin, paid spins, the turn
 * itself and the payout. The fixture connects the wheel to a profile, a disc to rotate, buttons
 * and labels, then runs one frame to start it. The free, coin and gold methods decide whether a
 * spin may begin, whereas StartSpin turns the wheel without charge, which the angle and statistics
 * tests rely on. A prize is paid when the turn ends, so balances are checked before or after
 * running the spin to its end, depending on what is meant.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/testing/TestWorld.h"
#include "engine/text/Shape.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/profile/PlayerDataManager.h"
#include "game/progression/LuckyWheel.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using engine::text::Shape;

class LuckyWheelTest : public ::testing::Test {
 protected:
  LuckyWheelTest() {
    t0 = engine::Clock::UtcNow();
    profile = world.Create("Profile").AddComponent<PlayerDataManager>();
    wheel = world.Create("Wheel").AddComponent<LuckyWheel>();
    wheel->dataManager = profile;
    disc = &world.Create("Disc");
    wheel->wheelTransform = disc;
    wheel->freeSpinButton = world.Create("Free").AddComponent<engine::ui::Button>();
    wheel->coinSpinButton = world.Create("Coin").AddComponent<engine::ui::Button>();
    wheel->goldSpinButton = world.Create("Gold").AddComponent<engine::ui::Button>();
    result = world.Create("Result").AddComponent<engine::ui::Text>();
    wheel->resultText = result;
    timer = world.Create("Timer").AddComponent<engine::ui::Text>();
    wheel->timerText = timer;
    // One label for each of the wheel's five rewards; the counts have to match for the labels to
    // be filled.
    for (int i = 0; i < 5; ++i) {
      labels.push_back(world.Create("Segment").AddComponent<engine::ui::Text>());
      wheel->rewardTexts.push_back(labels.back());
    }
    world.Frame();
  }

  void SpinToTheEnd() {
    // Returns at once if nothing is turning, and gives up after 2000 frames so that a wheel that
    // never stops cannot hang the test.
    for (int i = 0; i < 2000 && wheel->isSpinning(); ++i) world.Frame();
  }
  // Spends whatever is left before adding the new amounts, so earlier prizes do not carry over
  // into the next case.
  void SetBalance(int coins, int gold) {
    profile->UseCoins(profile->GetCoins());
    profile->UseGold(profile->GetGold());
    profile->AddCoins(coins);
    profile->AddGold(gold);
  }

  engine::testing::TestWorld world;
  engine::Clock::TimePoint t0;
  PlayerDataManager* profile = nullptr;
  LuckyWheel* wheel = nullptr;
  engine::GameObject* disc = nullptr;
  engine::ui::Text* result = nullptr;
  engine::ui::Text* timer = nullptr;
  std::vector<engine::ui::Text*> labels;
};

TEST_F(LuckyWheelTest, SegmentsAreLabelledInOrderAndSitAtTheirAngles) {
  EXPECT_EQ(labels[0]->text, Shape("پوچ"));
  EXPECT_EQ(labels[1]->text, Shape("20 سکه"));
  EXPECT_EQ(labels[2]->text, Shape("5 طلا"));
  EXPECT_FLOAT_EQ(wheel->anglePerSegment(), 72.f);
  // Angles point at the middle of a segment, counted from 90 degrees: 90 + 36 = 126 for the first,
  // and 72 more, 198, for the second.
  EXPECT_FLOAT_EQ(wheel->TargetAngle(0), 126.f);
  EXPECT_FLOAT_EQ(wheel->TargetAngle(1), 198.f);
  wheel->counterClockwise = false;
  // In the other direction the same steps are subtracted: 90 - 36 - 72 = -18. The result is not
  // brought into the range 0 to 360, so callers comparing angles have to do that.
  EXPECT_FLOAT_EQ(wheel->TargetAngle(1), -18.f);
}

TEST_F(LuckyWheelTest, AFreshProfileSpinsFreeOnceADay) {
  EXPECT_TRUE(wheel->CanSpinFree());
  EXPECT_TRUE(wheel->freeSpinButton->interactable);
  EXPECT_EQ(timer->text, Shape("✅ چرخش رایگان آماده است!"));
  wheel->OnFreeSpin();
  EXPECT_TRUE(wheel->isSpinning());
  // What is stored is the time of the spin in whole seconds, not the time at which the next one is
  // allowed.
  EXPECT_EQ(world.Prefs().GetInt("LastSpinDate"), static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(
                                                      t0.time_since_epoch()).count()));
  world.SetUtcNow(t0 + 1s);
  // The spin takes frames but leaves the UTC clock alone, so one second of waiting has passed when
  // the timer is read.
  SpinToTheEnd();
  EXPECT_FALSE(wheel->freeSpinButton->interactable);
  EXPECT_TRUE(wheel->coinSpinButton->interactable);
  EXPECT_EQ(timer->text, Shape("23:59:59"));
  wheel->OnFreeSpin();
  EXPECT_TRUE(world.Logged("⏳ هنوز زمان چرخش رایگان تمام نشده!"));
  EXPECT_FALSE(wheel->isSpinning());
  // The free spin returns at exactly 24 hours, not only after them.
  world.SetUtcNow(t0 + 24h);
  EXPECT_TRUE(wheel->CanSpinFree());
}

TEST_F(LuckyWheelTest, PaidSpinsNeedTheirPrice) {
  // A spin costs 50 coins or 10 gold. The balances left are those right after the call, before a
  // prize can change them.
  struct Case {
    int coins, gold;
    bool gold_spin;
    bool spins;
    int coinsLeft, goldLeft;
    const char* warning;
  } cases[] = {
      {60, 0, false, true, 10, 0, nullptr},
      {40, 0, false, false, 40, 0, "💰 سکه کافی نیست!"},
      {0, 10, true, true, 0, 0, nullptr},
      {0, 9, true, false, 0, 9, "🏆 طلا کافی نیست!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins * 100 + c.gold);
    SetBalance(c.coins, c.gold);
    if (c.gold_spin) {
      wheel->OnGoldSpin();
    } else {
      wheel->OnCoinSpin();
    }
    EXPECT_EQ(wheel->isSpinning(), c.spins);
    EXPECT_EQ(profile->GetCoins(), c.coinsLeft);
    EXPECT_EQ(profile->GetGold(), c.goldLeft);
    if (c.warning) {
      EXPECT_TRUE(world.Logged(c.warning));
    }
    // Ends a running spin so that the next case is not refused for it; after a refusal there is
    // nothing to wait for.
    SpinToTheEnd();
  }
}

TEST_F(LuckyWheelTest, NoSecondSpinOrChargeWhileTurning) {
  SetBalance(200, 20);
  wheel->OnCoinSpin();
  ASSERT_TRUE(wheel->isSpinning());
  const int target = wheel->lastTarget();
  // Moves into the middle of the turn, so the calls below meet a wheel in motion.
  world.Advance(1.f);
  wheel->OnCoinSpin();
  wheel->OnGoldSpin();
  wheel->StartSpin();
  EXPECT_EQ(profile->GetCoins(), 150);
  EXPECT_EQ(profile->GetGold(), 20);
  // A new draw could have changed the target; the turn under way has to keep the one it started
  // with.
  EXPECT_EQ(wheel->lastTarget(), target);
}

TEST_F(LuckyWheelTest, TheWheelStopsOnTheDrawnSegmentWhateverItsStart) {
  // The rotation depends on where the disc stands, so the starts include a segment's own angle, a
  // value just below a full turn and a negative one.
  for (float start : {0.f, 45.f, 126.f, 200.f, 359.f, -90.f}) {
    SCOPED_TRACE(start);
    disc->transform().SetLocalEulerAngles({0.f, 0.f, start});
    const float from = wheel->WheelAngle();
    wheel->StartSpin();
    // Brings the target into 0 to 360. The last segment's 126 + 4 x 72 = 414 becomes 54.
    const float expected = std::fmod(wheel->TargetAngle(wheel->lastTarget()) + 360.f, 360.f);
    // Backwards, by whole turns plus the way to the segment's angle.
    EXPECT_LE(wheel->lastRotation(), -360.f * 2);
    EXPECT_GT(wheel->lastRotation(), -360.f * 7);
    // The sum is negative, and fmod keeps the sign, hence the second round. From 45 to 126 the way
    // back is 279 degrees; with two full turns the rotation is -999, giving -954, then -234, and
    // after adding 360 the expected 126.
    EXPECT_NEAR(std::fmod(std::fmod(from + wheel->lastRotation(), 360.f) + 360.f, 360.f), expected, 1e-2f);
    world.Advance(2.f);
    EXPECT_TRUE(wheel->isSpinning());
    SpinToTheEnd();
    EXPECT_NEAR(wheel->WheelAngle(), expected, 1e-3f);
  }
}

TEST_F(LuckyWheelTest, AllSegmentsAreEquallyLikelyAndPayWhatTheySay) {
  // Shortens the turn so that a thousand spins stay quick.
  wheel->spinDuration = 0.02f;
  engine::Random::InitState(7);
  std::vector<int> hits(5, 0);
  int coins = 0;
  int gold = 0;
  const int spins = 1000;
  for (int i = 0; i < spins; ++i) {
    wheel->StartSpin();
    SpinToTheEnd();
    const int t = wheel->lastTarget();
    ++hits[t];
    const WheelReward& r = wheel->sortedRewards()[t];
    // Adds up the expected winnings from the reward table, independently of the profile, for the
    // comparison at the end.
    if (r.type == WheelReward::RewardType::Coin) coins += r.amount;
    if (r.type == WheelReward::RewardType::Gold) gold += r.amount;
    if (t == 0) {
      EXPECT_EQ(result->text, Shape("❌ متاسفم! پوچ درآوردید!"));
    } else {
      EXPECT_EQ(result->text, Shape("🎉 تبریک! " + LuckyWheel::GetDisplayText(r) + " برنده شدید!"));
    }
  }
  // Each segment should come up about 200 times in 1000 spins, and 40 either way is accepted.
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(hits[i] / double(spins), 0.2, 0.04) << i;
  // StartSpin takes no payment and the profile began empty, so the balances must equal the
  // winnings exactly.
  EXPECT_EQ(profile->GetCoins(), coins);
  EXPECT_EQ(profile->GetGold(), gold);
}

// Does without the fixture because it needs one label against five rewards. No profile, disc or
// buttons are assigned either, so the first frame has to get by without them.
TEST(LuckyWheelLabels, AMismatchedLabelCountOnlyWarns) {
  engine::testing::TestWorld world;
  LuckyWheel* wheel = world.Create("Wheel").AddComponent<LuckyWheel>();
  wheel->rewardTexts.push_back(world.Create("Only").AddComponent<engine::ui::Text>());
  world.Frame();
  EXPECT_TRUE(world.Logged("⚠️ تعداد rewardTexts (1) باید برابر با تعداد rewards (5) باشه!"));
  EXPECT_EQ(wheel->rewardTexts[0]->text, "");
}

}  // namespace
}  // namespace game
