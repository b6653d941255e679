#include "game/arsenal/Screenshake.h"

#include <random>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"

namespace game {
namespace {

// The shake draws from its own sequence: how the view trembles must not change what the
// battle's seeded randomness decides.
glm::vec3 RandomDirection() {
  static std::minstd_rand generator(0x5eedu);
  std::normal_distribution<float> normal;
  for (;;) {
    const glm::vec3 v{normal(generator), normal(generator), normal(generator)};
    const float length = glm::length(v);
    if (length > 1e-4f) return v / length;
  }
}

}  // namespace

float Screenshake::ShakeAmount = 0.f;

// Kept in the parent's space, so that a shaken node still follows its parent about.
void Screenshake::Start() { StartingPosition = transform().localPosition(); }

void Screenshake::Update() {
  ShakeAmount *= 0.98f;
  if (ShakeAmount < 1e-4f) ShakeAmount = 0.f;  // a tenth of a millimetre: still
  const glm::vec3 jitter = ShakeAmount > 0.f ? RandomDirection() * ShakeAmount : glm::vec3(0.f);
  transform().SetLocalPosition(StartingPosition + jitter);
}

}  // namespace game
