#include "game/arsenal/Screenshake.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace game {

float Screenshake::ShakeAmount = 0.f;

// Kept in the parent's space, so that a shaken node still follows its parent about.
void Screenshake::Start() { StartingPosition = transform().localPosition(); }

void Screenshake::Update() {
  ShakeAmount *= 0.98f;
  // At rest no direction is drawn: a still view leaves the game's random sequence alone.
  const glm::vec3 jitter = ShakeAmount > 0.f ? engine::Random::OnUnitSphere() * ShakeAmount : glm::vec3(0.f);
  transform().SetLocalPosition(StartingPosition + jitter);
}

}  // namespace game
