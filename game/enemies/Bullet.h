#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/enemies/ShooterType.h"

namespace game {

class GM;

// An enemy shot: flies straight to its point, hitting nothing on the way, and on arrival hurts
// a stronghold by the rule of whoever fired it, then goes back to its pool.
class Bullet : public engine::Behaviour {
 public:
  float speed = 100.f;
  glm::vec3 targetPosition{0.f};
  int damage = 0;
  bool isActive = false;
  engine::Ref<GM> gamemanager;
  ShooterType shooterType = ShooterType::Unknown;

  // Radius within which the bullet counts as arrived.
  static constexpr float ARRIVAL_DISTANCE = 0.1f;

  void SetTarget(glm::vec3 target, int damageValue, ShooterType typeOfShooter);
  void ApplyDamage();

  void OnEnable() override;
  void Update() override;
};

}  // namespace game
