#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace game {

// A called air strike: after a delay its bombs go off one by one down the beach, and its box
// collider becomes the damage zone.
class Airstrike_Dily : public engine::Behaviour {
 public:
  float TimerDelay = 3.f;
  std::vector<engine::Ref<engine::GameObject>> BombsVFX;  // inactive until set off

  void Awake() override;

 private:
  engine::Routine Bombing();
};

// Rides along with the strike; it has no behaviour of its own.
class Airstrike_Delay : public engine::Behaviour {};

}  // namespace game
