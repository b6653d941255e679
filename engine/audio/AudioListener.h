#pragma once

#include "engine/core/Component.h"

namespace engine {

// The ears of the scene, usually on the main camera. The first enabled listener is used.
class AudioListener : public Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
