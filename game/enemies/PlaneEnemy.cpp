/*
 * Flies a plane round a looped path, fires at the player and plays out its crash. Awake gathers
 * the path points, bullet pool and sound sources, and disables the component if there is no path
 * of two points or more. Update runs the near warning first, then either the fall or flight and
 * firing. TakeDamage switches from one to the other by setting isDead and isFalling, and FallStep
 * ends by having the plane destroyed.
 */
#include "game/enemies/PlaneEnemy.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/Slider.h"
#include "game/battle/GM.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/EnemyEvents.h"

namespace game {
namespace {

glm::vec3 Horizontal(glm::vec3 v) { return {v.x, 0.f, v.z}; }

void Show(const engine::Ref<engine::GameObject>& object, bool visible) {
  if (object) object->SetActive(visible);
}

engine::AudioSource& NewSource(engine::GameObject& owner, bool loop, float blend) {
  auto* source = owner.AddComponent<engine::AudioSource>();
  source->loop = loop;
  source->playOnAwake = false;
  source->spatialBlend = blend;
  source->minDistance = 50.f;
  return *source;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation

void PlaneEnemy::Awake() {
  gm_ = FindObjectOfType<GM>();
  if (bulletTemplate) {
    bulletPool_ = ObjectPool(*bulletTemplate, POOL_SIZE);
  } else {
    // The default pool then returns null, which Fire checks for, so the plane still flies but
    // shoots no bullets.
    engine::Log::Error("PlaneEnemy {}: no bullet template", name());
  }
  player_ = engine::GameObject::FindWithTag("Player");

  body_ = GetComponent<engine::Rigidbody>();
  if (!body_) body_ = gameObject().AddComponent<engine::Rigidbody>();
  // The script sets the position itself each frame, so gravity and collisions must not move the
  // body as well.
  body_->isKinematic = true;
  body_->useGravity = false;

  if (!pathLine) {
    engine::GameObject* carrier = nullptr;
    if (!pathLineName.empty()) {
      carrier = engine::GameObject::Find(pathLineName);
    } else if (!pathLineTag.empty()) {
      carrier = engine::GameObject::FindWithTag(pathLineTag);
    }
    if (carrier) pathLine = carrier->GetComponent<engine::ui::LineRenderer>();
  }
  if (!pathLine || pathLine->positionCount() < 2) {
    engine::Log::Error("PlaneEnemy: the path line \"{}\" was not found or has fewer than 2 points",
                       pathLineName.empty() ? pathLineTag : pathLineName);
    // Update tests pathLine too, so the plane stays idle even if the component is enabled again.
    pathLine = nullptr;
    SetEnabled(false);
    return;
  }
  // Flight follows this stored list from here on, not the line itself.
  points_ = pathLine->WorldPositions();
  transform().SetPosition(points_.front());

  // Two sources, so that the looping flight sound and the one-shot effects keep their own volume
  // and blend.
  engine::AudioSource& fly = NewSource(gameObject(), true, 1.f);
  fly.volume = flyVolume;
  fly.clip = flySound;
  flySource_ = &fly;
  if (flySound) fly.Play();
  effectSource_ = &NewSource(gameObject(), false, 0.8f);

  health = static_cast<float>(maxHealth);
  if (healthBar) {
    healthBar->SetMaxValue(static_cast<float>(maxHealth));
    healthBar->SetValue(health);
    healthBar->gameObject().SetActive(true);
  } else {
    engine::Log::Warning("PlaneEnemy {}: the health-bar slider is not assigned", name());
  }
  Show(smokeEffectLowHealth, false);
  Show(smokeEffectCrash, false);
  Show(explosionEffect, false);
}

// ---------------------------------------------------------------------------------------------
// Flight and fire

void PlaneEnemy::Update() {
  if (!player_ || !gm_ || !pathLine) return;
  NearWarning();
  if (isFalling) {
    FallStep();
    return;
  }
  if (isDead) return;
  Fly();
  FiringCheck();
}

void PlaneEnemy::NearWarning() {
  if (!flySource_ || !effectSource_ || !flySound || !nearPlayerSound) return;
  const glm::vec3 offset = Horizontal(player_->transform().position() - transform().position());
  // The flag is rearmed when the player leaves the radius, so the sound plays once per approach
  // rather than on each frame. Height does not count towards the distance.
  if (glm::length(offset) <= nearPlayerDistance) {
    if (!hasPlayedNearSound) {
      effectSource_->PlayOneShot(nearPlayerSound, nearVolume);
      hasPlayedNearSound = true;
    }
  } else {
    hasPlayedNearSound = false;
  }
}

void PlaneEnemy::Fly() {
  if (currentPointIndex < 0 || currentPointIndex >= static_cast<int>(points_.size())) currentPointIndex = 0;
  const glm::vec3 goal = points_[static_cast<size_t>(currentPointIndex)];
  const glm::vec3 before = transform().position();
  const glm::vec3 after = engine::math::MoveTowards(before, goal, flySpeed * engine::Time::deltaTime());
  transform().SetPosition(after);
  const glm::vec3 ahead = goal - after;
  // On the point itself there is no direction to look along, so the rotation is kept.
  if (glm::dot(ahead, ahead) > 1e-10f) {
    transform().SetRotation(engine::math::Slerp(transform().rotation(), engine::math::LookRotation(ahead),
                                                rotationSpeed * engine::Time::deltaTime()));
  }
  // Measured from the position before the step. A plane that lands on a point from further off
  // therefore rests there for one frame and then takes the next index. The remainder closes the
  // loop: with 4 points, 3 is followed by 0.
  if (engine::math::Distance(before, goal) < ARRIVAL_DISTANCE) {
    currentPointIndex = (currentPointIndex + 1) % static_cast<int>(points_.size());
  }
}

void PlaneEnemy::FiringCheck() {
  const glm::vec3 toPlayer = Horizontal(player_->transform().position() - transform().position());
  const glm::vec3 heading = Horizontal(transform().forward());
  // A vector with no horizontal length has no angle. It counts as 0, so a player straight below is
  // treated as faced.
  const bool either0 = glm::dot(toPlayer, toPlayer) < 1e-10f || glm::dot(heading, heading) < 1e-10f;
  const float angle = either0 ? 0.f : engine::math::Angle(toPlayer, heading);
  if (glm::length(toPlayer) <= attackRange && angle <= facingAngle && fireCooldown <= 0.f) {
    Fire();
  } else {
    // The cooldown also runs while the player is out of reach and may fall below 0. Fire sets it
    // anew, so waiting earns no extra shots.
    fireCooldown -= engine::Time::deltaTime();
  }
}

void PlaneEnemy::Fire() {
  fireCooldown = fireRate;
  const glm::vec2 scatter = engine::Random::InsideUnitCircle();
  const glm::vec3 player = player_->transform().position();
  // The scatter lies within a unit circle and the aim is at height 0, not at the player's. With
  // scatterRange 2, a scatter of (0.5, -0.5) and the player at (10, 3, 4), the aim is (11, 0, 3).
  const glm::vec3 aim{player.x + scatter.x * scatterRange, 0.f, player.z + scatter.y * scatterRange};
  const glm::vec3 muzzle = firePoint ? firePoint->position() : transform().position();
  if (engine::GameObject* shot = bulletPool_.GetObject()) {
    const glm::vec3 line = aim - muzzle;
    shot->transform().SetPositionAndRotation(
        muzzle, glm::dot(line, line) > 1e-10f ? engine::math::LookRotation(line) : transform().rotation());
    shot->SetActive(true);
    // A reused copy may still hold the values of its last shot, so they are all written again.
    if (auto* bullet = shot->GetComponent<Bullet>()) {
      bullet->targetPosition = aim;
      bullet->shooterType = ShooterType::Airplane;
      bullet->damage = DamagePower;
      bullet->isActive = true;
    }
  }
  if (muzzleFlashTemplate) {
    const glm::quat facing = firePoint ? firePoint->rotation() : transform().rotation();
    Destroy(Instantiate(*muzzleFlashTemplate, muzzle, facing), 1.f);
    // One run at a time: shots fired while the clips are still being played start no second run.
    if (!shootSound.empty() && !isPlayingShootSounds) StartRoutine(ShootSounds());
  }
}

engine::Routine PlaneEnemy::ShootSounds() {
  isPlayingShootSounds = true;
  for (const engine::AudioClipPtr& clip : shootSound) {
    if (effectSource_ && clip) effectSource_->PlayOneShot(clip, shootVolume);
    co_await engine::Wait(0.1f);
  }
  isPlayingShootSounds = false;
}

// ---------------------------------------------------------------------------------------------
// Damage and the fall

void PlaneEnemy::TakeDamage(float damage) {
  if (isDead) return;
  health -= damage;
  if (healthBar) healthBar->SetValue(health);
  // Whole-number half: 25 for a maxHealth of 50 or 51. The flag keeps later hits from switching
  // the smoke on again.
  if (health <= static_cast<float>(maxHealth / 2) && smokeEffectLowHealth && !lowHealthSmokeActive) {
    smokeEffectLowHealth->SetActive(true);
    lowHealthSmokeActive = true;
  }
  if (health > 0.f) return;
  // Dead before the report, so that whatever the report sets off cannot make it twice.
  isDead = true;
  isFalling = true;
  EnemyEvents::ReportDeath(&gameObject(), WaveEnemyType::Plane);
  if (healthBar) healthBar->gameObject().SetActive(false);
  if (flySource_) flySource_->Stop();
  // Cuts off a warning or shot still sounding. FallStep plays the crash through this same source
  // afterwards.
  if (effectSource_) effectSource_->Stop();
  if (body_) {
    body_->isKinematic = true;
    body_->useGravity = false;
  }
  Show(smokeEffectLowHealth, false);
  Show(smokeEffectCrash, true);
}

void PlaneEnemy::FallStep() {
  const float dt = engine::Time::deltaTime();
  scriptedFallVelocity += scriptedGravity * dt;
  // Forward outweighs down by 150 to 1, so a level plane starts its dive at about 0.4 degrees. The
  // turn below tips forward lower, which makes the next frame's dive steeper.
  const glm::vec3 dive = glm::normalize(glm::vec3(0.f, -1.f, 0.f) + 150.f * transform().forward());
  transform().SetPosition(transform().position() + dive * scriptedFallVelocity * dt);
  transform().SetRotation(
      engine::math::Slerp(transform().rotation(), engine::math::LookRotation(dive), dt * fallRotationSpeed));
  if (smokeEffectCrash && !smokeEffectCrash->activeSelf()) smokeEffectCrash->SetActive(true);
  if (crashSound && effectSource_ && !hasPlayedCrashSound) {
    effectSource_->PlayOneShot(crashSound, crashVolume);
    hasPlayedCrashSound = true;
  }
  // The plane lives on for a second after this point and keeps falling, so removing_ stops the
  // explosion and removal from being started again.
  if (transform().position().y >= 1.f || removing_) return;
  removing_ = true;
  if (explosionEffect && !explosionEffect->activeSelf()) {
    // Out of the plane, which goes before the explosion has burnt out.
    explosionEffect->transform().SetParent(nullptr);
    explosionEffect->transform().SetPositionAndRotation(transform().position(), engine::math::Identity());
    explosionEffect->SetActive(true);
    Destroy(explosionEffect.get(), 5.f);
  }
  Destroy(gameObject(), 1.f);
}

void PlaneEnemy::OnTriggerEnter(engine::Collider& other) {
  // Works apart from the height test in FallStep: contact with ground or water spawns its own
  // explosion from a template.
  if (!other.CompareTag("Ground") && !other.CompareTag("water")) return;
  if (explosionEffectDead) Instantiate(*explosionEffectDead, transform().position(), engine::math::Identity());
}

}  // namespace game
