/*
 * Eases a weapon's local position toward a goal picked from its state, and switches aiming on and
 * off. Aiming changes the weapon's accuracy and crosshair, the animator's zoom flag and the aiming
 * cameras together, so Go_to_zoom_mode and Out_of_zoom_mode have to mirror each other. Leaving the
 * aim restores the accuracy that Capture recorded, which is why Capture runs before aiming begins.
 * The rig also picks the animator layer for this weapon when it is enabled, and an animator-state
 * hook at the end resets it.
 */
#include "game/arsenal/GunLerpRotation.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Timer.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "game/arsenal/Weapon.h"

namespace game {

void GunLerpRotation::Awake() {
  if (!anim) anim = GetComponentInParent<engine::Animator>();
  if (!anim) engine::Log::Error("GunLerpRotation on '{}': no animator on the object or its parents", gameObject().name);
  if (!weaponScript) weaponScript = GetComponent<Weapon>();
  Capture();
}

void GunLerpRotation::Start() { Capture(); }

// The rest pose and the accuracy outside aiming, taken at creation and again before the first
// frame, when the weapon has loaded its statistics.
void GunLerpRotation::Capture() {
  initialPosition = transform().localPosition();
  // The weapon is read only if one was found; without it the rest pose is still recorded and the
  // easing works.
  if (weaponScript) {
    initialAccuracy = weaponScript->accuracy;
  } else {
    engine::Log::Error("GunLerpRotation on '{}': no weapon on the object", gameObject().name);
  }
}

void GunLerpRotation::OnEnable() {
  // Tries only this object, as a second chance when the reference is still unset.
  if (!anim) anim = GetComponent<engine::Animator>();
  if (anim) StartRoutine(ApplyLayer());
}

engine::Routine GunLerpRotation::ApplyLayer() {
  co_await engine::NextFrame();
  if (!anim) co_return;
  const int count = anim->layerCount();
  // Layer 0 is left alone. Clearing the others first leaves the chosen layer as the only one above
  // it with weight.
  for (int layer = count - 1; layer >= 1; --layer) anim->SetLayerWeight(layer, 0.f);
  // An index past the end leaves all the upper layers at zero and logs a warning.
  if (animatorLayerIndex < count) {
    anim->SetLayerWeight(animatorLayerIndex, 1.f);
  } else {
    engine::Log::Warning("GunLerpRotation on '{}': animator layer {} does not exist ({} layers)", gameObject().name,
                         animatorLayerIndex, count);
  }
}

bool GunLerpRotation::Reloading() const { return weaponScript && weaponScript->isReloadin; }

bool GunLerpRotation::IsSniper() const { return weaponScript && weaponScript->Features == FeaturesWeapon::Sniper; }

void GunLerpRotation::Update() {
  if (engine::Input::GetButtonDown("Fire2")) Go_to_zoom_mode();
  if (engine::Input::GetButtonUp("Fire2")) Out_of_zoom_mode();
  // A scope cannot stay up through the bolt and the new clip.
  if (ISads && IsSniper() && Reloading()) Out_of_zoom_mode();

  if (followPoses) DetermineTargetPosition();
  // Reloading outranks aiming here, matching the order in which DetermineTargetPosition picks the
  // pose.
  const float rate = Reloading() ? SmoothReload : (ISads ? SmoothAds : Smothsamount);
  const glm::vec3 local = transform().localPosition();
  // Moves a share of the remaining distance: at rate 10 a 0.05 second frame covers half of it. The
  // clamp stops a long frame from overshooting, as 0.2 seconds would otherwise give a factor of 2.
  transform().SetLocalPosition(local + (targetPosition - local) *
                                           engine::math::Clamp01(rate * engine::Time::deltaTime()));
}

void GunLerpRotation::DetermineTargetPosition() {
  // The first state with a point assigned wins: reload, crouch, aim, then sway. A state whose
  // point is unset falls through to the next.
  if (Reloading() && reloadPoint) {
    targetPosition = reloadPoint->localPosition();
  } else if (Sitdowned && SitDownPoint) {
    targetPosition = SitDownPoint->localPosition();
  } else if (ISads && AdsPoint) {
    targetPosition = AdsPoint->localPosition();
  } else {
    // Sway runs against the pointer and is capped: an axis value of 5 times 0.02 gives -0.1, which
    // is held at -0.06.
    const float sx = std::clamp(-engine::Input::GetAxis("Mouse X") * amount, -maxamount, maxamount);
    const float sy = std::clamp(-engine::Input::GetAxis("Mouse Y") * amount, -maxamount, maxamount);
    targetPosition = {initialPosition.x + sx, initialPosition.y + sy, initialPosition.z};
  }
}

void GunLerpRotation::Go_to_zoom_mode() {
  // Refusing here also stops the last step of a scope cycle from raising the aim during a reload.
  if (Reloading()) return;
  ISads = true;
  if (weaponScript) {
    weaponScript->showCrosshair = false;
    // Full accuracy while aiming; Out_of_zoom_mode puts initialAccuracy back.
    weaponScript->accuracy = 100.f;
  }
  if (anim) anim->SetBool("zoom", true);
  if (CameraAds) CameraAds->SetActive(true);
  if (IsSniper() && CameraADSSniper) {
    // The scope view waits SCOPE_DELAY seconds after the aim starts, and the callback checks the
    // aim again before showing it.
    engine::Timer::After(*this, SCOPE_DELAY, [this] {
      // The player may have let go within the delay.
      if (ISads && CameraADSSniper) CameraADSSniper->SetActive(true);
    });
  }
}

void GunLerpRotation::Out_of_zoom_mode() {
  ISads = false;
  if (weaponScript) {
    const FeaturesWeapon kind = weaponScript->Features;
    // Cannons and snipers get no crosshair outside the aim either; other kinds get theirs back.
    weaponScript->showCrosshair = kind != FeaturesWeapon::cannon && kind != FeaturesWeapon::Sniper;
    weaponScript->accuracy = initialAccuracy;
  }
  if (anim) anim->SetBool("zoom", false);
  if (CameraAds) CameraAds->SetActive(false);
  if (IsSniper() && CameraADSSniper) CameraADSSniper->SetActive(false);
}

void GunLerpRotation::ManagerSniper() {
  // The cycle is only for a gun already aimed, since it ends by aiming again.
  if (Reloading() || !ISads) return;
  StartRoutine(ScopeCycle());
}

// Drops the aim after 0.3 seconds and raises it after another 0.3. If a reload has begun by then,
// the final call returns early and the gun stays lowered.
engine::Routine GunLerpRotation::ScopeCycle() {
  Go_to_zoom_mode();
  co_await engine::Wait(SCOPE_DELAY);
  Out_of_zoom_mode();
  co_await engine::Wait(SCOPE_DELAY);
  Go_to_zoom_mode();
}

// Clears the aim, the crouch and the animator's reload flag; the weapon's own isReloadin is not
// touched.
void GunLerpRotation::ResetState() {
  Out_of_zoom_mode();
  Sitdowned = false;
  if (anim) anim->SetBool("Reload", false);
}

void startgun::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& /*state*/, int /*layer*/) {
  // The parents are searched once, even when nothing is found, so a rig added later is not picked
  // up.
  if (!searched_) {
    searched_ = true;
    rig_ = animator.GetComponentInParent<GunLerpRotation>();
  }
  if (rig_) {
    rig_->ResetState();
  } else {
    engine::Log::Error("اسکریپت GunLerpRotation برای ریست کردن وضعیت پیدا نشد!");
  }
}

}  // namespace game
