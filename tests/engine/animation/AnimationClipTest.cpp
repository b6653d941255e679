/*
 * Checks keyframe curves on their own, then an Animator that plays them onto a small tree of
 * nodes. The curve tests build clips with the chained key calls and compare Sample() with worked
 * values, with glm::slerp or with a second way of sampling. The animator tests share a figure and
 * a two-layer controller; each world.Frame(dt) moves the states on, sends the events passed to a
 * listener and poses the nodes, whose local positions are then read. The last tests repeat this
 * with the screen not shown, where culling decides whether the nodes are still written.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/platform/Screen.h"
#include "engine/testing/TestWorld.h"

namespace {

using engine::AnimationChannel;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::AnimatorController;
using engine::AnimatorParameter;
using Interp = AnimationCurve::Interpolation;

TEST(AnimationCurveTest, SamplesAtKeysBetweenThemAndBeyondTheEnds) {
  // Expected values are the x of the sample. For Smooth at 1.25 the fraction is 0.25, eased by 3u²
  // − 2u³ to 0.15625, and times the rise of 2 that gives 0.3125. Step holds the earlier key, so
  // 2.5 still reads 2, and times beyond either end read the nearest key.
  struct Case {
    Interp interpolation;
    float time;
    float expected;
  };
  // Keys 0 -> 2 at t=1, 2 -> -2 at t=3.
  const Case cases[] = {
      {Interp::Linear, -1.f, 0.f}, {Interp::Linear, 1.f, 0.f},  {Interp::Linear, 1.5f, 1.f}, {Interp::Linear, 2.f, 2.f},
      {Interp::Linear, 2.5f, 0.f}, {Interp::Linear, 3.f, -2.f}, {Interp::Linear, 9.f, -2.f}, {Interp::Smooth, 1.25f, 0.3125f},
      {Interp::Smooth, 1.5f, 1.f}, {Interp::Step, 1.9f, 0.f},   {Interp::Step, 2.5f, 2.f},
  };
  for (const Case& c : cases) {
    AnimationClip clip;
    // Keys are given out of order (3, 1, 2) on purpose: the curve must sort them and keep them
    // together as one. The constant z of 7 shows that the other components come through unharmed.
    clip.Position("Arm", 3.f, {-2.f, 0.f, 7.f}).Position("Arm", 1.f, {0.f, 0.f, 7.f}).Position("Arm", 2.f, {2.f, 0.f, 7.f});
    clip.Interpolate(c.interpolation);
    ASSERT_EQ(clip.curves.size(), 1u);
    const glm::vec4 v = clip.curves[0].Sample(c.time);
    EXPECT_NEAR(v.x, c.expected, 1e-5f) << "interpolation " << static_cast<int>(c.interpolation) << " at " << c.time;
    EXPECT_NEAR(v.z, 7.f, 1e-5f);
  }
}

// From 170 to -170 degrees is 20 degrees by way of 180 and 340 by way of 0. Halfway along the
// short arc the head faces backwards, so forward z is -1; the long way would give +1.
TEST(AnimationCurveTest, RotationsTurnAlongTheShorterArc) {
  AnimationClip clip;
  clip.Rotation("Head", 0.f, glm::vec3{0.f, 170.f, 0.f}).Rotation("Head", 1.f, glm::vec3{0.f, -170.f, 0.f});
  const glm::quat mid = engine::UnpackRotation(clip.curves[0].Sample(0.5f));
  const glm::vec3 forward = mid * glm::vec3(0.f, 0.f, 1.f);
  EXPECT_NEAR(forward.z, -1.f, 1e-4f);  // through 180, not through 0
}

// The kept arcs only spare work: every sample matches glm::slerp to the bit, on the short and
// the long way round, nearly equal keys, and keys edited behind the builders' back.
TEST(AnimationCurveTest, RotationSamplesMatchSlerpExactly) {
  const glm::vec3 turns[] = {{0.f, 0.f, 0.f},    {-38.f, 0.f, 0.f}, {38.f, 4.f, -2.f}, {0.f, 170.f, 0.f},
                             {0.f, -170.f, 0.f}, {0.f, 0.001f, 0.f}, {-90.f, 45.f, 30.f}};
  const float fractions[] = {0.013f, 0.25f, 0.5f, 0.77f, 0.999f};
  for (const glm::vec3& from : turns) {
    for (const glm::vec3& to : turns) {
      if (from == to) continue;  // equal keys are held, not blended
      AnimationClip clip;
      // The third key returns to the first rotation, so the curve has two spans, there and back,
      // and must hold one arc for each.
      clip.Rotation("Leg", 0.f, from).Rotation("Leg", 1.f, to).Rotation("Leg", 2.f, from);
      AnimationCurve& curve = clip.curves[0];
      ASSERT_EQ(curve.arcs.size(), 2u);
      for (int edited = 0; edited < 2; ++edited) {
        // Writes to the key directly, so the arc stored for this span no longer fits it. Sample()
        // must notice that and still blend towards the new value.
        if (edited) curve.keys[1].value = engine::PackRotation(engine::math::Euler(to + glm::vec3(5.f, 0.f, 0.f)));
        const glm::quat a = engine::UnpackRotation(curve.keys[0].value);
        const glm::quat b = engine::UnpackRotation(curve.keys[1].value);
        // The first two keys lie at 0 and 1, so the sample time is also the slerp fraction.
        for (float f : fractions) {
          const glm::vec4 expected = engine::PackRotation(glm::slerp(a, b, f));
          const glm::vec4 got = curve.Sample(f);
          // Compared with EXPECT_EQ and no tolerance, since the stored arcs may not change a
          // single bit of the result.
          for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], expected[i]) << "at " << f << ", edited " << edited;
        }
      }
    }
  }
}

// A sample from a remembered key is the sample from a search, whichever way the time moves:
// on by a little, across several keys, back to the start of a loop, onto a key.
TEST(AnimationCurveTest, SamplingFromTheLastKeyMatchesTheSearch) {
  AnimationClip clip;
  // Seven keys a tenth of a second apart, with pitches 0, 10, 20, 0, 10, 20, 0.
  for (int k = 0; k <= 6; ++k) clip.Rotation("Leg", 0.1f * static_cast<float>(k), glm::vec3{10.f * static_cast<float>(k % 3), 0.f, 0.f});
  // A second curve with only three keys, so the same times fall into other and wider spans.
  clip.Position("Leg", 0.f, {0.f, 1.f, 0.f}).Position("Leg", 0.3f, {0.f, 2.f, 0.f}).Position("Leg", 0.6f, {0.f, 1.f, 0.f});
  clip.Interpolate(Interp::Smooth);
  const float times[] = {0.01f, 0.05f, 0.11f, 0.2f, 0.2f, 0.47f, 0.599f, 0.6f, 0.02f, 0.35f, 0.1f, -1.f, 0.25f, 9.f, 0.3f};
  for (const AnimationCurve& curve : clip.curves) {
    // Starts afresh for each curve, because an index left by the seven-key curve could lie beyond
    // the end of the three-key one. Within a curve it carries over from one time to the next.
    size_t key = 0;
    for (float t : times) {
      const glm::vec4 expected = curve.Sample(t);
      // The index goes in as a hint and comes back as the key found for this time.
      const glm::vec4 got = curve.Sample(t, key);
      for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], expected[i]) << "at " << t;
      // Only times strictly inside the curve have a key on both sides, which the next check needs.
      // At 0.47 the index is 4 on the rotation curve and 1 on the position curve.
      if (t > 0.f && t < 0.6f) {
        EXPECT_TRUE(curve.keys[key].time <= t && t < curve.keys[key + 1].time) << "at " << t;
      }
    }
  }
}

// A figure with an arm (and a hand under it) and a leg, played by a two-layer controller.
class MotionTest : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so the world must come before the
  // figure, and a parent before the nodes created under it.
  engine::testing::TestWorld world;
  engine::GameObject& figure = world.Create("Figure");
  engine::Transform& arm = engine::GameObject::Create("Arm", &figure.transform()).transform();
  engine::Transform& hand = engine::GameObject::Create("Hand", &arm).transform();
  engine::Transform& leg = engine::GameObject::Create("Leg", &figure.transform()).transform();
  engine::Animator* animator = figure.AddComponent<engine::Animator>();
  // Events in the order they were fired, written as function@parameter with the parameter cut to a
  // whole number.
  std::vector<std::string> heard;

  // A clip with one key per curve holds the same pose at any time. Each node gets x on a different
  // axis, so a value that reaches the wrong node shows up. Paths start below the figure, hence
  // "Arm/Hand".
  static std::shared_ptr<AnimationClip> Hold(float x) {
    auto clip = std::make_shared<AnimationClip>();
    clip->Position("Arm", 0.f, {x, 0.f, 0.f}).Position("Arm/Hand", 0.f, {0.f, x, 0.f}).Position("Leg", 0.f, {0.f, 0.f, x});
    return clip;
  }

  // Builds a new controller on each call, so a test can alter its copy without touching the one in
  // use.
  std::shared_ptr<AnimatorController> Controller() {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"go", AnimatorParameter::Type::Trigger}};
    engine::AnimatorLayer base{.name = "Base"};
    auto swing = std::make_shared<AnimationClip>();
    // The clip lasts two seconds but its state one, so it plays at double speed: the events at 0,
    // 1 and 2 fall at 0, 0.5 and 1 s of the state.
    swing->length = 2.f;
    swing->Position("Arm", 0.f, {0.f, 0.f, 0.f}).Position("Arm", 2.f, {4.f, 0.f, 0.f});
    swing->Event(0.f, "start").Event(1.f, "middle", 3.f).Event(2.f, "end");
    base.states = {{"Swing", "", 1.f, true}, {"Low", "", 1.f, true}, {"High", "", 0.5f, false}};
    base.states[0].motion = swing;
    base.states[1].motion = Hold(0.f);
    base.states[2].motion = Hold(1.f);
    // Taken as soon as "go" is set, without waiting for an exit time, and blended over half a
    // second.
    base.transitions = {{"Low", "High", {{"go"}}, false, 1.f, false, 0.5f}};
    engine::AnimatorLayer upper{.name = "Upper", .defaultWeight = 0.5f};
    upper.states = {{"Raise"}};
    upper.states[0].motion = Hold(10.f);
    // Naming the arm covers the hand below it too; the leg stays with the base layer.
    upper.mask = {"Arm"};
    c->layers = {base, upper};
    return c;
  }

  void SetUp() override {
    // A pose that none of the clips gives the leg, so a node left alone can be told from one that
    // was posed.
    leg.SetLocalPosition({0.f, -1.f, 0.f});
    animator->SetController(Controller());
    // The listener belongs to the animator, not to the controller, so tests that set another
    // controller still fill heard.
    animator->onAnimationEvent.AddListener([this](const engine::AnimationEvent& e) {
      heard.push_back(e.function + "@" + std::to_string(static_cast<int>(e.floatParameter)));
    });
    // Silences the upper layer, which starts at weight 0.5 and would pull the arm towards 10. This
    // has to follow SetController(), which brings in the layers.
    animator->SetLayerWeight(1, 0.f);
  }
};

// The arm goes from 0 to 4 in one second of the state: 0.25 s gives 1, 0.5 s gives 2, and 1.25 s
// wraps round to 0.25 and gives 1 again.
TEST_F(MotionTest, AStatePosesItsNodesAndLoopsWithTheState) {
  world.Frame(0.25f);  // a quarter of the state: the clip is stretched over the state's second
  EXPECT_NEAR(arm.localPosition().x, 1.f, 1e-4f);
  world.Frame(0.25f);
  EXPECT_NEAR(arm.localPosition().x, 2.f, 1e-4f);
  world.Frame(0.75f);  // wrapped into the second loop
  EXPECT_NEAR(arm.localPosition().x, 1.f, 1e-4f);
  // A node no motion drives keeps its own pose.
  EXPECT_EQ(leg.localPosition(), glm::vec3(0.f, -1.f, 0.f));
}

TEST_F(MotionTest, EventsFireOnceEachTimeTheirTimeIsPassed) {
  world.Frame(0.25f);
  EXPECT_EQ(heard, (std::vector<std::string>{"start@0"}));
  world.Frame(0.25f);  // the middle is reached exactly, and not heard again from there
  world.Frame(0.25f);
  EXPECT_EQ(heard, (std::vector<std::string>{"start@0", "middle@3"}));
  world.Frame(0.25f);  // the loop's end is the next loop's start
  world.Frame(0.25f);
  EXPECT_EQ(heard, (std::vector<std::string>{"start@0", "middle@3", "end@0", "start@0"}));
  heard.clear();
  // The state moves from 1.25 to 8.55 s. The expected order is that of its last second: end and
  // start at 8.0, then middle at 8.5.
  world.Frame(7.3f);  // a long step passes each event of the loop once
  EXPECT_EQ(heard, (std::vector<std::string>{"end@0", "start@0", "middle@3"}));
}

TEST_F(MotionTest, AOneShotFiresItsEventOnceAndAStateWithoutMotionHoldsThePose) {
  auto c = std::make_shared<AnimatorController>();
  engine::AnimatorLayer base{.name = "Base"};
  base.states = {{"Die", "", 1.f, false}, {"Dead", "", 1.f, true}};
  auto clip = std::make_shared<AnimationClip>();
  clip->Position("Leg", 0.f, {0.f, 0.f, 0.f}).Position("Leg", 1.f, {0.f, 0.f, 5.f}).Event(1.f, "fell");
  base.states[0].motion = clip;
  // No conditions, only an exit time of 1: the state is left once it has played through.
  base.transitions = {{"Die", "Dead", {}, true, 1.f}};
  c->layers = {base};
  animator->SetController(c);
  // Three seconds in all, well past the one-second state, so an event sent again after the end
  // would show up as a second entry.
  for (int i = 0; i < 30; ++i) world.Frame(0.1f);
  EXPECT_EQ(heard, (std::vector<std::string>{"fell@0"}));
  EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Dead");
  EXPECT_NEAR(leg.localPosition().z, 5.f, 1e-5f);
}

TEST_F(MotionTest, ATransitionBlendsOverItsDuration) {
  animator->Play("Low");
  world.Frame(0.1f);
  EXPECT_NEAR(arm.localPosition().x, 0.f, 1e-5f);
  animator->SetTrigger("go");
  world.Frame(0.1f);  // the transition is taken: still all the old pose
  EXPECT_TRUE(animator->IsInTransition(0));
  std::vector<float> weights;
  for (int i = 0; i < 6; ++i) {
    world.Frame(0.1f);
    weights.push_back(arm.localPosition().x);
  }
  // Low holds the arm at 0 and High at 1, so the arm's x is the blend weight itself. A frame of
  // 0.1 s is a fifth of the 0.5 s blend, and the sixth value shows that the weight stops at 1.
  const std::vector<float> expected{0.2f, 0.4f, 0.6f, 0.8f, 1.f, 1.f};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(weights[i], expected[i], 1e-4f) << "frame " << i;
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_NEAR(hand.localPosition().y, 1.f, 1e-5f);
}

TEST_F(MotionTest, AMaskedLayerOverridesOnlyItsNodesByItsWeight) {
  animator->Play("Low");
  animator->SetLayerWeight(1, 0.5f);
  world.Frame(0.1f);
  EXPECT_NEAR(arm.localPosition().x, 5.f, 1e-4f);   // halfway from 0 to 10
  EXPECT_NEAR(hand.localPosition().y, 5.f, 1e-4f);  // below the masked node
  EXPECT_NEAR(leg.localPosition().z, 0.f, 1e-5f);   // outside the mask: the base layer's pose
  animator->SetLayerWeight(1, 0.f);
  world.Frame(0.1f);
  EXPECT_NEAR(arm.localPosition().x, 0.f, 1e-5f);
}

TEST_F(MotionTest, MissingNodesAndParametersAreNamedOnceAndSkipped) {
  auto c = Controller();
  // Replaces the motion of the starting state with a clip that drives one node the figure lacks
  // and one it has. The arm must still reach 3.
  c->layers[0].states[0].motion = [] {
    auto clip = std::make_shared<AnimationClip>();
    clip->Position("Tail", 0.f, {1.f, 1.f, 1.f}).Position("Arm", 0.f, {3.f, 0.f, 0.f});
    return clip;
  }();
  // A condition on an unknown parameter must never hold, so the animator is still in Swing at the
  // end.
  c->layers[0].transitions.push_back({"Swing", "Low", {{"nothing"}}});
  animator->SetController(c);
  // The new controller brings its own upper layer at weight 0.5, so it is silenced again.
  animator->SetLayerWeight(1, 0.f);
  // Checked before any frame runs: the parameter is reported when the controller is set, not when
  // the transition is first tried.
  EXPECT_TRUE(world.Logged("missing parameter \"nothing\""));
  world.Frame(0.1f);
  world.Frame(0.1f);
  EXPECT_TRUE(world.Logged("clip node \"Tail\" not found"));
  EXPECT_NEAR(arm.localPosition().x, 3.f, 1e-5f);
  EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Swing");
}

TEST_F(MotionTest, FloatPropertiesReachTheirSetters) {
  auto c = std::make_shared<AnimatorController>();
  engine::AnimatorLayer base{.name = "Base"};
  base.states = {{"Glow", "", 1.f, false}};
  auto clip = std::make_shared<AnimationClip>();
  clip->Float("flash", 0.f, 0.f).Float("flash", 1.f, 2.f);
  base.states[0].motion = clip;
  c->layers = {base};
  std::vector<float> seen;
  animator->OnAnimatedFloat("flash", [&](float v) { seen.push_back(v); });
  animator->SetController(c);
  world.Frame(0.25f);
  world.Frame(0.25f);
  world.Frame(0.5f);
  world.Frame(0.5f);  // unchanged values are not sent again
  // The clip reads 0.5, 1 and 2 after the first three frames. The fourth stays at the end of the
  // one-shot state, so the value is still 2 and no call is made.
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_NEAR(animator->GetAnimatedFloat("flash"), 2.f, 1e-5f);
}

// With nothing showing the frames a culled animator runs its states and events as ever but
// leaves the nodes alone; once shown again it poses them at the next step.
TEST_F(MotionTest, UnseenACulledAnimatorKeepsItsCourseButLeavesTheNodes) {
  engine::Screen::SetShown(false);
  animator->cullingMode = engine::AnimatorCullingMode::CullUpdateTransforms;
  for (int i = 0; i < 5; ++i) world.Frame(0.25f);
  EXPECT_EQ(heard, (std::vector<std::string>{"start@0", "middle@3", "end@0", "start@0"}));
  // On a shown screen the arm would stand at 1 after these 1.25 s; here it keeps the position it
  // was created with.
  EXPECT_EQ(arm.localPosition(), glm::vec3(0.f));
  animator->Play("Low");
  world.Frame(0.1f);
  animator->SetTrigger("go");
  world.Frame(0.1f);
  world.Frame(0.1f);
  // The blend is still under way here, yet the current state already reads as the target.
  EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "High");
  EXPECT_FALSE(animator->GetBool("go"));  // the trigger was consumed
  EXPECT_EQ(hand.localPosition(), glm::vec3(0.f));
  engine::Screen::SetShown(true);
  // Long enough to finish the 0.5 s blend, so the hand reaches the full value of High.
  for (int i = 0; i < 6; ++i) world.Frame(0.1f);
  EXPECT_NEAR(hand.localPosition().y, 1.f, 1e-5f);
}

// Leaves cullingMode at its default, under which the nodes are posed even when nothing is shown.
TEST_F(MotionTest, UnseenAnAnimatorThatAlwaysAnimatesStillPoses) {
  engine::Screen::SetShown(false);
  world.Frame(0.25f);
  EXPECT_NEAR(arm.localPosition().x, 1.f, 1e-4f);
}

TEST_F(MotionTest, UnseenACulledAnimatorStillDrivesFloatProperties) {
  engine::Screen::SetShown(false);
  auto c = std::make_shared<AnimatorController>();
  engine::AnimatorLayer base{.name = "Base"};
  base.states = {{"Glow", "", 1.f, false}};
  auto clip = std::make_shared<AnimationClip>();
  clip->Float("flash", 0.f, 0.f).Float("flash", 1.f, 2.f).Position("Arm", 0.f, {0.f, 0.f, 0.f}).Position("Arm", 1.f, {3.f, 0.f, 0.f});
  base.states[0].motion = clip;
  c->layers = {base};
  // Begins at a value the clip never produces, so a setter that is not called fails the check.
  // After half of the state the float is 1, while the arm, which would be at 1.5 if posed, stays
  // at 0.
  float last = -1.f;
  animator->OnAnimatedFloat("flash", [&](float v) { last = v; });
  animator->cullingMode = engine::AnimatorCullingMode::CullUpdateTransforms;
  animator->SetController(c);
  world.Frame(0.5f);
  EXPECT_NEAR(last, 1.f, 1e-5f);
  EXPECT_EQ(arm.localPosition(), glm::vec3(0.f));
}

}  // namespace
