#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/animation/StateMachineBehaviour.h"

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
  // The easing goal follows the poses (reload, crouch, aim, sway) every frame; off, it keeps
  // whatever DetermineTargetPosition last set.
  bool followPoses = true;

  static constexpr float SCOPE_DELAY = 0.3f;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

  void Go_to_zoom_mode();
  void Out_of_zoom_mode();
  void ManagerSniper();
  void Shakegun() {}
  void SwitchToLayer(int /*layerIndex*/) {}
  void ToggleSitDown() { Sitdowned = !Sitdowned; }
  void ResetState();
  void DetermineTargetPosition();

 private:
  void Capture();
  bool Reloading() const;
  bool IsSniper() const;
  engine::Routine ScopeCycle();
  engine::Routine ApplyLayer();
};

// An animator-state hook on the gun's draw: resets the aiming rig found among the parents of
// the animator's object.
class startgun : public engine::StateMachineBehaviour {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

 private:
  engine::Ref<GunLerpRotation> rig_;
  bool searched_ = false;
};

}  // namespace game
