#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace game {

class GrenadeBringUp;

// The arm's swing of a throw: back by the throw angle, then forward to the raised pose.
class HandThrowRotation : public engine::Behaviour {
 public:
  float throwAngleX = -45.f;
  float throwBackOffsetZ = -0.1f;
  float rotateSpeed = 8.f;
  float returnSpeed = 12.f;
  glm::quat originalRot{1.f, 0.f, 0.f, 0.f};
  glm::vec3 originalPos{0.f};
  engine::RoutineHandle throwRoutine;
  engine::Ref<game::GrenadeBringUp> GrenadeBringUp;

  void PlayThrowMotion();

  void Awake() override;

 private:
  engine::Routine ThrowSwing();
};

// The keyboard's throw: the hand pushes forward and up while Space is held.
class HandThrowMotion : public engine::Behaviour {
 public:
  float forwardDistance = 0.3f;
  float upDistance = 0.15f;
  float speed = 8.f;
  float returnSpeed = 12.f;
  glm::vec3 originalPos{0.f};
  engine::RoutineHandle throwRoutine;

  void PlayThrowMotion();

  void Awake() override;
  void Update() override;

 private:
  engine::Routine ThrowMotion();
};

}  // namespace game
