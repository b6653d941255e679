#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace game {

class Weapon;

// The aiming rig beside a weapon: aiming down the sights, crouching, the scope cycle, easing
// of the weapon's pose and its layer in the hands' animator. Enemies read Sitdowned to aim at
// the wall in front of a crouched player.
class GunLerpRotation : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Transform> AdsPoint;
  engine::Ref<engine::Transform> SitDownPoint;
  engine::Ref<engine::Transform> reloadPoint;
  float amount = 0.02f;
  float maxamount = 0.06f;
  float Smothsamount = 6.f;
  float SmoothAds = 10.f;
  float SmoothReload = 8.f;
  engine::Ref<engine::GameObject> CameraAds;
  engine::Ref<engine::GameObject> CameraAds_shake;
  engine::Ref<engine::GameObject> CameraShake;
  engine::Ref<engine::GameObject> CameraADSSniper;
  engine::Ref<Weapon> weaponScript;
  glm::vec3 initialPosition{0.f};
  glm::vec3 targetPosition{0.f};
  float initialAccuracy = 0.f;
  bool ISads = false;
  bool Sitdowned = false;
  int animatorLayerIndex = 1;
};

}  // namespace game
