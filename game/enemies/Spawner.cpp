#include "game/enemies/Spawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"

namespace game {

void Spawner::OnEnable() {
  if (enabledOnce_) return;
  enabledOnce_ = true;
  if (spawnOnStart) Spawn();
}

void Spawner::Update() {
  spawnTimer += engine::Time::deltaTime();
  if (spawnTimer >= spawnFrequency) {
    spawnTimer = 0.f;
    Spawn();
  }
  // Per frame, not per second: the pattern is tied to the frame.
  transform().Translate({0.f, 0.f, moveAmount}, true);
  transform().Rotate({0.f, turnAmount, 0.f}, true);
}

void Spawner::Spawn() {
  if (!templateToSpawn) return;
  Instantiate(*templateToSpawn, transform().position(), engine::math::Identity());
}

}  // namespace game
