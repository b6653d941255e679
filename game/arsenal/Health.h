#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

// Health of a scene object that is not a combatant (a crate, a fuel drum): lowered by direct
// hits, and when it runs out the object bursts and leaves its wreck behind.
class Health : public engine::Behaviour {
 public:
  float startingHealth = 100.f;
  float maxHealth = 100.f;
  float currentHealth = 100.f;
  const engine::Template* replaceWhenDead = nullptr;  // the wreck left in its place
  const engine::Template* deathExplosion = nullptr;
  bool isDead = false;

  // Negative amounts lower health; health stays within 0 and the maximum.
  void ChangeHealth(float amount);

  void Awake() override;

 private:
  void Die();
};

}  // namespace game
