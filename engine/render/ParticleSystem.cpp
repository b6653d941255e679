/*
 * Emits, moves and retires particles on the CPU. Update feeds frame time to Simulate, which first
 * ages the living particles and then walks the emission cycle, firing bursts and the steady rate
 * through Emit. Play resets the cycle, while Stop only ends emission, so living particles finish
 * their flight unless cleared.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {

namespace {

// The two ends may be given in either order.
float Between(glm::vec2 range) { return Random::Range(std::min(range.x, range.y), std::max(range.x, range.y)); }

// A direction inside a cone around +Z, uniform over the cap of the unit sphere.
glm::vec3 InsideCone(float degrees) {
  const float cosMax = std::cos(math::Clamp(degrees, 0.f, 180.f) * math::kDeg2Rad);
  // Equal steps of cosine cover equal areas of the sphere, while a uniform angle would crowd the
  // axis. For 60 degrees, a draw of 0.5 gives cosine 0.75, about 41 degrees.
  const float cosTheta = math::LerpUnclamped(1.f, cosMax, Random::Value());
  const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
  const float phi = Random::Range(0.f, 2.f * math::kPi);
  return {sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
}

}  // namespace

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  cycleTime_ = 0.f;
  emitDebt_ = 0.f;
  nextBurst_ = 0;
  // nextBurst_ only moves forward, so the bursts must be in time order or an early one would wait
  // behind a later one.
  std::sort(bursts.begin(), bursts.end(), [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
  // Bursts at the very start go off at once, so a freshly made explosion shows on its first frame.
  Simulate(0.f);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  // At maxParticles the rest of the request is dropped, not postponed.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  const Transform& t = transform();
  Particle p;
  p.position = t.position() + (shapeRadius > 0.f ? Random::InsideUnitSphere() * shapeRadius : glm::vec3(0.f));
  p.velocity = t.rotation() * InsideCone(coneAngle) * Between(startSpeed);
  // The minimum keeps a lifetime above zero, so age can be divided by it.
  p.lifetime = std::max(Between(startLifetime), 1e-3f);
  p.startSize = Between(startSize);
  p.spin = Between(startSpin);
  p.rotation = Random::Range(0.f, 360.f);
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  dt = std::max(dt, 0.f);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    // The factor stops at 0: drag 2 over 0.6 s would give -0.2 and reverse the motion.
    if (drag > 0.f) p.velocity *= std::max(0.f, 1.f - drag * dt);
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  // Removing expired particles before emitting frees their room under maxParticles.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!playing_) return;
  const float cycle = std::max(duration, 1e-3f);
  float remaining = dt;
  // Walk the cycle in pieces so that a long step still fires every burst and wraps loops.
  for (int guard = 0; guard < 1000; ++guard) {
    // With duration 1, cycle time 0.9 and a step of 0.3, the first piece takes 0.1 to the end and
    // a looping system spends 0.2 in the next cycle.
    const bool reachesEnd = remaining >= cycle - cycleTime_;
    const float step = reachesEnd ? cycle - cycleTime_ : remaining;
    const float end = reachesEnd ? cycle : cycleTime_ + step;
    for (; nextBurst_ < bursts.size() && bursts[nextBurst_].time <= end; ++nextBurst_) {
      Emit(bursts[nextBurst_].count);
    }
    // The fraction is carried over: a rate of 10 over 0.25 s emits 2 and keeps 0.5, so low rates
    // still emit at short steps.
    emitDebt_ += rateOverTime * step;
    const int whole = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(whole);
    Emit(whole);
    cycleTime_ = end;
    remaining -= step;
    if (reachesEnd) {
      if (!looping) {
        playing_ = false;
        return;
      }
      cycleTime_ = 0.f;
      nextBurst_ = 0;
    }
    if (remaining <= 0.f) return;
  }
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
  return glm::mix(startColor, endColor, math::Clamp01(p.normalizedAge()));
}

float ParticleSystem::SizeOf(const Particle& p) const {
  return p.startSize * math::LerpUnclamped(1.f, endSizeScale, math::Clamp01(p.normalizedAge()));
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

}  // namespace engine
