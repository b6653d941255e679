#pragma once

#include "engine/core/Component.h"

namespace game {

// Gives the view its yaw limits for one firing position each time the position is taken.
class SetAngleRotaion : public engine::Behaviour {
 public:
  float MinY = -45.f;
  float MaxY = 45.f;

  void OnEnable() override;
};

}  // namespace game
