#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

// A launched ball: bursts on the first touch of the ground, the water or a tank, and switches
// on its first child, the blast or gas that does the damage.
class BulletCannon : public engine::Behaviour {
 public:
  bool hasExploded = false;
  const engine::Template* ExplotionCannon = nullptr;  // the burst effect

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
