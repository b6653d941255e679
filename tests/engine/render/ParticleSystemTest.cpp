/*
 * Checks when a particle system emits, how its particles age and what stops them. Each test takes
 * a system from Make, sets its fields, starts it with Play or Emit, and then steps time or
 * inspects the particles directly.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/TestWorld.h"

namespace {

using engine::ParticleSystem;

class ParticleSystemTest : public ::testing::Test {
 protected:
  // The object stays inactive while the fields are set, so playOnAwake has its value before
  // activation can start the system. Zero rate and a 10 s life keep the counts down to what a test
  // itself emits.
  ParticleSystem& Make(bool playOnAwake = false) {
    auto& go = world.Create("fx");
    go.SetActive(false);
    auto* p = go.AddComponent<ParticleSystem>();
    p->playOnAwake = playOnAwake;
    p->rateOverTime = 0.f;
    p->startLifetime = {10.f, 10.f};
    go.SetActive(true);
    return *p;
  }
  engine::testing::TestWorld world;
};

TEST_F(ParticleSystemTest, BurstsGoOffOncePerCycleAndAtTheStart) {
  ParticleSystem& p = Make();
  p.duration = 1.f;
  p.bursts = {{0.f, 5}, {0.5f, 3}};
  p.Play();
  EXPECT_EQ(p.particleCount(), 5);  // the start burst shows on the first frame
  world.Advance(0.4f);
  EXPECT_EQ(p.particleCount(), 5);
  world.Advance(0.2f);
  EXPECT_EQ(p.particleCount(), 8);
  // The total is now 1.1 s, so the burst at 0 has fired again: 8 + 5 = 13. The second burst of
  // this cycle is not due until 1.5 s.
  world.Advance(0.5f);  // into the second cycle
  EXPECT_EQ(p.particleCount(), 13);
}

TEST_F(ParticleSystemTest, LongStepsFireEveryBurstTheyCross) {
  ParticleSystem& p = Make();
  p.duration = 1.f;
  p.bursts = {{0.5f, 2}};
  p.Play();
  // A single step crosses 0.5, 1.5 and 2.5 s but not 3.5 s, so three bursts of 2 make 6.
  p.Simulate(3.2f);
  EXPECT_EQ(p.particleCount(), 6);
}

TEST_F(ParticleSystemTest, RateEmitsOverTimeAndTheCapHolds) {
  ParticleSystem& p = Make();
  p.rateOverTime = 30.f;
  p.duration = 5.f;
  p.Play();
  world.Advance(1.f);
  EXPECT_NEAR(p.particleCount(), 30, 1);
  p.maxParticles = 40;
  // Without the cap 3 s would give about 90 particles, and none has died yet.
  world.Advance(2.f);
  EXPECT_EQ(p.particleCount(), 40);
}

TEST_F(ParticleSystemTest, OneCycleStopsEmittingAndParticlesDieOfAge) {
  ParticleSystem& p = Make();
  p.looping = false;
  p.duration = 0.5f;
  p.rateOverTime = 20.f;
  p.startLifetime = {1.f, 1.f};
  p.Play();
  world.Advance(0.6f);
  EXPECT_FALSE(p.isPlaying());
  EXPECT_TRUE(p.IsAlive());
  // At 1.6 s even a particle born at the end of the cycle, at 0.5 s, has passed its 1 s life.
  world.Advance(1.f);
  EXPECT_EQ(p.particleCount(), 0);
  EXPECT_FALSE(p.IsAlive());
}

TEST_F(ParticleSystemTest, PausedGameFreezesParticles) {
  ParticleSystem& p = Make();
  p.startSpeed = {2.f, 2.f};
  p.Emit(1);
  world.Frame();
  const glm::vec3 before = p.particles().front().position;
  engine::Time::SetTimeScale(0.f);
  world.Advance(1.f);
  EXPECT_EQ(p.particles().front().position, before);
  // The time scale is set through a static call, so it is put back for the tests that follow.
  engine::Time::SetTimeScale(1.f);
}

TEST_F(ParticleSystemTest, ParticlesLeaveAlongForwardWithinTheConeAndAgeTheirLook) {
  ParticleSystem& p = Make();
  p.transform().SetEulerAngles({-90.f, 0.f, 0.f});  // forward is up
  p.coneAngle = 10.f;
  p.startSpeed = {1.f, 1.f};
  p.startSize = {2.f, 2.f};
  p.endSizeScale = 3.f;
  p.startColor = {1.f, 0.f, 0.f, 1.f};
  p.endColor = {0.f, 0.f, 1.f, 0.f};
  p.Emit(50);
  // At speed 1 the upward velocity is the cosine of the angle from the axis, and cos 10° is about
  // 0.985.
  for (const auto& particle : p.particles()) EXPECT_GT(particle.velocity.y, 0.98f);
  engine::Particle half = p.particles().front();
  half.age = 5.f;  // half of the 10 s life
  // The size scale runs from 1 to 3, so it is 2 at half life: 2 * 2 = 4.
  EXPECT_FLOAT_EQ(p.SizeOf(half), 4.f);
  EXPECT_EQ(p.ColorOf(half), glm::vec4(0.5f, 0.f, 0.5f, 0.5f));
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsAndStopCanClear) {
  ParticleSystem& p = Make(true);
  EXPECT_TRUE(p.isPlaying());
  p.Emit(3);
  p.Stop();
  EXPECT_EQ(p.particleCount(), 3);
  p.Stop(true);
  EXPECT_EQ(p.particleCount(), 0);
}

}  // namespace
