/*
 * Keeps currentHealth between 0 and maxHealth and, once a change brings it to 0, replaces the
 * object with its explosion and wreck; isDead makes later changes return early, so this happens
 * once.
 */
#include "game/arsenal/Health.h"

#include <algorithm>

namespace game {

void Health::Awake() { currentHealth = std::clamp(startingHealth, 0.f, maxHealth); }

void Health::ChangeHealth(float amount) {
  if (isDead) return;
  currentHealth = std::clamp(currentHealth + amount, 0.f, maxHealth);
  if (currentHealth <= 0.f) Die();
}

void Health::Die() {
  isDead = true;
  const glm::vec3 at = transform().position();
  const glm::quat facing = transform().rotation();
  if (deathExplosion) Destroy(Instantiate(*deathExplosion, at, facing), 5.f);
  if (replaceWhenDead) Instantiate(*replaceWhenDead, at, facing);
  Destroy(gameObject());
}

}  // namespace game
