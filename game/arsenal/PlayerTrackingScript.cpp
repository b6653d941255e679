#include "game/arsenal/PlayerTrackingScript.h"

#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/platform/Screen.h"
#include "game/enemies/Enemy.h"

namespace game {

void PlayerTrackingScript::Start() { FindNearestEnemy(); }

void PlayerTrackingScript::FindNearestEnemy() {
  targetEnemy = nullptr;
  float best = std::numeric_limits<float>::max();
  const glm::vec3 own = transform().position();
  for (Enemy* soldier : FindObjectsOfType<Enemy>()) {
    const float distance = glm::distance(own, soldier->transform().position());
    if (distance < best) {  // strictly nearer: the first of equals stays
      best = distance;
      targetEnemy = soldier;
    }
  }
}

void PlayerTrackingScript::Update() {
  // Only the eye follows the figure's turn.
  if (!engine::Screen::shown()) return;
  if (!targetEnemy || glm::distance(transform().position(), targetEnemy->transform().position()) > maxDistance) {
    // With no one in reach the field is looked over a few times a second, not every frame.
    searchTimer_ -= engine::Time::deltaTime();
    if (searchTimer_ > 0.f) return;
    searchTimer_ = searchInterval;
    FindNearestEnemy();
    return;
  }
  RotateTowardsEnemy();
}

void PlayerTrackingScript::RotateTowardsEnemy() {
  if (!targetEnemy) return;
  glm::vec3 direction = targetEnemy->transform().position() - transform().position();
  // Dropping the height difference keeps the goal level; a target straight above or below leaves
  // no direction and is skipped.
  direction.y = 0.f;
  if (glm::length(direction) < 1e-5f) return;
  glm::quat current = transform().rotation();
  // Only the turn about Y is kept. A half turn about X has w and y both 0, which cannot be
  // normalized, so identity replaces it.
  current.x = 0.f;
  current.z = 0.f;
  if (glm::length(current) < 1e-6f) current = glm::quat(1.f, 0.f, 0.f, 0.f);
  current = glm::normalize(current);
  const glm::quat goal = engine::math::LookRotation(glm::normalize(direction));
  transform().SetRotation(engine::math::Slerp(current, goal, engine::Time::deltaTime() * rotationSpeed));
}

}  // namespace game
