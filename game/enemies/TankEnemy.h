#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/battle/WaveTypes.h"
#include "game/enemies/ObjectPool.h"

namespace engine {
class AudioSource;
class MeshRenderer;
class NavMeshAgent;
namespace ui {
class Slider;
}
}  // namespace engine

namespace game {

class GM;
class SoundManager;

// An armoured vehicle: starts at a random point of its group, drives its path of waypoints,
// and at each waypoint turns to the player, shells the position the player holds and now and
// then drives on, back and forth along the path until it is destroyed. Explosions destroy it
// outright. The boss ironclad is the same machine with more armour, more guns and its own
// report.
class TankEnemy : public engine::Behaviour {
 public:
  std::string pathParentName = "TankPath1";
  std::string spawnPointsParentName = "TankSpawnPoints1";
  const engine::Template* bulletTemplate = nullptr;  // templates outlive every battle
  engine::Ref<engine::Transform> firePoint;
  const engine::Template* muzzleFlashTemplate = nullptr;
  float rotationSpeed = 5.f;
  float moveSpeed = 3.f;
  float fireRate = 2.f;
  int maxHealth = 100;
  int PowerDamage = 20;
  engine::Ref<engine::ui::Slider> healthBar;
  bool useNavigation = true;
  float stoppingDistance = 2.f;
  float moveChance = 0.5f;
  std::vector<engine::Ref<engine::MeshRenderer>> wheelRenderers;
  float wheelRotationSpeed = 1.f;
  const engine::Template* explosionEffectTemplate = nullptr;
  glm::vec3 offsetExplosion{0.f};
  engine::AudioClipPtr moveClip;
  float moveVolume = 0.7f;

  // Further guns that fire with the main one (the ironclad's second turret).
  std::vector<engine::Ref<engine::Transform>> extraFirePoints;
  // Shown from half health on: smoke and fire from a badly hit hull.
  engine::Ref<engine::GameObject> smokeEffectLowHealth;
  // What the death is reported as.
  WaveEnemyType reportType = WaveEnemyType::Tank;

  std::vector<engine::Ref<engine::Transform>> movePoints;
  std::vector<engine::Ref<engine::Transform>> spawnPoints;
  float health = 0.f;
  float fireCooldown = 0.f;
  int currentMovePointIndex = 0;
  bool movingForward = true;
  glm::vec3 lastPosition{0.f};
  bool isDead = false;
  bool isMovingSoundPlaying = false;
  bool isdamaged = false;
  bool lowHealthSmokeActive = false;

  static constexpr float EXPLOSION_DAMAGE = 1000.f;
  static constexpr int POOL_SIZE = 20;
  // An agent brakes to a halt at its stopping distance, a hair's breadth outside it.
  static constexpr float ARRIVAL_SLACK = 0.05f;

  void TakeDamage(float damage);
  // The next waypoint of the back-and-forth patrol.
  void AdvanceWaypoint();
  bool IsMoving() const;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

  ObjectPool& bulletPool() { return bulletPool_; }

 private:
  void FindPoints();
  void TurnTowards(glm::vec3 point);
  void ScrollWheels();
  void FiringStep();
  void FireFrom(engine::Transform* muzzle);
  void UpdateEngineSound();
  glm::vec3 CurrentWaypoint() const;
  engine::Routine SettlePhysics();

  engine::Ref<engine::NavMeshAgent> agent_;
  engine::Ref<engine::AudioSource> audio_;
  engine::Ref<engine::GameObject> player_;
  engine::Ref<GM> gm_;
  engine::Ref<SoundManager> sounds_;
  ObjectPool bulletPool_;
};

}  // namespace game
