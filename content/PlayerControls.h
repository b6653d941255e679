#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {
class BackpackController;
class GM;
class GunLerpRotation;
class MouseRotator;
class Weapon;
}  // namespace game

namespace engine::ui {
class Button;
}

namespace content {

// The battle's keys on the desktop, beside the on-screen controls: Q (or the wheel, outside the
// scope) changes gun, 1 to 4 move between positions, Escape pauses and resumes, C or Ctrl
// crouches, Z (or the wheel) steps the sniper scope's zoom, 5 to 9 take out the backpack's items
// (the medical kit, the ammunition box, the hand grenade, the gas grenade, the air strike). It
// also keeps the view's zoom sensitivity in step with aiming down the sights, whichever control
// started it.
class PlayerControls : public engine::Behaviour {
 public:
  engine::Ref<game::GM> gm;
  engine::Ref<engine::Transform> eye;
  engine::Ref<game::Weapon> medkit;
  engine::Ref<game::Weapon> ammoBox;
  engine::Ref<game::MouseRotator> view;
  engine::Ref<engine::GameObject> settingsPanel;  // Escape there goes back to the pause panel
  engine::Ref<game::BackpackController> backpack;

  void Start() override;
  void Update() override;
  void LateUpdate() override;  // after the rigs have taken this frame's aiming input

  // Takes the item out at the first position when the profile has one; false otherwise.
  bool TakeOut(game::Weapon& item);
  void BackToGun();
  bool ItemInHand() const;
  // The aiming rig of the weapon in hand, if it has one.
  game::GunLerpRotation* Rig() const;
  void ToggleCrouch();
  // Next zoom level of the sniper scope while it is up; false when there is none.
  bool StepScope();

 private:
  void FollowAiming();
  void Choose(const engine::Ref<engine::ui::Button>& button);
};

}  // namespace content
