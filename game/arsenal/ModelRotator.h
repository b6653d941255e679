#pragma once

#include "engine/core/Component.h"

namespace game {

// Turns a display model about the world's up axis while the player drags across it.
class ModelRotator : public engine::Behaviour {
 public:
  float rotationSpeed = 100.f;

  void Update() override;
};

}  // namespace game
