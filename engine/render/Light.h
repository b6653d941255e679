#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

// The sun: a directional light shining along its transform's forward axis. The renderer uses
// the first active one it finds.
class Light : public Behaviour {
 public:
  glm::vec3 color{1.f, 0.96f, 0.88f};
  float intensity = 1.f;
  bool shadows = true;  // casts shadows where the quality level draws them
  // Half size of the square around the camera that the shadow map covers, in metres.
  float shadowDistance = 60.f;
};

}  // namespace engine
