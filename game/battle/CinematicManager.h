#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// A timed opening scene on its own: while it plays, the scene's start objects are off.
class CinematicManager : public engine::Behaviour {
 public:
  bool AnimationCinematic = false;
  engine::Ref<engine::GameObject> CinematicObject;
  float Time_Cinematic = 0.f;
  std::vector<engine::Ref<engine::GameObject>> ObjectStartGame;

  void OnEnable() override;

 private:
  bool played_ = false;
};

}  // namespace game
