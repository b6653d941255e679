/*
 * Holds an attacking plane's settings, its running state and the references it works with. Awake
 * reads the settings, fills the private references and turns the path line into points_; Update
 * flies and fires from these. Callers deal damage through TakeDamage, and the state it sets leads
 * Update from flight into the fall.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/enemies/ObjectPool.h"

namespace engine {
class AudioSource;
class Rigidbody;
namespace ui {
class LineRenderer;
class Slider;
}  // namespace ui
}  // namespace engine

namespace game {

class GM;

// An attacking aeroplane: circles a closed path at constant speed, strafes the player when it
// passes close while facing them, and when shot down dives, explodes on the ground and is
// removed.
class PlaneEnemy : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::LineRenderer> pathLine;
  // Used only when no line is assigned. The tag is tried when this name is empty, not when the
  // name finds nothing.
  std::string pathLineName = "PlanePath1";
  std::string pathLineTag = "PlanePath1";
  float flySpeed = 5.f;
  float rotationSpeed = 5.f;
  float fallRotationSpeed = 2.f;
  // Seconds between shots, so a larger value fires more slowly: 0.5 allows about two shots a
  // second.
  float fireRate = 0.5f;
  float attackRange = 5.f;
  float scatterRange = 2.f;
  // Largest horizontal angle to either side of the heading, so 45 opens a cone of 90 in all.
  float facingAngle = 45.f;
  const engine::Template* bulletTemplate = nullptr;  // templates outlive every battle
  engine::Ref<engine::Transform> firePoint;
  const engine::Template* muzzleFlashTemplate = nullptr;
  std::vector<engine::AudioClipPtr> shootSound;
  float shootVolume = 1.f;
  int DamagePower = 2;
  int maxHealth = 50;
  engine::Ref<engine::ui::Slider> healthBar;
  engine::Ref<engine::GameObject> smokeEffectLowHealth;
  engine::Ref<engine::GameObject> smokeEffectCrash;
  // An existing object that FallStep detaches and switches on, whereas explosionEffectDead is a
  // template copied on contact.
  engine::Ref<engine::GameObject> explosionEffect;
  const engine::Template* explosionEffectDead = nullptr;
  engine::AudioClipPtr flySound;
  engine::AudioClipPtr nearPlayerSound;
  engine::AudioClipPtr crashSound;
  float nearPlayerDistance = 10.f;
  float flyVolume = 0.5f;
  float nearVolume = 1.f;
  float crashVolume = 1.f;

  float health = 0.f;
  float fireCooldown = 0.f;
  bool isDead = false;
  // Set together with isDead. Update tests this one first, because a dead plane still has to fall.
  bool isFalling = false;
  int currentPointIndex = 0;
  bool lowHealthSmokeActive = false;
  bool hasPlayedNearSound = false;
  bool hasPlayedCrashSound = false;
  bool isPlayingShootSounds = false;
  // Speed along the dive direction, not straight down. It grows by scriptedGravity each second,
  // reaching 9 after one second by default.
  float scriptedFallVelocity = 0.f;
  float scriptedGravity = 9.f;

  static constexpr int POOL_SIZE = 20;
  static constexpr float ARRIVAL_DISTANCE = 0.1f;

  void TakeDamage(float damage);

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

  ObjectPool& bulletPool() { return bulletPool_; }
  engine::AudioSource* flySource() const { return flySource_.get(); }
  engine::AudioSource* effectSource() const { return effectSource_.get(); }
  // The path's points in the world, as flown.
  const std::vector<glm::vec3>& pathPoints() const { return points_; }

 private:
  void NearWarning();
  void Fly();
  void FiringCheck();
  void Fire();
  void FallStep();
  engine::Routine ShootSounds();

  engine::Ref<engine::GameObject> player_;
  engine::Ref<GM> gm_;
  engine::Ref<engine::Rigidbody> body_;
  engine::Ref<engine::AudioSource> flySource_;
  engine::Ref<engine::AudioSource> effectSource_;
  ObjectPool bulletPool_;
  std::vector<glm::vec3> points_;
  // Set once the fall has reached the ground, so that removal is started a single time.
  bool removing_ = false;
};

}  // namespace game
