#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

// Raises the item hand into view when it is shown and lowers it when the gun comes back.
class GrenadeBringUp : public engine::Behaviour {
 public:
  glm::vec3 localUpOffset{0.f};
  glm::vec3 localDownOffset{0.f};
  float moveSpeed = 5.f;
  glm::vec3 targetLocalPos{0.f};
  bool isMoving = false;

  void BringUpGrenade();
  void PutDownGrenade();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

}  // namespace game
