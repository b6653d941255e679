#pragma once

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Ref.h"

namespace game {

class Weapon;

// Animator-state hooks of the gun in hand. The change-gun button may be pressed only while the
// gun idles: entering idle enables it (and marks the weapon idle, and shows the fire button),
// leaving idle disables it. Aiming down the sights disables it, and leaving the aim enables it
// again. A gun that is not the one in hand leaves the buttons alone.
class GunIdleState : public engine::StateMachineBehaviour {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

 private:
  engine::Ref<Weapon> weapon_;
  bool searched_ = false;
};

class GunZoomState : public engine::StateMachineBehaviour {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

 private:
  engine::Ref<Weapon> weapon_;
  bool searched_ = false;
};

}  // namespace game
