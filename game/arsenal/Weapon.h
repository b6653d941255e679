#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/Physics.h"

namespace engine {
class Animator;
class Camera;
class Material;
class Texture;
namespace ui {
class Image;
}
}  // namespace engine

namespace game {

class CombatStatsSO;
class GM;
class GunData;
class GunLerpRotation;
class PlayerDataManager;

// The kind of a weapon or item; 5 to 9 are the profile's consumable items.
enum class FeaturesWeapon : int32_t {
  Asullt = 0,
  AutoGun = 1,
  cannon = 2,
  Sniper = 3,
  MachinGun = 4,
  Grenade = 5,
  Gas = 6,
  Airstrike = 7,
  Ammo = 8,
  Medkit = 9,
};

// How a shot is produced. A beam produces nothing.
enum class WeaponType : int32_t { Projectile = 0, Raycast = 1, Beam = 2 };

// Trigger behaviour: fires while held, or once per press.
enum class Auto : int32_t { Full = 0, Semi = 1 };

enum class BulletHoleSystem : int32_t { Tag = 0, Material = 1, Physic_Material = 2 };

// What a shot landed on, so that it throws up the right thing: sand, water, blood, chips of
// stone or sandbag, sparks off a machine.
enum class HitSurface { Sand, Water, Flesh, Stone, Sandbag, Metal };

// Where the sea is, for the shots that land in it: ground past `shoreline` (along +Z) lies under
// the water, and a shot that meets nothing falls in where its line crosses `level`. Off while
// the shoreline is infinite.
struct SeaSurface {
  float level = 0.f;
  float shoreline = std::numeric_limits<float>::infinity();
};

// The surface of a collider a shot met: soldiers (their body or hit zones, attackers and
// defenders) are flesh, tanks, aeroplanes and boats metal; otherwise its tag decides ("water",
// "Ground" is sand, "Sandbags", "StoneWall"), and anything else is stone (the concrete of
// bunkers and blocks).
HitSurface SurfaceOf(const engine::RaycastHit& hit, const SeaSurface& sea = {});

struct SmartBulletHoleGroup {
  std::string tag = "Everything";
  std::shared_ptr<engine::Material> material;
  std::string physicMaterial;
  const engine::Template* bulletHole = nullptr;
};

// A bullet-hole decal: sticks to what lies under it, fades out and goes.
class BulletHole : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> bulletHoleMesh;  // its renderer's material fades
  float lifetime = 28.f;
  float startFadeTime = 10.f;
  float fadeRate = 0.001f;

  void Start() override;
  void Update() override;

 private:
  std::shared_ptr<engine::Material> Mat() const;
  float timer_ = 0.f;
  glm::vec4 targetColor_{0.f};
};

