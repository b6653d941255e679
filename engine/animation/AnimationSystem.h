#pragma once

#include <vector>

#include "engine/core/RefList.h"
#include "engine/core/Subsystem.h"

namespace engine {

class Animator;

// Steps every enabled animator once per frame, in the order they were enabled.
class AnimationSystem : public Subsystem {
 public:
  void Register(Animator& animator);
  void Unregister(Animator& animator);
  void AnimationStep(float deltaTime) override;

 private:
  RefList<Animator> animators_;
  std::vector<Ref<Animator>> stepping_;
};

}  // namespace engine
