#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

// Jitters its node round where it started by a shake amount shared by every instance, which
// dies away by 2 % each frame.
class Screenshake : public engine::Behaviour {
 public:
  static float ShakeAmount;
  glm::vec3 StartingPosition{0.f};

  void Start() override;
  void Update() override;
};

}  // namespace game