// Turns the player's fire, use and reload input into shots, hits and item uses. One sits on
// every weapon object of the battle; the battle manager keeps exactly one of them active.
class Weapon : public engine::Behaviour {
 public:
  FeaturesWeapon Features = FeaturesWeapon::Asullt;
  WeaponType type = WeaponType::Raycast;
  Auto auto_ = Auto::Full;
  glm::vec3 offsetRay{0.f};
  engine::Ref<engine::GameObject> weaponModel;
  engine::Ref<engine::Transform> raycastStartSpot;
  engine::Ref<engine::Camera> mainCamera;  // the main camera when unset
  const engine::Template* projectile = nullptr;
  engine::Ref<engine::Transform> projectileSpawnSpot;
  bool useProjectile = false;
  const engine::Template* BulletTemplate = nullptr;
  float bulletSpeed = 50.f;
  float maxBeamHeat = 1.f;
  bool infiniteBeam = false;
  std::shared_ptr<engine::Material> beamMaterial;
  glm::vec4 beamColor{1.f, 0.f, 0.f, 1.f};
  float startBeamWidth = 0.5f;
  float endBeamWidth = 1.f;
  float power = 80.f;
  float forceMultiplier = 10.f;
  float beamPower = 1.f;
  float range = 9999.f;
  float rateOfFire = 10.f;
  float actualROF = 0.1f;
  float fireTimer = 0.f;
  bool infiniteAmmo = false;
  int32_t ammoCapacity = 12;
  int32_t totalAmmo = 12;
  int32_t shotPerRound = 1;
  int32_t currentAmmo = 0;
  float reloadTime = 2.f;
  bool isReloadin = false;
  float accuracy = 80.f;
  float currentAccuracy = 80.f;
  float accuracyDropPerShot = 1.f;
  float accuracyRecoverRate = 0.1f;
  bool recoil = true;
  float recoilKickBackMin = 0.1f;
  float recoilKickBackMax = 0.3f;
  float recoilRotationMin = 0.1f;
  float recoilRotationMax = 0.25f;
  float recoilRecoveryRate = 0.01f;
  bool spitShells = false;
  const engine::Template* shell = nullptr;
  float shellSpitForce = 10.f;
  engine::Ref<engine::Transform> shellSpitPosition;
  bool makeMuzzleEffects = true;
  std::vector<const engine::Template*> muzzleEffects{nullptr};
  engine::Ref<engine::Transform> muzzleEffectsPosition;
  bool makeHitEffects = true;
  std::vector<const engine::Template*> hitEffects{nullptr};
  // The effect of a shot by what it landed on (point, surface normal); when set it takes the
  // place of the hitEffects templates.
  std::function<void(HitSurface, glm::vec3, glm::vec3)> surfaceHitEffect;
  SeaSurface sea;
  bool makeBulletHoles = true;
  BulletHoleSystem bhSystem = BulletHoleSystem::Tag;
  std::vector<SmartBulletHoleGroup> bulletHoleGroups;
  std::vector<const engine::Template*> defaultBulletHoles;
  bool showCrosshair = true;
  std::shared_ptr<engine::Texture> crosshairTexture;
  int32_t crosshairLength = 10;
  int32_t crosshairWidth = 4;
  float startingCrosshairSize = 10.f;
  float currentCrosshairSize = 10.f;
  bool canFire = true;
  engine::Ref<GunLerpRotation> GunLerp;
  engine::Ref<engine::Animator> animGun;
  bool isFiring = false;
  bool isIdleAnimation = false;
  engine::Ref<GM> GameManager;
  engine::Ref<PlayerDataManager> playerDataManager;
  float heatPerShot = 0.1f;
  float coolDownRate = 0.5f;
  float currentHeat = 0.f;  // the machine gun mirrors its heat here for the battle display
  float sphereCastRadius = 0.f;
  // What the shot's cast sees: the default layers, less any the scene keeps out (the
  // defenders' own bodies).
  int hitLayers = engine::Physics::DefaultRaycastLayers;
  engine::RoutineHandle reloadingRoutine;
  bool mustReleaseFireAfterReload = false;
  bool hasBeenInitialized = false;
  float machinegunHeatPerShot = 0.15f;
  float machinegunCoolDownRate = 0.1f;
  float machinegunCurrentHeat = 0.f;
  engine::Ref<engine::ui::Image> machinegunHotGun;
  engine::Ref<engine::GameObject> machinegunSmoke;
  bool machinegunIsHot = false;
  int32_t initialCurrentAmmo = 0;
  int32_t initialTotalAmmo = 0;
  const CombatStatsSO* combatStats = nullptr;  // the catalogue outlives the battle
  std::string assignedWeaponName;
  // An ally drives its weapon itself: no player input, its `trigger` held instead of "Fire1",
  // and shots leave from `aimFrom` along its forward axis rather than through the camera.
  bool playerInput = true;
  bool trigger = false;
  engine::Ref<engine::Transform> aimFrom;

  // Hooks for the collaborators that come with the field cannon, the throwables and the
  // backpack: each is called where the weapon hands over to them, and skipped while unset.
  std::function<void()> ShootinCannon;    // the cannon's launcher
  std::function<void()> PlayThrowMotion;  // the active arm's throw
  std::function<void()> UpdateItemTexts;  // the backpack's five counts
  std::function<void()> BackToGun;        // the backpack puts the item away
  // After each shot: where it left and where it ended (hit point, or the end of its range).
  // The view model draws its tracer and plays the gun's sound from here.
  engine::Event<glm::vec3, glm::vec3> onShot;
  engine::Event<> onReloadStarted;

  bool IsSpecialItem() const;

  void LoadStats(const std::string& gunName);
  const GunData* GetStatFromSO(std::string_view gunName) const;
  void ResetToPreloadStats(const std::string& gunName);
  void InitializeWeaponStats();
  void SaveInitialAmmo();
  void ResetToInitialAmmo();
  void ResetWeaponState();
  void ResetWeaponStateWithoutAmmo();

  void HandleInput();
  void HandleFiring();
  void Fire();
  void Launch();
  void StartFireSequence();
  void PerformShot();
  void ApplyPostShotEffects();
  void ShootRaycast();
  void LaunchProjectiles();
  void ShootProjectile();
  void HandleHit(const engine::RaycastHit& hit);
  glm::vec3 GetShootDirection() const;
  void ConsumeAmmo();
  void UpdateFeaturesWeapon();
  void ResetAllWeaponsAmmo();
  void CheckForReload();
  void Reload();
  float GetReloadProgress() const;
  void StopAutoFire();
  void UpdateWeaponState();
  void ProcessRecoilRecovery();
  void Recoil();
  void ManageMachinegunOverheat();
  void ManageSpecialFeatures();
  void CreateMuzzleEffects();
  void CreateHitEffects(glm::vec3 position, glm::vec3 normal, HitSurface surface = HitSurface::Stone);
  void SpitShell();
  // Draws the five bars of the crosshair this frame when it is shown.
  void DrawCrosshair() const;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  engine::Routine ReloadProcess();
  engine::Camera* AimCamera() const;
  int ItemCount() const;
  bool UseItem() const;
  void SetAnimatorBool(std::string_view name, bool value);
};

}  // namespace game
