/*
 * Drives tweens on a simulated world and checks the values they write, the callbacks they fire and
 * when they end. A test starts a tween on the shared box, advances the world in 0.1 second steps
 * and then reads the transform, the component or the recorded values. Delay, loops, killing, a
 * destroyed target, pausing and angle interpolation are covered this way, while the easing curves
 * are evaluated directly without a world.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tween;

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Covers the enumerators up to InOutBounce; one added after it would go untested unless this
  // bound moves.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    const auto ease = static_cast<Ease>(i);
    EXPECT_FLOAT_EQ(engine::Evaluate(ease, 0.f), 0.f) << i;
    EXPECT_FLOAT_EQ(engine::Evaluate(ease, 1.f), 1.f) << i;
    EXPECT_NEAR(engine::Evaluate(ease, 0.999f), 1.f, 0.05f) << i;
  }
  // (1 - cos(pi / 4)) / 2 is 0.1464; out-quart below gives 1 - 0.5^4 = 0.9375.
  EXPECT_NEAR(engine::Evaluate(Ease::InOutSine, 0.25f), 0.1464466f, 1e-6f);
  EXPECT_FLOAT_EQ(engine::Evaluate(Ease::InOutSine, 0.5f), 0.5f);
  EXPECT_NEAR(engine::Evaluate(Ease::OutQuart, 0.5f), 0.9375f, 1e-6f);
  // Out-back overshoots by about a tenth, a little after the middle.
  float peak = 0.f;
  for (float t = 0.f; t <= 1.f; t += 0.01f) peak = std::max(peak, engine::Evaluate(Ease::OutBack, t));
  EXPECT_NEAR(peak, 1.1f, 0.005f);
}

class TweenTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
  engine::GameObject& box = world.Create("Box");
  static constexpr float kStep = 0.1f;

  void Run(float seconds) { world.Advance(seconds, kStep); }
  float X() const { return box.transform().localPosition().x; }
};

TEST_F(TweenTest, MoveStartsAfterItsDelayFromTheValueThenAndEndsExactly) {
  int updates = 0;
  int completions = 0;
  Tween::MoveLocal(box, {10.f, 0.f, 0.f}, 1.f)
      .SetDelay(0.5f)
      .SetOnUpdate([&] { ++updates; })
      .SetOnComplete([&] { ++completions; });
  Run(0.3f);
  EXPECT_FLOAT_EQ(X(), 0.f);
  box.transform().SetLocalPosition({2.f, 0.f, 0.f});  // moved during the delay
  Run(0.2f);  // delay over: the tween begins where the box is
  EXPECT_FLOAT_EQ(X(), 2.f);
  Run(0.5f);
  EXPECT_NEAR(X(), 6.f, 1e-4f);
  Run(0.5f);
  EXPECT_FLOAT_EQ(X(), 10.f);
  EXPECT_EQ(completions, 1);
  // Fits one update at the start value as the delay ends, then ten steps of 0.1 s.
  EXPECT_EQ(updates, 11);
  Run(1.f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(Tween::IsTweening(box));
}

TEST_F(TweenTest, ZeroDurationSetsAtOnceAndALaterTweenStartsFromIt) {
  box.transform().SetLocalScale({1.f, 1.f, 1.f});
  Tween::Scale(box, {0.f, 0.f, 0.f}, 0.f);
  Tween::Scale(box, {1.f, 1.f, 1.f}, 0.5f).SetEase(Ease::OutBack);
  // A zero-length frame applies the first tween and adds no progress to the second, which must
  // take 0, not the 1 set above, as its start.
  world.Frame(0.f);
  EXPECT_EQ(box.transform().localScale(), glm::vec3(0.f));
  Run(0.3f);
  EXPECT_GT(box.transform().localScale().x, 1.f);  // overshooting
  Run(0.2f);
  EXPECT_EQ(box.transform().localScale(), glm::vec3(1.f));
}

TEST_F(TweenTest, LoopsRestartOrPingPong) {
  std::vector<float> values;
  Tween::Value(box, 0.f, 10.f, 1.f, [&](float v) { values.push_back(v); }).SetLoops(2, LoopType::Restart);
  Run(1.5f);
  EXPECT_NEAR(values.back(), 5.f, 1e-4f);
  Run(1.f);
  EXPECT_FLOAT_EQ(values.back(), 10.f);

  int completions = 0;
  Tween::MoveLocal(box, {10.f, 0.f, 0.f}, 1.f).SetLoops(2, LoopType::PingPong).SetOnComplete([&] { ++completions; });
  // One full leg out and 0.2 s of the way back: 10 - 2 = 8.
  Run(1.2f);
  EXPECT_NEAR(X(), 8.f, 1e-4f);  // on the way back
  Run(0.8f);
  EXPECT_FLOAT_EQ(X(), 0.f);
  EXPECT_EQ(completions, 1);

  Tween forever = Tween::MoveLocal(box, {10.f, 0.f, 0.f}, 1.f).SetLoops(-1, LoopType::PingPong);
  // Five legs and half of the sixth, so the box is midway again; with -1 loops the tween is still
  // active and has to be killed.
  Run(5.5f);
  EXPECT_NEAR(X(), 5.f, 1e-3f);
  EXPECT_TRUE(forever.isActive());
  forever.Kill();
  EXPECT_FALSE(forever.isActive());
}

TEST_F(TweenTest, KillStopsEveryTweenOfTheObjectWithoutCompleting) {
  auto* image = box.AddComponent<engine::ui::Image>();
  auto* group = box.AddComponent<engine::ui::CanvasGroup>();
  engine::GameObject& other = world.Create("Other");
  bool completed = false;
  Tween::MoveLocal(box, {10.f, 0.f, 0.f}, 1.f).SetOnComplete([&] { completed = true; });
  Tween::Color(*image, {1.f, 0.f, 0.f, 1.f}, 1.f);
  Tween::Fade(*group, 0.f, 1.f);
  Tween::MoveLocal(other, {10.f, 0.f, 0.f}, 1.f);
  Run(0.5f);
  // The count covers tweens on the box's components too: the move, the colour and the fade.
  EXPECT_EQ(Tween::Kill(box), 3);
  Run(1.f);
  EXPECT_NEAR(X(), 5.f, 1e-4f);
  EXPECT_NEAR(image->color.g, 0.5f, 1e-4f);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
  EXPECT_FALSE(completed);
  EXPECT_FLOAT_EQ(other.transform().localPosition().x, 10.f);

  // A destroyed target ends its tweens quietly.
  Tween::MoveLocal(other, {0.f, 0.f, 0.f}, 1.f).SetOnComplete([&] { completed = true; });
  engine::Object::Destroy(other);
  Run(2.f);
  EXPECT_FALSE(completed);
  EXPECT_EQ(world.engine().Service<engine::TweenSystem>().activeCount(), 0);
}

TEST_F(TweenTest, GameTimeTweensStandStillWhilePaused) {
  Tween::MoveLocal(box, {10.f, 0.f, 0.f}, 1.f);
  std::vector<float> real;
  Tween::Value(box, 0.f, 1.f, 1.f, [&](float v) { real.push_back(v); }).SetUnscaledTime();
  Run(0.5f);
  engine::Time::SetTimeScale(0.f);
  // Two seconds at scale 0 leave the box at 5, while the unscaled tween uses them to finish its
  // remaining half second.
  Run(2.f);
  EXPECT_NEAR(X(), 5.f, 1e-4f);
  EXPECT_FLOAT_EQ(real.back(), 1.f);
  engine::Time::SetTimeScale(1.f);
  Run(0.5f);
  EXPECT_FLOAT_EQ(X(), 10.f);
}

// A turn of 360 degrees ends in the orientation it starts from, so blending orientations would
// show no motion; reading 180 halfway shows that the angles themselves are interpolated. The final
// w is compared by magnitude because q and -q are the same rotation.
TEST_F(TweenTest, EulerAnglesTurnNumberByNumber) {
  Tween::Rotate(box, {0.f, 0.f, 360.f}, 1.f);
  Run(0.5f);
  EXPECT_NEAR(box.transform().eulerAngles().z, 180.f, 1e-3f);
  Run(0.5f);
  EXPECT_NEAR(glm::abs(box.transform().rotation().w), 1.f, 1e-5f);
}

}  // namespace
