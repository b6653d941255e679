/*
 * Checks the engine's math helpers and its random source against values that can be worked out by
 * hand. Vector results go through one per-component tolerance helper, while scalar results are
 * compared almost exactly. The random source is global state, so its test reseeds it before
 * relying on a sequence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/math/Math.h"

namespace {

using namespace engine::math;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(MathTest, EulerFollowsTheAxisConventions) {
  const glm::vec3 forward(0, 0, 1);
  ExpectNear(Euler(0, 90, 0) * forward, {1, 0, 0});               // yaw right
  ExpectNear(Euler(30, 0, 0) * forward, {0, -0.5f, 0.8660254f});  // positive pitch looks down
  ExpectNear(Euler(0, 0, 90) * glm::vec3(1, 0, 0), {0, 1, 0});
  // Z first, then X, then Y.
  const glm::quat q = Euler(20, 40, 60);
  const glm::quat manual = Euler(0, 40, 0) * Euler(20, 0, 0) * Euler(0, 0, 60);
  // A quaternion and its negation are the same rotation, so the dot product may be 1 or -1, and
  // abs accepts both.
  EXPECT_NEAR(std::abs(glm::dot(q, manual)), 1.f, 1e-6f);
}

TEST(MathTest, EulerAnglesRoundTrip) {
  // The angles are already in the form ToEuler returns, from 0 up to 360; an input of -10 would
  // come back as 350 and fail.
  for (const glm::vec3 angles :
       {glm::vec3(10, 20, 30), glm::vec3(80, 350, 5), glm::vec3(300, 181, 270), glm::vec3(0, 0, 0)}) {
    ExpectNear(ToEuler(Euler(angles)), angles, 0.01f);
  }
  // Straight down is a gimbal corner: the angles differ but the rotation is the same.
  EXPECT_NEAR(Angle(Euler(ToEuler(Euler(90, 45, 0))), Euler(90, 45, 0)), 0.f, 0.05f);
}

TEST(MathTest, LookRotationPointsForwardWithUpKeptUp) {
  const glm::quat q = LookRotation({1, 0, 1});
  ExpectNear(q * glm::vec3(0, 0, 1), glm::normalize(glm::vec3(1, 0, 1)));
  ExpectNear(q * glm::vec3(0, 1, 0), {0, 1, 0});
  ExpectNear(LookRotation({0, 1, 0}) * glm::vec3(0, 0, 1), {0, 1, 0});  // along up: no NaN
}

TEST(MathTest, ScalarAndVectorHelpers) {
  EXPECT_FLOAT_EQ(Repeat(7.5f, 3.f), 1.5f);
  // Negative input wraps upwards: -1 + 3 = 2, where fmod would give -1.
  EXPECT_FLOAT_EQ(Repeat(-1.f, 3.f), 2.f);
  // The short way from 350 to 10 crosses zero, so the result is +20 and not -340.
  EXPECT_FLOAT_EQ(DeltaAngle(350.f, 10.f), 20.f);
  EXPECT_FLOAT_EQ(Clamp(5.f, 0.f, 1.f), 1.f);
  EXPECT_EQ(Clamp(-3, 0, 4), 0);
  EXPECT_FLOAT_EQ(MoveTowards(0.f, 10.f, 3.f), 3.f);
  EXPECT_FLOAT_EQ(MoveTowards(9.f, 10.f, 3.f), 10.f);
  ExpectNear(MoveTowards(glm::vec3(0), glm::vec3(0, 0, 10), 4.f), {0, 0, 4});
  // Direction and length are blended separately: halfway is 45 degrees, with a length between 1
  // and 2, hence 1.5.
  ExpectNear(Slerp(glm::vec3(1, 0, 0), glm::vec3(0, 0, 2), 0.5f), glm::vec3(0.7071068f, 0, 0.7071068f) * 1.5f);
}

TEST(MathTest, SmoothDampSettlesOnTheTargetWithoutOvershoot) {
  float value = 0.f, velocity = 0.f, highest = 0.f;
  for (int i = 0; i < 300; ++i) {
    // The velocity is carried from call to call by reference; 300 steps of 1/60 s make 5 s, far
    // beyond the 0.3 s smoothing time.
    value = SmoothDamp(value, 10.f, velocity, 0.3f, 1.f / 60.f);
    highest = std::max(highest, value);
  }
  EXPECT_NEAR(value, 10.f, 1e-3f);
  EXPECT_LE(highest, 10.f);
}

TEST(RandomTest, SeededSequenceRepeatsAndRangesHoldTheirEnds) {
  engine::Random::InitState(42);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(engine::Random::Range(0, 1000));
  engine::Random::InitState(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(engine::Random::Range(0, 1000), first[static_cast<size_t>(i)]);

  bool sawMin = false, sawLast = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = engine::Random::Range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6);
    sawMin |= v == 3;
    // The integer range excludes its upper end, so 5 is the last value that can be drawn.
    sawLast |= v == 5;
    const float f = engine::Random::Range(-2.f, 2.f);
    ASSERT_GE(f, -2.f);
    ASSERT_LE(f, 2.f);
  }
  EXPECT_TRUE(sawMin && sawLast);
  EXPECT_EQ(engine::Random::Range(5, 5), 5);  // empty range
}

}  // namespace
