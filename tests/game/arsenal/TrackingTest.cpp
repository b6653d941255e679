/*
 * Steps two components through a simulated world and checks what they do to their objects'
 * transforms. The tracker is created after the soldiers, so its first search already finds them;
 * later steps move a soldier or shorten the reach and let time pass. The shake test works on one
 * static amount that lives outside the world and has to be cleared by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/platform/Screen.h"
#include "engine/testing/TestWorld.h"
#include "game/arsenal/PlayerTrackingScript.h"
#include "game/arsenal/Screenshake.h"
#include "tests/game/enemies/SoldierFixture.h"

namespace {

using engine::GameObject;

class TrackingTest : public ::testing::Test {
 protected:
  // Builds the tracker inactive so that it starts at its final position. The frame run here makes
  // the first search, so spawn the soldiers before calling this.
  game::PlayerTrackingScript& Make() {
    GameObject& object = GameObject::Create("Tracker", nullptr, false);
    object.transform().SetPosition({0.f, 2.f, 0.f});  // above the soldiers: only the bearing counts
    auto* tracker = object.AddComponent<game::PlayerTrackingScript>();
    object.SetActive(true);
    world.Frame();
    return *tracker;
  }
  engine::testing::TestWorld world{12};
  game::testing::SoldierField field;
};

TEST_F(TrackingTest, TurnsAboutTheVerticalTowardTheNearestSoldierWithinReach) {
  game::Enemy& far = field.Spawn({0.f, 0.f, 9.f});
  game::Enemy& near = field.Spawn({6.f, 0.f, 1.f});
  field.Spawn({-6.f, 0.f, 1.f});  // as near: the first found stays
  game::PlayerTrackingScript& tracker = Make();
  EXPECT_EQ(tracker.targetEnemy.get(), &near);
  world.Advance(1.5f);
  EXPECT_EQ(tracker.targetEnemy.get(), &near);
  glm::vec3 bearing = near.transform().position() - tracker.transform().position();
  // The tracker stands 2 units higher than its target. With that drop left in, the dot product
  // would stop at about 6.08 / 6.40 = 0.95.
  bearing.y = 0.f;
  const glm::vec3 forward = tracker.transform().forward();
  EXPECT_NEAR(forward.y, 0.f, 1e-4f);  // about the vertical only
  EXPECT_GT(glm::dot(forward, glm::normalize(bearing)), 0.999f);
  EXPECT_NE(tracker.targetEnemy.get(), &far);

  // Out of reach it does not turn.
  tracker.maxDistance = 2.f;
  tracker.transform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
  world.Advance(0.5f);
  EXPECT_NEAR(tracker.transform().forward().z, 1.f, 1e-4f);
}

// A soldier that comes into reach is taken up within the look interval; with nothing showing
// the frames the figure is left as it stands.
TEST_F(TrackingTest, TakesUpASoldierComingIntoReachAndRestsWhenUnseen) {
  game::Enemy& soldier = field.Spawn({0.f, 0.f, 30.f});
  game::PlayerTrackingScript& tracker = Make();
  world.Advance(1.f);
  EXPECT_NEAR(tracker.transform().forward().z, 1.f, 1e-4f);
  soldier.transform().SetPosition({5.f, 0.f, 0.f});
  world.Advance(tracker.searchInterval + 0.05f);
  EXPECT_EQ(tracker.targetEnemy.get(), &soldier);
  world.Advance(1.f);
  EXPECT_GT(tracker.transform().forward().x, 0.99f);

  engine::Screen::SetShown(false);
  soldier.transform().SetPosition({-5.f, 0.f, 0.f});
  world.Advance(1.f);
  // No frame runs after this, so the check sees the figure as the hidden second left it.
  engine::Screen::SetShown(true);
  EXPECT_GT(tracker.transform().forward().x, 0.99f);
}

TEST(ScreenshakeTest, TheSharedAmountDiesAwayTwoPercentAFrameAndJittersEveryShaker) {
  engine::testing::TestWorld world{13};
  GameObject& a = world.Create("A");
  a.transform().SetPosition({1.f, 2.f, 3.f});
  a.AddComponent<game::Screenshake>();
  world.Frame();
  game::Screenshake::ShakeAmount = 0.5f;
  world.Frame();
  EXPECT_FLOAT_EQ(game::Screenshake::ShakeAmount, 0.5f * 0.98f);
  EXPECT_NEAR(glm::distance(a.transform().position(), glm::vec3(1.f, 2.f, 3.f)), 0.49f, 1e-4f);
  // After 401 frames 0.5 * 0.98^401 is about 0.00015. The distance is taken from the rest
  // position, so the jitter must not add up.
  for (int i = 0; i < 400; ++i) world.Frame();
  EXPECT_LT(glm::distance(a.transform().position(), glm::vec3(1.f, 2.f, 3.f)), 1e-3f);
  // Static, so it would otherwise carry over into later tests in this process.
  game::Screenshake::ShakeAmount = 0.f;
}

}  // namespace
