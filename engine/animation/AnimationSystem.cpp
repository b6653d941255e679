/*
 * Steps the animators through a copied list, so that hooks or listeners may register or unregister
 * animators meanwhile; each is checked again before its turn.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"

namespace engine {

void AnimationSystem::Register(Animator& animator) { animators_.Add(animator); }
void AnimationSystem::Unregister(Animator& animator) { animators_.Remove(animator); }

void AnimationSystem::AnimationStep(float deltaTime) {
  const std::vector<Ref<Animator>> list = animators_.refs();
  for (const Ref<Animator>& a : list) {
    if (a && a->isActiveAndEnabled()) a->Advance(deltaTime);
  }
}

}  // namespace engine
