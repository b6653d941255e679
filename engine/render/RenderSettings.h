#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Subsystem.h"

namespace engine {

// The look of the world around the objects: ambient light, distance fog and the sky. One set
// per scene; a scene load puts the defaults back before the next builder runs.
class RenderSettings : public Subsystem {
 public:
  // Hemisphere ambient: light from the sky above and bounced from the ground below.
  glm::vec3 ambientSky{0.46f, 0.52f, 0.62f};
  glm::vec3 ambientGround{0.30f, 0.27f, 0.22f};
  float ambientIntensity = 1.f;

  bool fog = true;
  glm::vec3 fogColor{0.72f, 0.78f, 0.84f};
  float fogStart = 40.f;  // linear fog, metres from the camera
  float fogEnd = 260.f;

  // Sky gradient from the zenith through the horizon to below it, with a glow around the sun.
  glm::vec3 skyTop{0.24f, 0.44f, 0.74f};
  glm::vec3 skyHorizon{0.74f, 0.80f, 0.86f};
  glm::vec3 skyBottom{0.42f, 0.44f, 0.46f};

  static RenderSettings& Current();

  void OnSceneUnloaded() override { *this = RenderSettings(); }
};

}  // namespace engine
