/*
 * Exercises a prize draw in which a highlight runs around a ring of boxes, stops on the winner and
 * pays out. The fixture wires a draw component to widgets, a profile and a controlled clock, then
 * runs one frame so the component starts. Some tests enter through the spin methods, where free
 * timing, price and the running state decide whether a draw begins; others start the animation
 * with a fixed winner, so its path and payout can be predicted. A second fixture without boxes
 * checks the weighted choice by itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/testing/TestWorld.h"
#include "engine/text/Shape.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/profile/PlayerDataManager.h"
#include "game/progression/LuckyDrawUI.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using engine::text::Shape;
using Type = RewardBox::RewardType;

class LuckyDrawTest : public ::testing::Test {
 protected:
  // Takes the number of boxes so that a derived fixture can begin with none.
  explicit LuckyDrawTest(int boxes = 8) {
    // The reference point for all timer checks. Running frames does not move this UTC clock; the
    // tests move it with SetUtcNow.
    t0 = engine::Clock::UtcNow();
    profile = world.Create("Profile").AddComponent<PlayerDataManager>();
    engine::GameObject& panel = world.Create("Draw");
    draw = panel.AddComponent<LuckyDrawUI>();
    for (int i = 0; i < boxes; ++i) {
      RewardBox box;
      box.rewardName = "box " + std::to_string(i);
      // Every box has its own amount, so the sum paid identifies the winner: box 3 pays 103.
      box.amount = 100 + i;
      // Box 5 gives gold and box 6 a gem; all others give coins.
      box.type = i == 5 ? Type::Gold : (i == 6 ? Type::Gem : Type::Coin);
      box.boxImage = world.Create("Box").AddComponent<engine::ui::Image>();
      box.rewardText = world.Create("BoxText").AddComponent<engine::ui::Text>();
      draw->rewardBoxes.push_back(box);
    }
    draw->spinButton_Free = world.Create("Free").AddComponent<engine::ui::Button>();
    draw->spinButton_Coin = world.Create("Coin").AddComponent<engine::ui::Button>();
    draw->spinButton_Gold = world.Create("Gold").AddComponent<engine::ui::Button>();
    result = &world.Create("Result");
    draw->resultPanel = result;
    resultText = world.Create("ResultText").AddComponent<engine::ui::Text>();
    draw->resultPanelText = resultText;
    icon = world.Create("Icon").AddComponent<engine::ui::Image>();
    draw->Icon_resultPanel = icon;
    draw->SpriteresultPanel_Coin = engine::ui::Sprite::Named("coin");
    draw->SpriteresultPanel_Gold = engine::ui::Sprite::Named("gold");
    shortage = &world.Create("Shortage");
    shortage->SetActive(false);
    engine::GameObject& shortageLabel = world.Create("ShortageText");
    shortageLabel.transform().SetParent(&shortage->transform());
    shortageText = shortageLabel.AddComponent<engine::ui::Text>();
    draw->resultNotCoinorGold = shortageText;
    timer = world.Create("Timer").AddComponent<engine::ui::Text>();
    draw->freeTimerText = timer;
    draw->onDataChanged.AddListener([this] { ++refreshes; });
    // The first frame starts the component, which reads the fields assigned above, so the wiring
    // has to be complete before it.
    world.Frame();
  }

  // Frames until the highlight and the pulse are over; returns how many boxes were lit.
  int RunToTheEnd() {
    // The box lit at the beginning counts as the first; the loop adds one for each change of index
    // it sees.
    int lit = 1;
    int last = draw->currentIndex();
    // Waits for the result panel as well, because it opens only after the highlight has stopped. A
    // panel still open from an earlier draw ends the wait too soon, so hide it before a second
    // run. The limit of 2000 frames keeps a stuck draw from hanging the test.
    for (int i = 0; i < 2000 && (draw->isSpinning() || !result->activeSelf()); ++i) {
      world.Frame();
      if (draw->currentIndex() != last) {
        ++lit;
        last = draw->currentIndex();
      }
    }
    return lit;
  }

  engine::testing::TestWorld world;
  engine::Clock::TimePoint t0;
  PlayerDataManager* profile = nullptr;
  LuckyDrawUI* draw = nullptr;
  engine::GameObject* result = nullptr;
  engine::ui::Text* resultText = nullptr;
  engine::ui::Image* icon = nullptr;
  engine::GameObject* shortage = nullptr;
  engine::ui::Text* shortageText = nullptr;
  engine::ui::Text* timer = nullptr;
  int refreshes = 0;
};

TEST_F(LuckyDrawTest, StartLabelsTheBoxesAndWeighsThemByKind) {
  EXPECT_FALSE(result->activeSelf());
  EXPECT_EQ(draw->rewardBoxes[2].rewardText->text, "box 2");
  // Starting the component sets the weight from the prize type: 5 for coins, 1 for gold and 3 for
  // a gem.
  EXPECT_EQ(draw->rewardBoxes[0].weight, 5);
  EXPECT_EQ(draw->rewardBoxes[5].weight, 1);
  EXPECT_EQ(draw->rewardBoxes[6].weight, 3);
}

TEST_F(LuckyDrawTest, AFreshProfileDrawsFreeThenWaitsADay) {
  EXPECT_TRUE(draw->spinButton_Free->interactable);
  EXPECT_EQ(timer->text, Shape("رایگان!"));
  // Goes through the button's event rather than the method, so the listener hooked up at the start
  // is tested too.
  draw->spinButton_Free->onClick.Invoke();
  EXPECT_TRUE(draw->isSpinning());
  const std::string stored = world.Prefs().GetString("NextFreeSpin");
  EXPECT_EQ(stored.front(), '-');  // marked as a local time
  // An ASSERT, because the next line dereferences the decoded optional.
  ASSERT_TRUE(LuckyDrawUI::DecodeTime(stored));
  EXPECT_EQ(*LuckyDrawUI::DecodeTime(stored), t0 + 24h);

  world.SetUtcNow(t0 + 1s);
  world.Frame();
  EXPECT_EQ(timer->text, "23:59:59");
  EXPECT_FALSE(draw->spinButton_Free->interactable);
  // Lets the first draw finish, so that the refusal below is due to the waiting time and not to a
  // highlight still running.
  RunToTheEnd();
  draw->OnSpinFree();
  EXPECT_FALSE(draw->isSpinning());

  // Exactly 24 hours after the draw the next one is already free; the limit is inclusive.
  world.SetUtcNow(t0 + 24h);
  world.Frame();
  EXPECT_TRUE(draw->spinButton_Free->interactable);
  EXPECT_EQ(timer->text, Shape("رایگان!"));
}

TEST_F(LuckyDrawTest, TheFreeDrawTimeSurvivesARestart) {
  // The new component gets no widgets from the test, so its first frame has to restore the stored
  // time without them.
  world.Prefs().SetString("NextFreeSpin", LuckyDrawUI::EncodeTime(t0 + 2h + 30min));
  LuckyDrawUI* again = world.Create("Again").AddComponent<LuckyDrawUI>();
  world.Frame();
  EXPECT_EQ(again->nextFreeSpinTime(), t0 + 2h + 30min);
}

TEST_F(LuckyDrawTest, PaidDrawsChargeOnlyWhenThePlayerCanPay) {
  // A draw costs 50 coins or 1 gold. Each price is tried one short and then exactly met.
  struct Case {
    bool gold;
    int balance;
    bool draws;
    const char* message;
  } cases[] = {
      {false, 49, false, "سکه کافی نداری"},
      {false, 50, true, nullptr},
      {true, 0, false, "طلا کافی نداری"},
      {true, 1, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.balance);
    // Empties both balances first, since a prize from the previous case would otherwise be added
    // to this one.
    profile->UseCoins(profile->GetCoins());
    profile->UseGold(profile->GetGold());
    if (c.gold) {
      profile->AddGold(c.balance);
    } else {
      profile->AddCoins(c.balance);
    }
    shortage->SetActive(false);
    const int refreshed = refreshes;
    if (c.gold) {
      draw->OnSpinGold();
    } else {
      draw->OnSpinCoin();
    }
    EXPECT_EQ(draw->isSpinning(), c.draws);
    // The change event fires once whether the draw starts or is refused.
    EXPECT_EQ(refreshes, refreshed + 1);
    EXPECT_EQ(shortage->activeSelf(), !c.draws);
    if (c.draws) {
      // Read before the animation runs, so it shows that the price is taken at the start, before
      // any prize is added.
      EXPECT_EQ(c.gold ? profile->GetGold() : profile->GetCoins(), 0);
      RunToTheEnd();
    } else {
      EXPECT_EQ(shortageText->text, Shape(c.message));
      EXPECT_EQ(c.gold ? profile->GetGold() : profile->GetCoins(), c.balance);
    }
  }
}

TEST_F(LuckyDrawTest, NoSecondDrawWhileTheHighlightRuns) {
  // Enough for two draws, so a remaining 50 proves that the second call was refused for the
  // running highlight and not for lack of coins.
  profile->AddCoins(100);
  draw->OnSpinCoin();
  draw->OnSpinCoin();
  draw->OnSpinFree();
  EXPECT_EQ(profile->GetCoins(), 50);
  EXPECT_TRUE(world.Prefs().GetString("NextFreeSpin").empty());
}

TEST_F(LuckyDrawTest, TheHighlightLapsTwiceAndStopsOnThePrizeThenPays) {
  draw->StartRoutine(draw->SpinAnimation(3));
  // Two laps of 8 boxes plus 3 steps to the winner make 19 steps, and with the starting box 20 are
  // lit.
  EXPECT_EQ(RunToTheEnd(), 20);
  EXPECT_EQ(draw->currentIndex(), 3);
  EXPECT_EQ(draw->rewardBoxes[3].boxImage->color, draw->highlightColor);
  EXPECT_EQ(draw->rewardBoxes[2].boxImage->color, draw->normalColor);
  EXPECT_TRUE(result->activeSelf());
  EXPECT_EQ(profile->GetCoins(), 103);
  EXPECT_EQ(resultText->text, Shape("103 سکه برنده شدی:"));
  EXPECT_EQ(icon->sprite, draw->SpriteresultPanel_Coin);
  // The winning box pulses at the end and must return to its normal scale.
  EXPECT_EQ(draw->rewardBoxes[3].boxImage->transform().localScale(), glm::vec3(1.f));
}

TEST_F(LuckyDrawTest, GoldPaysGoldAndGemPaysNothing) {
  draw->StartRoutine(draw->SpinAnimation(5));
  RunToTheEnd();
  EXPECT_EQ(profile->GetGold(), 105);
  EXPECT_EQ(icon->sprite, draw->SpriteresultPanel_Gold);
  EXPECT_EQ(resultText->text, Shape("105 طلا برنده شدی:"));
  // RunToTheEnd treats an open panel as finished, so it is hidden before the second draw.
  result->SetActive(false);
  draw->StartRoutine(draw->SpinAnimation(6));
  RunToTheEnd();
  EXPECT_EQ(profile->GetGold(), 105);
  EXPECT_EQ(profile->GetCoins(), 0);
  // The gem changes neither balance nor text: the message is still the one from the gold prize.
  EXPECT_EQ(resultText->text, Shape("105 طلا برنده شدی:"));
}

TEST_F(LuckyDrawTest, TheStepsSlowDownOnlyInTheLastPart) {
  const int steps = 19;
  EXPECT_FLOAT_EQ(draw->StepDelay(0, steps, 0.05f), 0.05f);
  EXPECT_FLOAT_EQ(draw->StepDelay(11, steps, 0.05f), 0.05f);  // 11 <= 11.4
  // From 60 percent of the steps on, the delay grows by the step's share of 0.2 seconds: 0.05 +
  // 12/19 x 0.2 is about 0.176.
  EXPECT_FLOAT_EQ(draw->StepDelay(12, steps, 0.05f), 0.05f + 12.f / 19.f * 0.2f);
  // The last step would take 0.1 + 0.2 = 0.3 seconds, but the delay is capped at 0.25.
  EXPECT_FLOAT_EQ(draw->StepDelay(19, steps, 0.1f), 0.25f);
}

class WeightedDrawTest : public LuckyDrawTest {
 protected:
  WeightedDrawTest() : LuckyDrawTest(0) {}
};

TEST_F(WeightedDrawTest, EachBoxWinsInProportionToItsWeight) {
  // These boxes are added after the fixture's first frame, which assigns weights by type, so the
  // weights set here stay in force.
  for (int w : {5, 5, 1, 3}) {
    RewardBox box;
    box.weight = w;
    draw->rewardBoxes.push_back(box);
  }
  engine::Random::InitState(42);
  std::vector<int> wins(4, 0);
  const int draws = 14000;
  for (int i = 0; i < draws; ++i) ++wins[draw->GetWeightedRandomIndex()];
  const double expected[] = {5.0 / 14, 5.0 / 14, 1.0 / 14, 3.0 / 14};
  // The weights add up to 14, so 14000 draws should give about 5000, 5000, 1000 and 3000 wins. The
  // tolerance of 0.015 allows 210 draws either way, and the fixed seed makes the outcome
  // repeatable.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(wins[i] / double(draws), expected[i], 0.015) << i;
}

}  // namespace
}  // namespace game
