/*
 * Casts a ray from the camera through the middle of the screen each frame and turns a hit on the
 * enemy mask into look angles toward the target's predicted position. Each hit refills a
 * countdown; while it runs, a miss keeps the target and the last angles, and once it is spent a
 * miss drops the target. The results stay in the public fields for other code to apply.
 */
#include "game/arsenal/AimAssist.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

namespace game {

// fmod leaves a value between -360 and 360, so one correction is enough: 630 becomes 270, then
// -90.
float AimAssist::NormalizeAngle(float angle) {
  angle = std::fmod(angle, 360.f);
  if (angle > 180.f) angle -= 360.f;
  if (angle < -180.f) angle += 360.f;
  return angle;
}

void AimAssist::Start() {
  if (aimCamera) return;
  aimCamera = engine::Camera::main();
  engine::Log::Warning("AimAssist: no aim camera set, the main camera is used");
}

void AimAssist::Drop() {
  currentTarget = nullptr;
  isTargetLocked = false;
}

void AimAssist::Update() {
  if (!aimCamera) {
    engine::Log::Error("Aim Camera is not assigned!");
    return;
  }
  const float dt = engine::Time::deltaTime();
  const glm::vec2 centre(static_cast<float>(engine::Screen::width() / 2),
                         static_cast<float>(engine::Screen::height() / 2));
  const engine::Ray ray = aimCamera->ScreenPointToRay(centre);
  const glm::vec3 eye = aimCamera->transform().position();

  // Runs before the ray test, which overwrites lastTargetPosition and would leave no difference to
  // measure.
  if (currentTarget && aimAssistTimer > 0.f) {
    if (glm::distance(eye, aimTargetCenter) > aimAssistRange) {
      Drop();
    } else {
      isTargetLocked = true;
      const glm::vec3 position = currentTarget->position();
      // A zero frame time keeps the previous velocity instead of dividing by zero.
      if (dt > 0.f) targetVelocity = (position - lastTargetPosition) / dt;
      lastTargetPosition = position;
    }
  }

  engine::RaycastHit hit;
  if (engine::Physics::Raycast(ray.origin, ray.direction, hit, aimAssistRange, enemyLayer) && hit.transform()) {
    currentTarget = hit.transform();
    const glm::vec3 position = currentTarget->position();
    aimTargetCenter = position + aimOffset;
    lastTargetPosition = position;
    aimAssistTimer = aimAssistStickiness;
    isTargetLocked = true;
    // Leads by two frames of travel: 5 units per second at 0.02 s gives 0.2 units.
    const glm::vec3 predicted = aimTargetCenter + targetVelocity * 2.f * dt;
    const glm::vec3 look = predicted - eye;
    if (glm::length(look) > 1e-5f) {
      const glm::vec3 angles = engine::math::ToEuler(engine::math::LookRotation(glm::normalize(look)));
      desiredAngles = {NormalizeAngle(angles.x), NormalizeAngle(angles.y), 0.f};
    }
  } else if (aimAssistTimer <= 0.f) {
    Drop();
  }
  if (aimAssistTimer > 0.f) aimAssistTimer -= dt;
}

}  // namespace game
