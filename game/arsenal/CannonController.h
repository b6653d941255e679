#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
namespace ui {
class Image;
}
}  // namespace engine

namespace game {

class Weapon;

// A launcher: throws its ball from the shot point along the point's up direction, charges the
// active weapon a cartridge and waits out that weapon's reload before the next throw. The field
// cannon fires its balls with it; the grenade hands throw their grenades with it.
class CannonController : public engine::Behaviour {
 public:
  float rotationSpeed = 60.f;  // degrees per second on the keyboard axes
  float BlastPower = 5.f;      // launch speed
  float reloadTime = 2.f;      // replaced by the active weapon's at each launch
  const engine::Template* Cannonball = nullptr;
  engine::Ref<engine::Transform> ShotPoint;
  engine::Ref<engine::Transform> SpawnFX;
  const engine::Template* Explosion = nullptr;
  const engine::Template* ExplotionCannon = nullptr;
  engine::Ref<engine::AudioSource> rotationSoundObject;
  engine::Ref<engine::ui::Image> reloadImage;
  glm::vec4 readyColor{0.f, 1.f, 0.f, 1.f};
  glm::vec4 reloadingColor{1.f, 0.f, 0.f, 1.f};
  bool canShoot = true;
  bool isReloading = false;
  float reloadTimeLeft = 0.f;
  engine::RoutineHandle reloadRoutine;
  glm::vec3 lastMousePosition{0.f};
  engine::Ref<Weapon> activeWeapon;

  void ShootinCannon();
  void FindWeaponeScript();
  void ActivateRotationSound();
  void DeactivateRotationSound();
  void UpdateReloadUI();
  void HandleRotation();
  void HandleRotationSound();
  engine::Routine ReloadCannon();

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void StartReload();
};

// Marks the node the pointer turns; it has no behaviour of its own.
class MouseRotateCannon : public engine::Behaviour {};

}  // namespace game
