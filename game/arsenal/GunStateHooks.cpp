/*
 * Animator callbacks that keep a weapon's idle flag and the change-gun button in step with the
 * idle and zoom states. Each callback asks InHand for the weapon and does nothing when it gets
 * null; otherwise Settle writes both values.
 */
#include "game/arsenal/GunStateHooks.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/arsenal/Weapon.h"
#include "game/battle/GM.h"

namespace game {
namespace {

// The weapon of the animator, found once and remembered; null when it is not the gun in hand.
Weapon* InHand(engine::Animator& animator, engine::Ref<Weapon>& weapon, bool& searched) {
  // A failed search is remembered too, so the parents are walked once per state object.
  if (!searched) {
    searched = true;
    weapon = animator.GetComponentInParent<Weapon>();
  }
  Weapon* gun = weapon.get();
  // Compared on each call, because the gun in hand can change while the remembered weapon does
  // not.
  if (!gun || !gun->GameManager || gun->GameManager->currentActiveWeapon.get() != gun) return nullptr;
  return gun;
}

// Dereferences GameManager unchecked, so it must be given a gun that InHand returned.
void Settle(Weapon& gun, bool idle, bool changeAllowed) {
  gun.isIdleAnimation = idle;
  gun.GameManager->SetChangeGunButtonInteractable(changeAllowed);
}

}  // namespace

void GunIdleState::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& /*state*/, int /*layer*/) {
  if (Weapon* gun = InHand(animator, weapon_, searched_)) {
    Settle(*gun, true, true);
    gun->GameManager->ActiveBtnFire();
  }
}

void GunIdleState::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& /*state*/, int /*layer*/) {
  if (Weapon* gun = InHand(animator, weapon_, searched_)) Settle(*gun, false, false);
}

void GunZoomState::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& /*state*/, int /*layer*/) {
  if (Weapon* gun = InHand(animator, weapon_, searched_)) Settle(*gun, false, false);
}

void GunZoomState::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& /*state*/, int /*layer*/) {
  // Leaving the aim counts as idling again, but unlike entering idle it does not call
  // ActiveBtnFire.
  if (Weapon* gun = InHand(animator, weapon_, searched_)) Settle(*gun, true, true);
}

}  // namespace game
