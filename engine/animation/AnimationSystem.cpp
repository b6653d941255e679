#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"

namespace engine {

void AnimationSystem::Register(Animator& animator) { animators_.Add(animator); }
void AnimationSystem::Unregister(Animator& animator) { animators_.Remove(animator); }

void AnimationSystem::AnimationStep(float deltaTime) {
  // Over a copy, since a state's hooks may add or remove animators; the copy's room is kept.
  stepping_.assign(animators_.refs().begin(), animators_.refs().end());
  for (const Ref<Animator>& a : stepping_) {
    if (a && a->onEnabled()) a->Advance(deltaTime);
  }
  stepping_.clear();
}

}  // namespace engine
