#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"

namespace engine {

void AnimationSystem::Register(Animator& animator) {
  std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.emplace_back(&animator);
}

void AnimationSystem::Unregister(Animator& animator) {
  std::erase_if(animators_, [&](const Ref<Animator>& a) { return !a || a.get() == &animator; });
}

void AnimationSystem::AnimationStep(float deltaTime) {
  const std::vector<Ref<Animator>> list = animators_;
  for (const Ref<Animator>& a : list) {
    if (a && a->isActiveAndEnabled()) a->Advance(deltaTime);
  }
}

}  // namespace engine
