#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/enemies/EnemyScriptable.h"
#include "game/enemies/ObjectPool.h"

namespace engine {
class Animator;
class AudioSource;
class NavMeshAgent;
namespace ui {
class Slider;
}
}  // namespace engine

namespace game {

class GM;
class EnemyMovement;
class GunLerpRotation;

// What a soldier is doing. Death is carried by the dead flag; the last two are never entered.
enum class EnemyState { Idle = 0, IdleCrouch = 1, Run = 2, RunToCover = 3, ShootingPlayer = 4, Dying = 5, Dead = 6 };

// One attacking infantry soldier: picks a defender, runs from cover to cover, fires pooled
// bullets at its target, takes damage, and reports its death to the death hub.
class Enemy : public engine::Behaviour {
 public:
  EnemyState state = EnemyState::Idle;
  std::shared_ptr<const EnemyScriptable> enemyScriptable;
  int enemyIndex = 0;
  engine::Ref<engine::Transform> pointhit;  // muzzle: bullets, flash and sight ray start here
  const engine::Template* MazleFlash = nullptr;
  bool useNavigation = true;
  bool useLineOfSight = true;
  const engine::Template* bulletTemplate = nullptr;  // templates outlive every battle
  ObjectPool bulletPool;
  engine::Ref<engine::GameObject> Player;
  engine::Ref<engine::ui::Slider> healthBar;
  engine::Ref<engine::GameObject> healthBarRoot;
  engine::Ref<engine::GameObject> healthBarCanvas;
  bool hideWhenBehindPlayer = false;

  // From the kind's record
  int wrongAccuracy = 0;
  int powerDamage = 0;
  float rateGun = 0.f;
  float minCoverDistance = 0.f;
  float maxPlayerDistance = 0.f;
  float minPlayerDistance = 0.f;
  float health = 0.f;
  float speed = 0.f;

  float distanceToCover = 0.f;
  float distanceToPlayer = 0.f;
  float shootCooldown = 0.f;
  bool isDead = false;
  int playerMask = 0;
  bool isStartedFire = false;
  bool isPositioned = false;
  bool lastFireWasCrouch = false;
  std::vector<engine::Ref<engine::GameObject>> enemyCovers;
  int indexCover = 0;
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::GameObject> currentTarget;
  std::vector<engine::Ref<engine::GameObject>> targets;
  engine::Ref<engine::GameObject> stoneWall;
  int shotsFired = 0;
  int maxShotsBeforeMove = 3;
  float capsuleTopOffset = 1.8f;
  bool isInGas = false;
  engine::Ref<engine::GameObject> LensSniper;
  bool insideBoat = false;  // set by the boat that carries the soldier
  // A kind that hides from what it sees: while it has sight of a defender its runs to cover
  // go where the hider sends the agent instead of to the cover points.
  engine::Ref<EnemyMovement> hiding;

  static constexpr float RUN_TO_COVER_SPEED = 7.f;  // without a kind
  static constexpr float COVER_RUN_FACTOR = 2.f;
  static constexpr float TURN_RATE = 15.f;
  static constexpr float BOMB_DAMAGE = 100.f;
  static constexpr float GAS_DAMAGE = 10.f;
  static constexpr float GAS_INTERVAL = 0.5f;
  static constexpr float REMOVAL_DELAY = 6.f;

  // Every damage source calls this with its final amount.
  void TakeDamage(float damage);
  // Follows the stored effects switch.
  void SoundManagerEnemy();
  static std::string GetCoverTag(int index);
  int FindNearestCover();
  bool CanSeePlayer();

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  const Enemies* Kind() const;  // the record of enemyIndex, or null when invalid
  void InitializeVariables();
  void BuildTargets();
  engine::GameObject* RandomTarget() const;
  void RunStateMachine();
  void DetectPlayer();
  void NearCover();
  void FireGun();
  void StopAgent();
  // Moves towards the point at the soldier's own height, by agent or in a straight line.
  void MoveTo(glm::vec3 point);
  void TurnTowards(glm::vec3 point);
  void PlaceHealthBar();
  GunLerpRotation* PlayerAim() const;
  glm::vec3 RandomPointOnWall() const;
  glm::vec3 Muzzle() const;
  engine::Routine SettlePhysics();
  engine::Routine Gas_Damage();

  engine::Ref<engine::Animator> animator_;
  engine::Ref<engine::AudioSource> audio_;
  engine::Ref<engine::NavMeshAgent> agent_;
  engine::Ref<GM> gm_;
  bool enabledOnce_ = false;
  // Where the health bar was last put: facing which player, and the anchor's and the
  // player's change stamps then.
  const engine::Transform* barPlayer_ = nullptr;
  uint64_t barStamp_ = 0;
  uint64_t playerStamp_ = 0;
  glm::vec3 barFacing_{0.f};
};

}  // namespace game
