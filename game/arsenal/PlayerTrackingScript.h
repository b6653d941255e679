#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class Enemy;

// Turns its node, about the vertical only, toward the nearest soldier within reach.
class PlayerTrackingScript : public engine::Behaviour {
 public:
  float rotationSpeed = 5.f;
  float maxDistance = 10.f;
  float searchInterval = 0.25f;  // seconds between two looks while no one is in reach
  engine::Ref<Enemy> targetEnemy;

  void Start() override;
  void Update() override;

  void FindNearestEnemy();
  void RotateTowardsEnemy();

 private:
  float searchTimer_ = 0.f;
};

}  // namespace game
