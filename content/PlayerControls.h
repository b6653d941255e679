#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {
class BackpackController;
class GM;
class Weapon;
}  // namespace game

namespace engine::ui {
class Button;
}

namespace content {

// The battle's keys on the desktop, beside the on-screen controls: Q changes gun, 1 to 4 move
// between positions, Escape pauses and resumes, 5 to 9 take out the backpack's items. It also
// turns the eye with the mouse axes.
class PlayerControls : public engine::Behaviour {
 public:
  engine::Ref<game::GM> gm;
  engine::Ref<engine::Transform> eye;
  engine::Ref<game::Weapon> medkit;
  engine::Ref<game::Weapon> ammoBox;
  // With a backpack, 5 to 9 choose its items: the medical kit, the ammunition box, the hand
  // grenade, the gas grenade and the air strike.
  engine::Ref<game::BackpackController> backpack;
  // Temporary mouse look, until the aiming rig with its sensitivity and aim assist arrives:
  // degrees per unit of the mouse axes, and the limits of the turn from the rest pose.
  float degreesPerUnit = 1.2f;
  float maxYaw = 80.f;
  float minPitch = -30.f;
  float maxPitch = 25.f;
  float yaw = 0.f;
  float pitch = 2.f;  // positive looks down

  void Start() override;
  void Update() override;

  // Takes the item out at the first position when the profile has one; false otherwise.
  bool TakeOut(game::Weapon& item);
  void BackToGun();
  bool ItemInHand() const;

 private:
  void Look();
  void Choose(const engine::Ref<engine::ui::Button>& button);
};

}  // namespace content
