#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

// Tracks the enemy under the crosshair and works out the look angles toward where it will be;
// a target is held for a moment after the crosshair leaves it.
class AimAssist : public engine::Behaviour {
 public:
  int enemyLayer = 0;  // layer mask
  float aimAssistRange = 10.f;
  float aimAssistStrength = 5.f;
  float aimAssistStickiness = 0.5f;  // seconds a target is held without hits
  engine::Ref<engine::Camera> aimCamera;
  glm::vec3 aimOffset{0.f, 0.892f, 0.f};
  engine::Ref<engine::Transform> currentTarget;
  glm::vec3 aimTargetCenter{0.f};
  glm::vec3 desiredAngles{0.f};  // (pitch, yaw, 0), degrees, positive pitch looks down
  bool isTargetLocked = false;
  float aimAssistTimer = 0.f;
  glm::vec3 lastTargetPosition{0.f};
  glm::vec3 targetVelocity{0.f};

  void Start() override;
  void Update() override;

  // Degrees in (-180, 180].
  static float NormalizeAngle(float angle);

 private:
  void Drop();
};

}  // namespace game
