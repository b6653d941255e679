#pragma once

#include "engine/core/Component.h"

namespace engine {
struct Template;
}

namespace game {

// Spawns copies of a template at its own place every spawnFrequency seconds while it moves
// and turns a fixed step each frame.
class Spawner : public engine::Behaviour {
 public:
  const engine::Template* templateToSpawn = nullptr;  // templates outlive every battle
  float spawnFrequency = 6.f;
  bool spawnOnStart = false;
  float moveAmount = 5.f;
  float turnAmount = 5.f;
  float spawnTimer = 0.f;

  void OnEnable() override;
  void Update() override;
  void Spawn();

 private:
  bool enabledOnce_ = false;
};

}  // namespace game
