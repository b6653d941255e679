#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

// Camera shake: smooth noise on position (metres) and rotation (degrees) at the given
// amplitudes and frequency, scaled by the two gains.
struct CameraNoise {
  float amplitudeGain = 1.f;
  float frequencyGain = 1.f;
  glm::vec3 positionAmplitude{0.1f, 0.1f, 0.1f};
  glm::vec3 rotationAmplitude{2.f, 2.f, 2.f};
  float frequency = 2.f;  // cycles per second at gain 1
};

// A place the main camera can look from: its own transform and field of view. The enabled
// one of highest priority is live (the first made, on a tie); the camera rig moves the main
// camera to it.
class VirtualCamera : public Behaviour {
 public:
  int priority = 10;
  float fieldOfView = 60.f;
  std::optional<CameraNoise> noise;

  bool IsLive() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
