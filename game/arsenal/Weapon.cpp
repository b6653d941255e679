/*
 * Runs one gun or consumable item from input to effects, and fades the bullet holes that shots
 * leave. Each unpaused Update outside a reload advances the timers, tries to fire, checks for a
 * reload, then eases recoil and heat. A shot goes through StartFireSequence, PerformShot and
 * ApplyPostShotEffects in that order, while items first draw on the player's profile. The field
 * fireTimer is shared: it counts up from 0 after a shot and from minus the reload time during a
 * reload. Start loads the stats before deriving ammunition and fire interval from them, and
 * snapshots the ammunition last.
 */
#include "game/arsenal/Weapon.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Timer.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/ui/Image.h"
#include "game/arsenal/CombatStatsSO.h"
#include "game/arsenal/GunLerpRotation.h"
#include "game/audio/SoundManager.h"
#include "game/battle/GM.h"
#include "game/enemies/BoatMover.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/PlaneEnemy.h"
#include "game/enemies/TankEnemy.h"
#include "game/profile/PlayerDataManager.h"

namespace game {
namespace {

constexpr glm::vec4 kHeatYellow{1.f, 235.f / 255.f, 4.f / 255.f, 1.f};
constexpr glm::vec4 kHeatRed{1.f, 0.f, 0.f, 1.f};
// Half-angle of the spread cone at accuracy 0; accuracy 80 leaves a fifth of it, 1 degree.
constexpr float kMaxSpreadDegrees = 5.f;
// Seconds that ReloadProcess keeps looking for the animator's reload state before it settles for
// reloadTime.
constexpr float kReloadStateSearch = 1.f;

}  // namespace

// ---------------------------------------------------------------------------------------------
// BulletHole

std::shared_ptr<engine::Material> BulletHole::Mat() const {
  if (!bulletHoleMesh) return nullptr;
  auto* renderer = bulletHoleMesh->GetComponent<engine::MeshRenderer>();
  return renderer ? renderer->material : nullptr;
}

void BulletHole::Start() {
  timer_ = 0.f;
  // The fade target keeps the material's own colour and changes just the alpha to 0, so the hole
  // vanishes without shifting in tint.
  if (auto material = Mat()) targetColor_ = glm::vec4(glm::vec3(material->color), 0.f);
  engine::Transform& mesh = bulletHoleMesh ? bulletHoleMesh->transform() : transform();
  engine::RaycastHit hit;
  // A short ray of 0.1 against the mesh's up direction looks for the surface behind the hole. With
  // nothing there, the hole would hang in the air, so it is removed.
  if (engine::Physics::Raycast(mesh.position(), -mesh.up(), hit, 0.1f) && hit.collider) {
    // Follows what it sits on, a moving target included.
    transform().SetParent(&hit.collider->transform(), true);
  } else {
    Destroy(gameObject());
  }
}

void BulletHole::Update() {
  timer_ += engine::Time::deltaTime();
  if (timer_ >= startFadeTime) {
    if (auto material = Mat()) {
      // Each frame covers a share of the remaining difference, so the fade slows toward the end
      // and lifetime is what finally removes the hole. The clamp keeps a long frame from
      // overshooting the target.
      const float t = engine::math::Clamp01(fadeRate * engine::Time::deltaTime());
      material->color += (targetColor_ - material->color) * t;
    }
  }
  if (timer_ >= lifetime) Destroy(gameObject());
}

// ---------------------------------------------------------------------------------------------
// Statistics

bool Weapon::IsSpecialItem() const {
  // This is a range test on the enum's numeric order: a value placed between Grenade and Medkit
  // counts as an item everywhere in this class.
  const auto kind = static_cast<int32_t>(Features);
  return kind >= static_cast<int32_t>(FeaturesWeapon::Grenade) && kind <= static_cast<int32_t>(FeaturesWeapon::Medkit);
}

// The match is exact and the first entry wins. The pointer refers into combatStats, so it holds
// only as long as that list stays unchanged; null means no list or no such gun.
const GunData* Weapon::GetStatFromSO(std::string_view gunName) const {
  if (!combatStats) return nullptr;
  for (const GunData& gun : combatStats->GunDatas) {
    if (gun.displayName == gunName) return &gun;
  }
  return nullptr;
}

// Values saved under the gun's own keys win over the base stats. Items and unknown names leave
// every field as it was.
void Weapon::LoadStats(const std::string& gunName) {
  if (IsSpecialItem()) return;
  const GunData* gun = GetStatFromSO(gunName);
  if (!gun) return;
  engine::Prefs& prefs = engine::Prefs::Current();
  const PreloadStats& base = gun->preloadStats;
  power = prefs.GetFloat(GunData::DamageKey(gunName), base.baseDamage);
  accuracy = prefs.GetFloat(GunData::AccuracyKey(gunName), base.baseAccuracy);
  rateOfFire = prefs.GetFloat(GunData::FireRateKey(gunName), base.baseFireRate);
  const int32_t magazine = prefs.GetInt(GunData::MagazineKey(gunName), base.baseMagazine);
  ammoCapacity = magazine;
  // The reserve is counted apart from the loaded magazine: a magazine of 30 gives 30 loaded and 90
  // in reserve.
  totalAmmo = 3 * magazine;
  currentAmmo = magazine;
  initialCurrentAmmo = magazine;
  initialTotalAmmo = 3 * magazine;
}

void Weapon::ResetToPreloadStats(const std::string& gunName) {
  const GunData* gun = GetStatFromSO(gunName);
  if (!gun) return;
  power = gun->preloadStats.baseDamage;
  accuracy = gun->preloadStats.baseAccuracy;
  rateOfFire = gun->preloadStats.baseFireRate;
  ammoCapacity = gun->preloadStats.baseMagazine;
  engine::Prefs& prefs = engine::Prefs::Current();
  // With the saved keys gone, the next LoadStats falls back to the base values too; resetting the
  // fields alone would last only until then.
  prefs.DeleteKey(GunData::DamageKey(gunName));
  prefs.DeleteKey(GunData::AccuracyKey(gunName));
  prefs.DeleteKey(GunData::FireRateKey(gunName));
  prefs.DeleteKey(GunData::MagazineKey(gunName));
  prefs.Save();
  totalAmmo = 3 * ammoCapacity;
  currentAmmo = ammoCapacity;
  if (!IsSpecialItem()) {
    initialCurrentAmmo = currentAmmo;
    initialTotalAmmo = totalAmmo;
  }
}

int Weapon::ItemCount() const {
  const PlayerDataManager* profile = playerDataManager.get();
  if (!profile) return 0;
  switch (Features) {
    case FeaturesWeapon::Grenade: return profile->GetGrenadeCount();
    case FeaturesWeapon::Gas: return profile->GetMustardgasCount();
    case FeaturesWeapon::Airstrike: return profile->GetAirstrikeCount();
    case FeaturesWeapon::Ammo: return profile->GetAmmoCount();
    case FeaturesWeapon::Medkit: return profile->GetMedkitCount();
    default: return 0;
  }
}

void Weapon::InitializeWeaponStats() {
  // Turns shots per second into the seconds between shots: a rate of 10 gives 0.1. A rate of zero
  // or less also gets 0.1, which avoids the division.
  actualROF = rateOfFire > 0.f ? 1.f / rateOfFire : 0.1f;
  if (Features == FeaturesWeapon::MachinGun) {
    // The machine gun has no separate magazine. Both counters hold one pool, so a capacity of 100
    // gives 500 in each, and ConsumeAmmo keeps them equal.
    if (!infiniteAmmo) totalAmmo = currentAmmo = 5 * ammoCapacity;
    currentAccuracy = accuracy;
  } else if (IsSpecialItem()) {
    infiniteAmmo = false;
    // An item's ammunition mirrors the count in the profile, or 0 when there is no profile.
    totalAmmo = currentAmmo = ItemCount();
  } else {
    currentAmmo = ammoCapacity;
    currentAccuracy = accuracy;
    if (!infiniteAmmo) totalAmmo = 3 * ammoCapacity;
  }
}

void Weapon::SaveInitialAmmo() {
  // Item counts belong to the profile, so they get no snapshot to return to.
  if (IsSpecialItem()) return;
  initialCurrentAmmo = currentAmmo;
  initialTotalAmmo = totalAmmo;
}

void Weapon::ResetToInitialAmmo() {
  currentAmmo = initialCurrentAmmo;
  totalAmmo = initialTotalAmmo;
}

void Weapon::ResetWeaponState() {
  if (IsSpecialItem()) {
    currentAmmo = totalAmmo;
  } else if (currentAmmo <= 0) {
    // An empty gun is given a full magazine without taking it from the reserve; a partly filled
    // one is left alone.
    currentAmmo = ammoCapacity;
  }
  ResetWeaponStateWithoutAmmo();
}

void Weapon::ResetWeaponStateWithoutAmmo() {
  isReloadin = false;
  isFiring = false;
  // A large value makes the weapon ready at once for any fire interval up to 10 seconds.
  fireTimer = 10.f;
  canFire = true;
  // For the machine gun this lasts only until ManageMachinegunOverheat copies
  // machinegunCurrentHeat over it again.
  currentHeat = 0.f;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Weapon::Awake() {
  if (IsSpecialItem()) infiniteAmmo = false;
  if (!GameManager) GameManager = FindObjectOfType<GM>();
  if (!playerDataManager) {
    playerDataManager = PlayerDataManager::instance ? PlayerDataManager::instance.get()
                                                    : FindObjectOfType<PlayerDataManager>();
  }
  // References that were set beforehand are kept; the weapon's own transform or object stands in
  // for those left empty, so the later code has a place to shoot and spawn from.
  if (!raycastStartSpot) raycastStartSpot = &transform();
  if (!muzzleEffectsPosition) muzzleEffectsPosition = &transform();
  if (!projectileSpawnSpot) projectileSpawnSpot = &transform();
  if (!weaponModel) weaponModel = &gameObject();
}

void Weapon::OnEnable() {
  if (!GunLerp) GunLerp = GetComponent<GunLerpRotation>();
  if (GunLerp) animGun = GunLerp->anim;
  // Ammunition is set up on the first enable only, so putting the weapon away and taking it out
  // again does not refill it.
  if (!hasBeenInitialized) {
    hasBeenInitialized = true;
    InitializeWeaponStats();
  }
  ResetWeaponStateWithoutAmmo();
  if (GameManager) GameManager->UpdateAmmoUI();
  if (Features == FeaturesWeapon::cannon) showCrosshair = false;
}

void Weapon::Start() {
  // The assigned name takes precedence over the model's name. Either must equal a gun's
  // displayName, otherwise the current field values stay in use.
  if (!assignedWeaponName.empty()) {
    LoadStats(assignedWeaponName);
  } else if (weaponModel && !weaponModel->name.empty()) {
    LoadStats(weaponModel->name);
  }
  // Must follow LoadStats, since the fire interval comes from the loaded rate. The snapshot comes
  // after it, so that a machine gun records its pool of five capacities and not the three that
  // LoadStats wrote.
  InitializeWeaponStats();
  SaveInitialAmmo();
}

void Weapon::OnDisable() {
  isFiring = false;
  // A reload cut short moves no ammunition, because the transfer happens after the wait. The
  // handle must be cleared as well, since Reload refuses to start while one is set.
  if (reloadingRoutine) StopRoutine(reloadingRoutine);
  reloadingRoutine = {};
  isReloadin = false;
}

void Weapon::Update() {
  // Paused, the pointer belongs to the panels: a click on them is no shot.
  if (engine::Time::timeScale() <= 0.f) return;
  if (isReloadin) {
    // The timer counts up to 0 through the reload, so that its progress can be shown.
    fireTimer = std::min(0.f, fireTimer + engine::Time::deltaTime());
    // Repeated on each frame of the reload, because the return below skips the release check that
    // would otherwise end automatic fire.
    if (Features == FeaturesWeapon::AutoGun || Features == FeaturesWeapon::MachinGun) StopAutoFire();
    return;
  }
  UpdateWeaponState();
  HandleInput();
  CheckForReload();
  ProcessRecoilRecovery();
  ManageSpecialFeatures();
  // The player's release is the single frame in which the button goes up; for anyone else it is
  // simply the trigger being off.
  const bool released = playerInput ? engine::Input::GetButtonUp("Fire1") : !trigger;
  // Rearming comes after HandleInput, so a semi-automatic weapon can shoot again in the next frame
  // at the earliest.
  if (auto_ == Auto::Semi && released) canFire = true;
  if (released && (Features == FeaturesWeapon::MachinGun || Features == FeaturesWeapon::AutoGun)) StopAutoFire();
  if (playerInput && engine::Input::GetButtonDown("Reload") && !isReloadin) Reload();
}

// Drawing after Update picks up this frame's crosshair size, and it goes on while Update returns
// early in a pause.
void Weapon::LateUpdate() { DrawCrosshair(); }

// ---------------------------------------------------------------------------------------------
// Firing

void Weapon::HandleInput() {
  // Two gates apply to every shot: canFire, which semi-automatic fire and reloading close, and the
  // interval since the last shot.
  if (!canFire || fireTimer < actualROF) return;
  if (!infiniteAmmo) {
    if (IsSpecialItem()) {
      if (totalAmmo <= 0 || currentAmmo <= 0) return;
    } else if (Features == FeaturesWeapon::MachinGun) {
      if (totalAmmo <= 0) return;
    } else if (currentAmmo <= 0 && totalAmmo <= 0) {
      return;
    }
  }
  const bool use = playerInput && engine::Input::GetButton("Use");
  if (playerInput ? engine::Input::GetButton("Fire1") : trigger) {
    if (!mustReleaseFireAfterReload) HandleFiring();
    return;
  }
  // After a reload, a button still held does not resume fire. The block lifts once neither the
  // fire input nor Use is held.
  if (mustReleaseFireAfterReload) {
    if (!use) mustReleaseFireAfterReload = false;
    return;
  }
  if (use) HandleFiring();
}

void Weapon::HandleFiring() {
  switch (Features) {
    case FeaturesWeapon::cannon:
      // The cannon hands the whole shot to the callback; neither the timer nor the ammunition is
      // touched on this path.
      if (ShootinCannon) ShootinCannon();
      return;
    case FeaturesWeapon::MachinGun:
      if (machinegunIsHot) {
        SetAnimatorBool("ishot", true);
        return;
      }
      // Without a gauge image the hot flag is not raised by the overheat code, so this check is
      // what stops fire at full heat.
      if (currentHeat >= 1.f) return;
      [[fallthrough]];
    case FeaturesWeapon::Asullt:
    case FeaturesWeapon::AutoGun:
    case FeaturesWeapon::Sniper:
      if (type == WeaponType::Projectile) {
        Launch();
      } else if (type == WeaponType::Raycast) {
        Fire();
      }
      return;
    case FeaturesWeapon::Grenade:
    case FeaturesWeapon::Gas:
      // The item is spent and the shot sequence run at once, while the callback follows a second
      // later. It is tested when the timer fires, since it may have changed by then.
      Fire();
      engine::Timer::After(*this, 1.f, [this] {
        if (ShootinCannon) ShootinCannon();
      });
      if (PlayThrowMotion) PlayThrowMotion();
      return;
    case FeaturesWeapon::Airstrike:
    case FeaturesWeapon::Ammo:
    case FeaturesWeapon::Medkit:
      if (PlayThrowMotion) PlayThrowMotion();
      Launch();
      return;
  }
}

void Weapon::Fire() {
  // The item is taken from the profile here, and ConsumeAmmo skips items, so one throw costs
  // exactly one.
  if (Features == FeaturesWeapon::Grenade || Features == FeaturesWeapon::Gas) UpdateFeaturesWeapon();
  StartFireSequence();
  PerformShot();
  ApplyPostShotEffects();
}

void Weapon::Launch() {
  // Only these three items are launched; any other kind returns before anything is spent or timed.
  if (Features != FeaturesWeapon::Airstrike && Features != FeaturesWeapon::Ammo && Features != FeaturesWeapon::Medkit) {
    return;
  }
  UpdateFeaturesWeapon();
  StartFireSequence();
  PerformShot();
  ApplyPostShotEffects();
}

void Weapon::StartFireSequence() {
  fireTimer = 0.f;
  isFiring = true;
  // Holds a semi-automatic weapon to one shot per press until Update sees the release.
  if (auto_ == Auto::Semi) canFire = false;
  if (animGun) {
    if (Features == FeaturesWeapon::MachinGun || Features == FeaturesWeapon::AutoGun) {
      // Automatic guns keep a looping state on until StopAutoFire clears it; the others get a
      // one-time trigger per shot.
      animGun->SetBool("AutoFire", true);
    } else {
      animGun->SetTrigger("Recoil");
    }
  }
  ConsumeAmmo();
}

void Weapon::PerformShot() {
  // The physical bullet takes precedence over the weapon type and also skips the sniper handling
  // at the end.
  if (useProjectile) {
    ShootProjectile();
    return;
  }
  if (type == WeaponType::Projectile) {
    LaunchProjectiles();
  } else if (type == WeaponType::Raycast) {
    ShootRaycast();
  }
  if (Features == FeaturesWeapon::Sniper && GunLerp) GunLerp->ManagerSniper();
}

void Weapon::ApplyPostShotEffects() {
  if (GunLerp) GunLerp->Shakegun();
  if (recoil) Recoil();
  CreateMuzzleEffects();
  if (spitShells) SpitShell();
}

engine::Camera* Weapon::AimCamera() const { return mainCamera ? mainCamera.get() : engine::Camera::main(); }

glm::vec3 Weapon::GetShootDirection() const {
  if (aimFrom) {
    // The same spread as through the sights, around the ally's aim.
    const engine::Transform& aim = *aimFrom;
    const float spread = engine::math::Clamp01(1.f - accuracy / 100.f);
    const float r = std::tan(glm::radians(kMaxSpreadDegrees * spread));
    const glm::vec2 disc = r > 0.f ? engine::Random::InsideUnitCircle() : glm::vec2(0.f);
    return glm::normalize(aim.forward() + aim.right() * (disc.x * r) + aim.up() * (disc.y * r));
  }
  // The player's shot starts from the centre of the camera's viewport, including its offset on the
  // screen. Halving in whole pixels puts the centre of a width of 1921 at 960.
  const engine::Camera* camera = AimCamera();
  if (!camera) return transform().forward();
  const glm::vec4 pixels = camera->pixelRect();
  const glm::vec2 centre(static_cast<float>(static_cast<int>(pixels.z) / 2),
                         static_cast<float>(static_cast<int>(pixels.w) / 2));
  const engine::Ray ray = camera->ScreenPointToRay(glm::vec2(pixels.x, pixels.y) + centre);
  const float spread = engine::math::Clamp01(1.f - accuracy / 100.f);
  // The tangent turns the cone angle into a radius at unit distance: accuracy 80 gives 1 degree
  // and about 0.0175. At full accuracy the radius is 0 and no random number is drawn.
  const float r = std::tan(glm::radians(kMaxSpreadDegrees * spread));
  const glm::vec2 disc = r > 0.f ? engine::Random::InsideUnitCircle() : glm::vec2(0.f);
  const engine::Transform& eye = camera->transform();
  const glm::vec3 direction = ray.direction + eye.right() * (disc.x * r) + eye.up() * (disc.y * r);
  const float length = glm::length(direction);
  // Guards the division: a vanishing direction yields a zero vector instead of invalid numbers.
  return length > 0.00001f ? direction / length : glm::vec3(0.f);
}

void Weapon::ShootRaycast() {
  const engine::Camera* camera = aimFrom ? nullptr : AimCamera();
  if (!camera && !aimFrom) return;
  const glm::vec3 direction = GetShootDirection();
  const engine::Transform& eye = aimFrom ? *aimFrom : camera->transform();
  // Starting slightly ahead of the eye keeps the cast from beginning right at the viewer.
  const glm::vec3 origin = eye.position() + eye.forward() * 0.1f;
  engine::RaycastHit hit;
  // On a miss the reported end is at most 400 away, even if the weapon's range is longer; the cast
  // itself uses the full range.
  glm::vec3 end = origin + direction * std::min(range, 400.f);
  if (engine::Physics::SphereCast(origin, sphereCastRadius, direction, hit, range, hitLayers)) {
    HandleHit(hit);
    end = hit.point;
  } else if (std::isfinite(sea.shoreline) && direction.y < 0.f) {
    // Nothing in the way: the shot falls into the sea where its line meets the surface.
    const float distance = (sea.level - origin.y) / direction.y;
    const glm::vec3 landing = origin + direction * distance;
    if (distance > 0.f && distance <= range && landing.z >= sea.shoreline) {
      end = landing;
      if (makeHitEffects) CreateHitEffects(landing, {0.f, 1.f, 0.f}, HitSurface::Water);
    }
  }
  // The hit is worked out from the eye, but listeners get a line that starts at the muzzle, where
  // the shot is seen to leave.
  const glm::vec3 from = muzzleEffectsPosition ? muzzleEffectsPosition->position() : origin;
  onShot.Invoke(from, end);
}

HitSurface SurfaceOf(const engine::RaycastHit& hit, const SeaSurface& sea) {
  if (!hit.collider) return HitSurface::Stone;
  // Vehicles and soldiers are recognised by components on the root of the hierarchy, so a hit on
  // any child collider counts. These tests come before the ground tags and take precedence over
  // them.
  const engine::GameObject& root = hit.collider->transform().root()->gameObject();
  if (root.GetComponent<TankEnemy>() || root.GetComponent<PlaneEnemy>() || root.GetComponent<BoatMover>()) {
    return HitSurface::Metal;
  }
  if (root.GetComponent<Enemy>() || hit.collider->CompareTag("HeadHit") || hit.collider->CompareTag("BodyHit") ||
      root.CompareTag("Player") || root.CompareTag("NPCPlayer")) {
    return HitSurface::Flesh;
  }
  if (hit.collider->CompareTag("water")) return HitSurface::Water;
  // Ground at or past the shoreline lies under the sea, so a hit there splashes instead of raising
  // sand.
  if (hit.collider->CompareTag("Ground")) return hit.point.z >= sea.shoreline ? HitSurface::Water : HitSurface::Sand;
  if (hit.collider->CompareTag("Sandbags")) return HitSurface::Sandbag;
  return HitSurface::Stone;
}

void Weapon::HandleHit(const engine::RaycastHit& hit) {
  if (!hit.collider) return;
  engine::GameObject& root = hit.collider->transform().root()->gameObject();
  bool struck = true;
  if (auto* soldier = root.GetComponent<Enemy>()) {
    // Hits on the tagged hit zones of the body count twice.
    const bool zone = hit.collider->CompareTag("HeadHit") || hit.collider->CompareTag("BodyHit");
    // With power 20, a tagged zone takes 40 and the rest of the body 20.
    soldier->TakeDamage(zone ? power * 2.f : power);
  } else if (auto* tank = root.GetComponent<TankEnemy>()) {
    tank->TakeDamage(power);
  } else if (auto* plane = root.GetComponent<PlaneEnemy>()) {
    plane->TakeDamage(power);
  } else {
    struck = false;
  }
  if (struck && GameManager && playerInput) GameManager->ShowHitMarker();  // the marker is the player's
  if (makeHitEffects) CreateHitEffects(hit.point, hit.normal, SurfaceOf(hit, sea));
}

void Weapon::LaunchProjectiles() {
  // Every projectile of the round leaves from the same spot and rotation, each with its own sound.
  // A count of zero or less launches none.
  if (!projectileSpawnSpot || !projectile) return;
  SoundManager* sounds = GameManager ? GameManager->soundManager.get() : nullptr;
  for (int32_t i = 0; i < shotPerRound; ++i) {
    Instantiate(*projectile, projectileSpawnSpot->position(), projectileSpawnSpot->rotation());
    if (sounds) sounds->PlaySound_AirStrik();
  }
}

void Weapon::ShootProjectile() {
  if (!BulletTemplate || !raycastStartSpot) return;
  engine::GameObject& bullet =
      Instantiate(*BulletTemplate, raycastStartSpot->position(), raycastStartSpot->rotation());
  // The speed is given once, along the spot's forward direction at this moment; a bullet without a
  // rigid body gets none from here.
  if (auto* body = bullet.GetComponent<engine::Rigidbody>()) body->velocity = raycastStartSpot->forward() * bulletSpeed;
}

void Weapon::CreateMuzzleEffects() {
  if (!makeMuzzleEffects || !muzzleEffectsPosition) return;
  for (const engine::Template* effect : muzzleEffects) {
    if (!effect) continue;
    // The effect is attached to the muzzle, so it moves along with the gun while it plays.
    Instantiate(*effect, muzzleEffectsPosition->position(), muzzleEffectsPosition->rotation(),
                muzzleEffectsPosition.get());
  }
  // The Ammo and Medkit items take effect here, behind the return at the top: they need
  // makeMuzzleEffects and a muzzle position to work.
  if (Features == FeaturesWeapon::Ammo) {
    ResetAllWeaponsAmmo();
  } else if (Features == FeaturesWeapon::Medkit && GameManager) {
    GameManager->RestoreInitialHealth();
  }
}

void Weapon::CreateHitEffects(glm::vec3 position, glm::vec3 normal, HitSurface surface) {
  // A surface handler replaces the template list entirely; the list is used only when no handler
  // is set.
  if (surfaceHitEffect) {
    surfaceHitEffect(surface, position, normal);
    return;
  }
  const glm::quat facing = glm::length(normal) > 0.f ? engine::math::LookRotation(glm::normalize(normal))
                                                     : glm::quat(1.f, 0.f, 0.f, 0.f);
  for (const engine::Template* effect : hitEffects) {
    if (effect) Instantiate(*effect, position, facing);
  }
}

void Weapon::SpitShell() {
  if (!shell || !shellSpitPosition) return;
  engine::GameObject& casing = Instantiate(*shell, shellSpitPosition->position(), shellSpitPosition->rotation());
  if (auto* body = casing.GetComponent<engine::Rigidbody>()) {
    body->AddForce(shellSpitPosition->right() * shellSpitForce, engine::ForceMode::Impulse);
  }
}

void Weapon::Recoil() {
  if (!weaponModel) return;
  engine::Transform& model = weaponModel->transform();
  const float kick = engine::Random::Range(recoilKickBackMin, recoilKickBackMax);
  const float tilt = engine::Random::Range(recoilRotationMin, recoilRotationMax);
  glm::vec3 position = model.localPosition();
  // Kicks add to the current offset, so rapid shots push the model further back until
  // ProcessRecoilRecovery outpaces them. That recovery aims at local zero, which must therefore be
  // the model's resting pose.
  position.z -= kick;
  model.SetLocalPosition(position);
  model.SetLocalRotation(model.localRotation() * engine::math::Euler(-tilt, 0.f, 0.f));
}

// ---------------------------------------------------------------------------------------------
// Ammunition and items

void Weapon::ConsumeAmmo() {
  if (!infiniteAmmo && !IsSpecialItem()) {
    if (Features == FeaturesWeapon::MachinGun) {
      // One assignment lowers both counters, keeping the machine gun's pool in step.
      if (totalAmmo > 0) totalAmmo = currentAmmo = totalAmmo - 1;
    } else if (currentAmmo > 0) {
      --currentAmmo;
    }
  }
  if (GameManager) GameManager->UpdateAmmoUI();
}

bool Weapon::UseItem() const {
  // The profile is used without a null check, so the caller must test it first, as
  // UpdateFeaturesWeapon does.
  PlayerDataManager* profile = playerDataManager.get();
  switch (Features) {
    case FeaturesWeapon::Grenade: return profile->UseGrenade();
    case FeaturesWeapon::Gas: return profile->UseMustardgas();
    case FeaturesWeapon::Airstrike: return profile->UseAirstrike();
    case FeaturesWeapon::Ammo: return profile->UseAmmo();
    case FeaturesWeapon::Medkit: return profile->UseMedkit();
    default: return false;
  }
}

void Weapon::UpdateFeaturesWeapon() {
  if (!IsSpecialItem()) return;
  bool exhausted = false;
  if (playerDataManager) {
    UseItem();
    // The count is read back from the profile rather than lowered locally, so the weapon shows
    // what the profile really holds after the use.
    const int count = ItemCount();
    totalAmmo = currentAmmo = count;
    exhausted = count < 1;
  }
  if (UpdateItemTexts) UpdateItemTexts();
  if (!GameManager) return;
  GameManager->UpdateAmmoUI();
  if (exhausted) {
    // The last item leaves half a second for its motion before the switch back to a gun.
    engine::Timer::After(*this, 0.5f, [this] {
      if (BackToGun) BackToGun();
    });
  }
}

void Weapon::ResetAllWeaponsAmmo() {
  for (Weapon* weapon : FindObjectsOfType<Weapon>(true)) {
    if (weapon->IsSpecialItem()) continue;
    if (weapon->Features == FeaturesWeapon::MachinGun) {
      weapon->machinegunCurrentHeat = 0.f;
      weapon->machinegunIsHot = false;
      // The machine gun's two counters must stay equal, so both take the initial total instead of
      // going through ResetToInitialAmmo.
      weapon->totalAmmo = weapon->currentAmmo = weapon->initialTotalAmmo;
      if (weapon->machinegunSmoke) weapon->machinegunSmoke->SetActive(false);
    } else {
      weapon->ResetToInitialAmmo();
    }
    if (weapon->GameManager) weapon->GameManager->UpdateAmmoUI();
  }
  engine::Log::Info("All weapons ammo has been reset!");
}

// ---------------------------------------------------------------------------------------------
// Reloading

void Weapon::CheckForReload() {
  if (Features == FeaturesWeapon::MachinGun) return;
  // For an item both counters are 0 when it runs out, so Reload refuses it for want of a reserve.
  if (currentAmmo <= 0 && !infiniteAmmo) Reload();
  if (playerInput && engine::Input::GetButtonDown("Reload")) Reload();
}

void Weapon::Reload() {
  if (Features == FeaturesWeapon::MachinGun) return;
  // The handle is tested besides the flag because the flag is set inside the routine, while the
  // handle shows that one has been started.
  if (isReloadin || reloadingRoutine) return;
  if (currentAmmo == ammoCapacity) return;
  if (!infiniteAmmo && totalAmmo <= 0) return;
  reloadingRoutine = StartRoutine(ReloadProcess());
}

engine::Routine Weapon::ReloadProcess() {
  canFire = false;
  isReloadin = true;
  // Starting below zero both blocks firing and lets GetReloadProgress read the elapsed share from
  // the same timer.
  fireTimer = -reloadTime;
  isFiring = false;
  SetAnimatorBool("Reload", true);
  onReloadStarted.Invoke();
  const int layer = GunLerp ? GunLerp->animatorLayerIndex : 0;
  float wait = reloadTime;
  if (animGun) {
    // The animator may need some frames to enter its reload state. Once found, that state's length
    // replaces reloadTime as the wait; if the second runs out first, reloadTime stays.
    float budget = kReloadStateSearch;
    while (budget > 0.f) {
      // Checked again on each pass because the reference can change while the routine is
      // suspended.
      if (!animGun) break;
      const engine::AnimatorStateInfo state = animGun->GetCurrentStateInfo(layer);
      if (state.IsTag("Reload")) {
        wait = state.length;
        co_await engine::NextFrame();
        break;
      }
      budget -= engine::Time::deltaTime();
      co_await engine::NextFrame();
    }
  } else {
    // Without an animator the weapon still waits one frame, as the search would.
    co_await engine::NextFrame();
  }
  co_await engine::Wait(wait);
  // With capacity 30, 12 loaded and 10 in reserve, 18 are needed but 10 move, leaving 22 and 0.
  // The outer maximum prevents a negative transfer when more is loaded than the capacity.
  const int32_t moved = std::max(0, std::min(ammoCapacity - currentAmmo, infiniteAmmo ? ammoCapacity : totalAmmo));
  currentAmmo += moved;
  if (!infiniteAmmo) totalAmmo -= moved;
  if (GameManager) GameManager->UpdateAmmoUI();
  isReloadin = false;
  canFire = true;
  reloadingRoutine = {};
  currentHeat = 0.f;
  // Puts the timer at the full interval, so that the first shot after the reload has no further
  // delay.
  fireTimer = actualROF;
  SetAnimatorBool("Reload", false);
  mustReleaseFireAfterReload = true;
}

float Weapon::GetReloadProgress() const {
  if (!isReloadin) return 1.f;
  if (reloadTime <= 0.f) return 1.f;
  // With a reload time of 2 and the timer at -0.5, the progress is 0.75. It can reach 1 before the
  // reload ends if the animation is longer than reloadTime.
  return engine::math::Clamp01((reloadTime + fireTimer) / reloadTime);
}

void Weapon::StopAutoFire() {
  isFiring = false;
  if (animGun) animGun->SetBool("AutoFire", false);
}

void Weapon::SetAnimatorBool(std::string_view name, bool value) {
  if (animGun) animGun->SetBool(name, value);
}

// ---------------------------------------------------------------------------------------------
// Per-frame upkeep

void Weapon::UpdateWeaponState() {
  const float dt = engine::Time::deltaTime();
  fireTimer += dt;
  // Closes a share of the gap to the base accuracy each frame, clamped so that a long frame lands
  // on it instead of passing it.
  currentAccuracy += (accuracy - currentAccuracy) * engine::math::Clamp01(accuracyRecoverRate * dt);
  // Each point of lost accuracy widens the crosshair by 0.8: 10 points below the base add 8.
  currentCrosshairSize = startingCrosshairSize + (accuracy - currentAccuracy) * 0.8f;
}

void Weapon::ProcessRecoilRecovery() {
  if (!weaponModel) return;
  engine::Transform& model = weaponModel->transform();
  const glm::quat rest(1.f, 0.f, 0.f, 0.f);
  // A model at rest is left untouched. The exact comparison works because the settling step below
  // writes these very values; easing alone would only come closer.
  if (model.localPosition() == glm::vec3(0.f) && model.localRotation() == rest) return;
  const float t = engine::math::Clamp01(recoilRecoveryRate * engine::Time::deltaTime());
  const glm::vec3 position = model.localPosition() * (1.f - t);
  const glm::quat rotation = glm::slerp(model.localRotation(), rest, t);
  // Within a hundredth of a millimetre and of a degree the gun is back: it settles exactly.
  const glm::vec3 axis(rotation.x, rotation.y, rotation.z);  // the sine of half the angle off
  // Squared lengths are compared, so 1e-10 stands for an offset of 1e-5.
  const bool settled = glm::dot(position, position) < 1e-10f && glm::dot(axis, axis) < 1e-8f;
  model.SetLocalPosition(settled ? glm::vec3(0.f) : position);
  model.SetLocalRotation(settled ? rest : rotation);
}

void Weapon::ManageSpecialFeatures() {
  if (Features == FeaturesWeapon::MachinGun) ManageMachinegunOverheat();
}

void Weapon::ManageMachinegunOverheat() {
  if (isReloadin) return;
  const float dt = engine::Time::deltaTime();
  float heat = machinegunCurrentHeat;
  if (isFiring && !machinegunIsHot) {
    // Scaled by frame time, so the heat grows per second of firing: a value of 0.5 fills the gauge
    // in 2 seconds whatever the fire rate.
    heat += machinegunHeatPerShot * dt;
  } else {
    heat -= machinegunCoolDownRate * dt;
  }
  machinegunCurrentHeat = engine::math::Clamp01(heat);
  currentHeat = machinegunCurrentHeat;
  // The hot state, its colours and the smoke all depend on the gauge image; without one, only the
  // heat value is kept up.
  if (!machinegunHotGun) return;
  machinegunHotGun->SetFillAmount(machinegunCurrentHeat);
  // The hot state is latched: it sets in at full heat and ends only at 0, so the gun stays blocked
  // through the whole cooldown. Between the two ends the flag decides the colour.
  if (machinegunCurrentHeat >= 1.f) {
    if (!machinegunIsHot) {
      machinegunIsHot = true;
      machinegunHotGun->color = kHeatRed;
      if (machinegunSmoke) machinegunSmoke->SetActive(true);
    }
    return;
  }
  if (machinegunCurrentHeat <= 0.f) {
    if (machinegunIsHot) {
      machinegunIsHot = false;
      SetAnimatorBool("ishot", false);
      if (machinegunSmoke) machinegunSmoke->SetActive(false);
    }
    machinegunHotGun->color = kHeatYellow;
    return;
  }
  machinegunHotGun->color = machinegunIsHot ? kHeatRed : kHeatYellow;
}

void Weapon::DrawCrosshair() const {
  if (!showCrosshair || !crosshairTexture) return;
  if (GameManager && GameManager->isVictory) return;
  // Whole-pixel halves keep the bars from blurring across pixel borders on odd sizes.
  const float cx = static_cast<float>(static_cast<int>(engine::Overlay::screenWidth()) / 2);
  const float cy = static_cast<float>(static_cast<int>(engine::Overlay::screenHeight()) / 2);
  const float g = currentCrosshairSize;
  const auto l = static_cast<float>(crosshairLength);
  const auto w = static_cast<float>(crosshairWidth);
  const auto h = static_cast<float>(crosshairWidth / 2);
  // The gap pushes each bar out from the centre. With the centre at 960, length 20 and gap 10, the
  // left bar covers 930 to 950 and the right one 970 to 990.
  engine::Overlay::DrawTexture({cx - l - g, cy - h, l, w}, crosshairTexture);
  engine::Overlay::DrawTexture({cx + g, cy - h, l, w}, crosshairTexture);
  engine::Overlay::DrawTexture({cx - h, cy - l - g, w, l}, crosshairTexture);
  engine::Overlay::DrawTexture({cx - h, cy + g, w, l}, crosshairTexture);
  engine::Overlay::DrawTexture({cx - 2.f, cy - 2.f, 4.f, 4.f}, crosshairTexture);
}

}  // namespace game
