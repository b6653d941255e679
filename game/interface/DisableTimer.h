#pragma once

#include "engine/core/Component.h"

namespace game {

// Switches its own object off TimerDisable seconds of game time after each activation. A
// callback of an earlier activation still fires after the object was switched off and on.
class DisableTimer : public engine::Behaviour {
 public:
  float TimerDisable = 2.f;

  void OnEnable() override;
};

}  // namespace game
