/*
 * Fires a ball, then holds further shots back until a reload countdown has run out. ShootinCannon
 * takes the reload time from the active weapon and starts a routine that lowers reloadTimeLeft
 * each frame; Update draws that value on the reload image and also handles turning and its sound.
 * Disabling stops the routine but keeps the time left, so enabling can resume it.
 */
#include "game/arsenal/CannonController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/arsenal/Weapon.h"

namespace game {

// Takes the first enabled weapon found. With none, activeWeapon is null and reloadTime keeps its
// previous value.
void CannonController::FindWeaponeScript() {
  activeWeapon = nullptr;
  for (Weapon* weapon : FindObjectsOfType<Weapon>()) {
    if (weapon->enabled()) {
      activeWeapon = weapon;
      break;
    }
  }
  if (!activeWeapon) {
    engine::Log::Warning("No active Weapon found!");
    return;
  }
  reloadTime = activeWeapon->reloadTime;
}

// Ignored while a reload runs. The weapon is looked up before reloadTimeLeft is set, so the
// countdown uses that weapon's reload time.
void CannonController::ShootinCannon() {
  if (!canShoot || isReloading) return;
  FindWeaponeScript();
  canShoot = false;
  isReloading = true;
  reloadTimeLeft = reloadTime;
  engine::GameObject* ball = nullptr;
  if (Cannonball && ShotPoint) {
    ball = &Instantiate(*Cannonball, ShotPoint->position(), ShotPoint->rotation());
    // Replaces the shot point's rotation with a fixed one; the flight direction comes from
    // ShotPoint's up vector below, not from the ball.
    ball->transform().SetRotation(engine::math::Euler(0.f, 90.f, 0.f));
  } else {
    engine::Log::Warning("CannonController: the ball or its shot point is not set");
  }
  if (activeWeapon) activeWeapon->ConsumeAmmo();
  if (ball) {
    if (auto* body = ball->GetComponent<engine::Rigidbody>()) body->velocity = ShotPoint->up() * BlastPower;
  }
  if (Explosion && SpawnFX) Destroy(Instantiate(*Explosion, SpawnFX->position(), SpawnFX->rotation()), 2.f);
  if (ExplotionCannon && ShotPoint) Destroy(Instantiate(*ExplotionCannon, ShotPoint->position(), ShotPoint->rotation()), 2.f);
  StartReload();
}

void CannonController::StartReload() {
  // Two routines would both subtract from reloadTimeLeft and finish the reload in half the time.
  if (reloadRoutine) StopRoutine(reloadRoutine);
  reloadRoutine = StartRoutine(ReloadCannon());
}

engine::Routine CannonController::ReloadCannon() {
  while (reloadTimeLeft > 0.f) {
    reloadTimeLeft -= engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  // The routine drops its own handle as it ends, so OnDisable and StartReload do not try to stop a
  // finished one.
  reloadRoutine = {};
  canShoot = true;
  isReloading = false;
}

// Picks up a reload that OnDisable cut short: with 1.2 s left it waits those 1.2 s, and with
// nothing left the cannon is ready at once.
void CannonController::OnEnable() {
  if (!isReloading) return;
  if (reloadTimeLeft > 0.f) {
    StartReload();
  } else {
    canShoot = true;
    isReloading = false;
  }
}

void CannonController::OnDisable() {
  if (reloadRoutine) StopRoutine(reloadRoutine);
  reloadRoutine = {};
}

void CannonController::Start() {
  if (!reloadImage) return;
  reloadImage->SetFillAmount(1.f);
  reloadImage->color = readyColor;
}

void CannonController::Update() {
  HandleRotation();
  HandleRotationSound();
  UpdateReloadUI();
}

void CannonController::HandleRotation() {
  // Scaling by frame time makes the turn independent of frame rate: 60 degrees per second at 0.02
  // s is 1.2 degrees.
  const float step = rotationSpeed * engine::Time::deltaTime();
  const float vertical = engine::Input::GetAxis("Vertical");
  const float horizontal = engine::Input::GetAxis("Horizontal");
  if (vertical == 0.f && horizontal == 0.f) return;
  transform().Rotate({-vertical * step, horizontal * step, 0.f});
}

void CannonController::HandleRotationSound() {
  bool moved = false;
  if (engine::Input::GetMouseButton(0)) {
    const glm::vec3 pointer(engine::Input::mousePosition(), 0.f);
    const glm::vec3 delta = pointer - lastMousePosition;
    moved = delta.x * delta.x + delta.y * delta.y + delta.z * delta.z >= 1e-10f;
    lastMousePosition = pointer;
  }
  const bool turning = std::abs(engine::Input::GetAxis("Vertical")) > 0.01f ||
                       std::abs(engine::Input::GetAxis("Horizontal")) > 0.01f || moved;
  turning ? ActivateRotationSound() : DeactivateRotationSound();
}

void CannonController::ActivateRotationSound() {
  // Called on every frame of turning, so the playing test keeps the clip from being started anew
  // each time.
  if (rotationSoundObject && !rotationSoundObject->isPlaying()) rotationSoundObject->Play();
}

void CannonController::DeactivateRotationSound() {
  if (rotationSoundObject && rotationSoundObject->isPlaying()) rotationSoundObject->Pause();
}

void CannonController::UpdateReloadUI() {
  if (!reloadImage) return;
  if (!isReloading) {
    reloadImage->SetFillAmount(1.f);
    reloadImage->color = readyColor;
    return;
  }
  // A zero reload time counts as finished instead of dividing by zero.
  const float left = reloadTime != 0.f ? reloadTimeLeft / reloadTime : 0.f;
  // Fill runs opposite to the time left: 0.5 s of 2 s gives 0.25 left and 0.75 full. The limits
  // keep it between 0 and 1 when the countdown passes below zero or exceeds reloadTime.
  const float fill = left < 0.f ? 1.f : 1.f - std::min(left, 1.f);
  reloadImage->SetFillAmount(fill);
  reloadImage->color = fill >= 1.f ? readyColor : reloadingColor;
}

}  // namespace game
