/*
 * Builds the wheel, daily reward, draw and leaderboard panels one at a time on a bare canvas, with
 * a profile but no battle scene. Each test builds its panel, runs one frame and then checks it;
 * buttons are fired through onClick rather than by the mouse, so neither screen position nor input
 * matters.
 */
#include <gtest/gtest.h>

#include "content/RewardPanels.h"
#include "content/UiFactory.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/text/Shape.h"
#include "engine/ui/RectTransform.h"
#include "game/online/PlayFabLeaderboard.h"
#include "game/profile/PlayerDataManager.h"
#include "game/progression/DailyReward.h"
#include "game/progression/LuckyDrawUI.h"
#include "game/progression/LuckyWheel.h"

namespace content {
namespace {

using engine::text::Shape;

class RewardPanelsTest : public ::testing::Test {
 protected:
  // Members are initialised in the order declared, so the world must stay first: the profile and
  // the canvas are created inside it.
  engine::testing::TestWorld world;
  game::PlayerDataManager* profile = world.Create("Profile").AddComponent<game::PlayerDataManager>();
  engine::GameObject& canvas = [] () -> engine::GameObject& {
    engine::GameObject& c = ui::Canvas("Canvas");
    c.AddComponent<engine::ui::RectTransform>();
    return c;
  }();
};

TEST_F(RewardPanelsTest, TurningTheWheelToASegmentsAngleBringsItUnderThePointer) {
  game::LuckyWheel& wheel = BuildLuckyWheelPanel(canvas.transform());
  world.Frame();
  ASSERT_EQ(wheel.rewardTexts.size(), 5u);
  EXPECT_EQ(wheel.rewardTexts[0]->text, Shape("پوچ"));
  auto* disc = wheel.wheelTransform->GetComponent<engine::ui::RectTransform>();
  auto* pointer = engine::GameObject::Find("Canvas/LuckyWheelPanel/Pointer")->GetComponent<engine::ui::RectTransform>();
  const glm::vec2 hub = disc->position();
  // Both directions are measured from the hub as unit vectors, so their dot product is the cosine
  // of the angle between them. Above 0.99 means the label is within about 8 degrees of the
  // pointer.
  const glm::vec2 up = glm::normalize(pointer->position() - hub);
  for (int i = 0; i < 5; ++i) {
    wheel.wheelTransform->transform().SetLocalEulerAngles({0.f, 0.f, wheel.TargetAngle(i)});
    const glm::vec2 label = wheel.rewardTexts[i]->rectTransform()->position();
    EXPECT_GT(glm::dot(glm::normalize(label - hub), up), 0.99f) << i;
  }
}

TEST_F(RewardPanelsTest, TheDailyPanelPaysTheFirstDayAndMarksIt) {
  game::DailyReward& daily = BuildDailyRewardPanel(canvas.transform());
  world.Frame();
  ASSERT_EQ(daily.dayButtons.size(), 7u);
  EXPECT_TRUE(daily.dayButtons[0]->interactable);
  // The second day is hidden through the button's parent, so its whole entry is gone and not just
  // disabled.
  EXPECT_FALSE(daily.dayButtons[1]->transform().parent()->gameObject().activeSelf());
  daily.dayButtons[0]->onClick.Invoke();
  // This is the whole balance, not a difference, so it depends on the profile starting without
  // coins.
  EXPECT_EQ(profile->GetCoins(), 50);
  EXPECT_TRUE(daily.PanelGift->activeSelf());
  EXPECT_TRUE(daily.checkMarks[0]->activeSelf());
  EXPECT_FALSE(daily.checkMarks[1]->activeSelf());
}

TEST_F(RewardPanelsTest, TheDrawPanelRefusesAnEmptyPurse) {
  game::LuckyDrawUI& draw = BuildLuckyDrawPanel(canvas.transform());
  world.Frame();
  ASSERT_EQ(draw.rewardBoxes.size(), 8u);
  EXPECT_EQ(draw.rewardBoxes[2].rewardText->text, "100");
  draw.spinButton_Coin->onClick.Invoke();
  EXPECT_TRUE(draw.resultNotCoinorGold->transform().parent()->gameObject().activeSelf());
  // The refused spin must leave the draw idle, as the free spin right after it is expected to
  // start.
  EXPECT_FALSE(draw.isSpinning());
  draw.spinButton_Free->onClick.Invoke();
  EXPECT_TRUE(draw.isSpinning());
}

TEST_F(RewardPanelsTest, TheLeaderboardPanelSaysWhenItIsNotSetUp) {
  game::PlayFabLeaderboard& board = BuildLeaderboardPanel(canvas.transform());
  world.Frame();
  EXPECT_TRUE(board.statusText->gameObject().activeSelf());
  EXPECT_EQ(board.statusText->text, Shape("جدول امتیازات هنوز راه‌اندازی نشده است"));
  EXPECT_FALSE(board.retryButton->gameObject().activeSelf());
  EXPECT_FALSE(board.isLoggedIn);
}

}  // namespace
}  // namespace content
