/*
 * Drives a tank between waypoints, fires at the player from them and handles its damage and death.
 * Awake puts it on a random spawn point and collects the waypoints. Update drives towards the
 * current one, by agent or in a straight line, and once there turns to the player and runs
 * FiringStep, whose volleys may pick the next waypoint. Wheels and engine sound come after the
 * move, as both depend on where it ended. TakeDamage sets isDead, which stops Update, and has the
 * tank destroyed shortly afterwards.
 */
#include "game/enemies/TankEnemy.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Timer.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Slider.h"
#include "game/audio/SoundManager.h"
#include "game/battle/GM.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/EnemyEvents.h"

namespace game {
namespace {

float Flat(glm::vec3 a, glm::vec3 b) { return engine::math::Distance({a.x, 0.f, a.z}, {b.x, 0.f, b.z}); }

// The children's order is kept and becomes the driving order for movePoints. A parent that is not
// found gives an empty list, which the caller has to handle.
std::vector<engine::Ref<engine::Transform>> ChildrenOf(const std::string& parentName) {
  std::vector<engine::Ref<engine::Transform>> points;
  if (engine::GameObject* parent = engine::GameObject::Find(parentName)) {
    for (engine::Transform* child : parent->transform().children()) points.emplace_back(child);
  }
  return points;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation

void TankEnemy::Awake() {
  agent_ = GetComponent<engine::NavMeshAgent>();
  gm_ = FindObjectOfType<GM>();
  if (bulletTemplate) {
    bulletPool_ = ObjectPool(*bulletTemplate, POOL_SIZE);
  } else {
    engine::Log::Error("TankEnemy {}: no shell template", name());
  }
  player_ = engine::GameObject::FindWithTag("Player");

  audio_ = GetComponent<engine::AudioSource>();
  if (!audio_) {
    auto* source = gameObject().AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = 1.f;
    audio_ = source;
  }
  sounds_ = FindObjectOfType<SoundManager>();
  if (sounds_ && !sounds_->EffectSound) audio_->mute = true;

  FindPoints();

  health = static_cast<float>(maxHealth);
  if (useNavigation && agent_) {
    agent_->speed = moveSpeed;
    // The agent halts at the distance Update tests for. Were it to halt further out than that plus
    // the slack, the firing branch would not be reached.
    agent_->stoppingDistance = stoppingDistance;
  }
  if (healthBar) {
    healthBar->SetMaxValue(static_cast<float>(maxHealth));
    healthBar->SetValue(health);
    healthBar->gameObject().SetActive(true);
  }
  if (smokeEffectLowHealth) smokeEffectLowHealth->SetActive(false);
  // Taken after FindPoints has moved the tank; otherwise the first frame would count the jump to
  // the spawn point as driving and spin the wheels.
  lastPosition = transform().position();
  // The body is checked here because SettlePhysics uses it at once without a test.
  if (GetComponent<engine::Rigidbody>()) StartRoutine(SettlePhysics());
}

void TankEnemy::FindPoints() {
  spawnPoints = ChildrenOf(spawnPointsParentName);
  if (spawnPoints.empty()) {
    engine::Log::Warning("TankEnemy: نقاط اسپاون پیدا نشد! والد: {}", spawnPointsParentName);
  } else {
    const auto& point = spawnPoints[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(spawnPoints.size())))];
    transform().SetPositionAndRotation(point->position(), point->rotation());
    // The agent goes where the tank was put, not where it was created.
    if (useNavigation && agent_) agent_->Warp(point->position());
  }
  movePoints = ChildrenOf(pathParentName);
  if (movePoints.empty()) engine::Log::Error("TankEnemy: مسیر حرکت پیدا نشد! والد مسیر: {}", pathParentName);
}

engine::Routine TankEnemy::SettlePhysics() {
  GetComponent<engine::Rigidbody>()->isKinematic = true;
  co_await engine::Wait(0.1f);
  // A wreck stays kinematic.
  if (isDead) co_return;
  // Looked up again, since the body may have been removed during the wait.
  if (auto* body = GetComponent<engine::Rigidbody>()) body->isKinematic = false;
}

// ---------------------------------------------------------------------------------------------
// Driving and firing

glm::vec3 TankEnemy::CurrentWaypoint() const {
  // The index must be in range and the point present; Update and AdvanceWaypoint see to both
  // before calling. The tank's own height replaces the point's, so the target lies level with the
  // tank.
  const glm::vec3 point = movePoints[static_cast<size_t>(currentMovePointIndex)]->position();
  return {point.x, transform().position().y, point.z};
}

void TankEnemy::Update() {
  if (isDead || !player_ || !gm_ || movePoints.empty()) return;
  if (currentMovePointIndex < 0 || currentMovePointIndex >= static_cast<int>(movePoints.size()) ||
      !movePoints[static_cast<size_t>(currentMovePointIndex)]) {
    return;
  }
  const glm::vec3 target = CurrentWaypoint();
  if (useNavigation && agent_) {
    // While a path is still being computed the remaining distance says nothing reliable, so a
    // pending path counts as driving.
    if (agent_->pathPending() || agent_->remainingDistance() > stoppingDistance + ARRIVAL_SLACK) {
      TurnTowards(target);
      agent_->SetDestination(target);
    } else {
      TurnTowards(player_->transform().position());
      FiringStep();
    }
  } else if (Flat(transform().position(), target) <= stoppingDistance) {
    // Without an agent, arrival is measured on the flat and without the slack.
    TurnTowards(player_->transform().position());
    FiringStep();
  } else {
    TurnTowards(target);
    transform().SetPosition(engine::math::MoveTowards(transform().position(), target, moveSpeed * engine::Time::deltaTime()));
  }
  // After the step, so that the distance covers a straight drive as well as the agent's move.
  ScrollWheels();
  lastPosition = transform().position();
  UpdateEngineSound();
}

bool TankEnemy::IsMoving() const {
  if (useNavigation) return agent_ && agent_->remainingDistance() > stoppingDistance + ARRIVAL_SLACK;
  if (movePoints.empty() || currentMovePointIndex >= static_cast<int>(movePoints.size()) ||
      !movePoints[static_cast<size_t>(currentMovePointIndex)]) {
    return false;
  }
  return Flat(transform().position(), movePoints[static_cast<size_t>(currentMovePointIndex)]->position()) > stoppingDistance;
}

void TankEnemy::TurnTowards(glm::vec3 point) {
  glm::vec3 look = point - transform().position();
  look.y = 0.f;
  // A point straight above or below gives no direction to turn to.
  if (glm::dot(look, look) < 1e-10f) return;
  transform().SetRotation(engine::math::Slerp(transform().rotation(), engine::math::LookRotation(look),
                                              rotationSpeed * engine::Time::deltaTime()));
}

void TankEnemy::ScrollWheels() {
  if (wheelRenderers.empty() || !IsMoving()) return;
  const float dt = engine::Time::deltaTime();
  if (dt <= 0.f) return;
  // The time cancels out, so the scroll depends on the distance covered and not on the frame rate.
  // Moving 0.1 in 0.02 seconds is a speed of 5, and 5 x 0.02 brings back 0.1, times
  // wheelRotationSpeed.
  const float speed = engine::math::Distance(transform().position(), lastPosition) / dt;
  for (const auto& renderer : wheelRenderers) {
    if (renderer && renderer->material) renderer->material->mainTextureOffset.y += speed * wheelRotationSpeed * dt;
  }
}

void TankEnemy::FiringStep() {
  // The cooldown runs only while the tank stands at a waypoint, as this method is not called on
  // the way. The frame that brings it to 0 still returns, and the volley follows on the next one.
  if (fireCooldown > 0.f) {
    fireCooldown -= engine::Time::deltaTime();
    return;
  }
  // A missing main muzzle makes FireFrom use the tank's own position, while missing extra guns are
  // skipped. All guns share one cooldown.
  FireFrom(firePoint.get());
  for (const auto& gun : extraFirePoints) {
    if (gun) FireFrom(gun.get());
  }
  fireCooldown = fireRate;
  // Drawn once per volley: a moveChance of 0.25 sends the tank on after about one volley in four.
  if (engine::Random::Value() < moveChance) AdvanceWaypoint();
}

void TankEnemy::FireFrom(engine::Transform* muzzle) {
  const glm::vec3 at = muzzle ? muzzle->position() : transform().position();
  const glm::quat facing = muzzle ? muzzle->rotation() : transform().rotation();
  if (engine::GameObject* shell = bulletPool_.GetObject()) {
    shell->transform().SetPositionAndRotation(at, facing);
    shell->SetActive(true);
    if (auto* bullet = shell->GetComponent<Bullet>()) {
      // The player's position at the moment of firing, without scatter. It is written for each
      // shot because a pooled shell may still hold its last target.
      bullet->targetPosition = player_->transform().position();
      bullet->shooterType = ShooterType::Tank;
      bullet->damage = PowerDamage;
      bullet->isActive = true;
    }
  }
  if (muzzleFlashTemplate) {
    Destroy(Instantiate(*muzzleFlashTemplate, at, facing), 1.f);
    if (sounds_) sounds_->PlaySound_TankShot();
  }
}

void TankEnemy::AdvanceWaypoint() {
  const int count = static_cast<int>(movePoints.size());
  // With a single point there is nowhere else to go, and a step would leave the list.
  if (count < 2) return;
  // Runs back and forth along the list instead of looping. Four points are visited as 0, 1, 2, 3,
  // 2, 1, 0, 1; the direction flips on reaching an end, so the index stays in range.
  if (movingForward) {
    currentMovePointIndex += 1;
    if (currentMovePointIndex >= count - 1) movingForward = false;
  } else {
    currentMovePointIndex -= 1;
    if (currentMovePointIndex <= 0) movingForward = true;
  }
  // The agent's remaining distance still measures the old waypoint; without a new
  // destination it would read as arrived and the tank would never drive on.
  if (useNavigation && agent_ && movePoints[static_cast<size_t>(currentMovePointIndex)]) {
    agent_->SetDestination(CurrentWaypoint());
  }
}

void TankEnemy::UpdateEngineSound() {
  if (!moveClip || !audio_) return;
  const bool moving = IsMoving();
  // Acts only when the state changes, because calling Play on each frame would keep starting the
  // clip over.
  if (moving && !isMovingSoundPlaying) {
    audio_->clip = moveClip;
    audio_->loop = true;
    audio_->volume = moveVolume;
    audio_->Play();
    isMovingSoundPlaying = true;
  } else if (!moving && isMovingSoundPlaying) {
    audio_->Stop();
    isMovingSoundPlaying = false;
  }
}

// ---------------------------------------------------------------------------------------------
// Damage

void TankEnemy::OnTriggerEnter(engine::Collider& other) {
  // After a bomb hit, further bomb contacts are ignored for one second, so a blast that enters the
  // trigger several times counts once. Damage through TakeDamage is not held back by this flag.
  if (!other.CompareTag("bomb") || isdamaged) return;
  isdamaged = true;
  TakeDamage(EXPLOSION_DAMAGE);
  // A tank killed by this hit is gone after 0.5 seconds, before the timer fires, so the callback
  // holds a Ref and tests it.
  engine::Timer::After(*this, 1.f, [self = engine::Ref<TankEnemy>(*this)] {
    if (self) self->isdamaged = false;
  });
}

void TankEnemy::TakeDamage(float damage) {
  if (isDead) return;
  health -= damage;
  if (healthBar) healthBar->SetValue(health);
  // The half is a whole number: a maxHealth of 101 starts the smoke at 50.
  if (smokeEffectLowHealth && !lowHealthSmokeActive && health <= static_cast<float>(maxHealth / 2)) {
    smokeEffectLowHealth->SetActive(true);
    lowHealthSmokeActive = true;
  }
  if (health > 0.f) return;
  // Dead before the report, so that whatever the report sets off cannot make it twice.
  isDead = true;
  if (agent_) agent_->Stop();
  if (healthBar) healthBar->gameObject().SetActive(false);
  if (auto* body = GetComponent<engine::Rigidbody>()) {
    body->isKinematic = true;
    body->velocity = glm::vec3(0.f);
    body->angularVelocity = glm::vec3(0.f);
  }
  // The wreck stays for another half second, and with its collider off nothing runs into it
  // meanwhile.
  if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
  if (audio_) audio_->Stop();
  if (explosionEffectTemplate) {
    // Created as an object of its own, so its 5 seconds are not cut short when the tank goes.
    Destroy(Instantiate(*explosionEffectTemplate, transform().position() + offsetExplosion, engine::math::Identity()), 5.f);
  }
  // Reported before the removal is requested, while the tank that the pointer names still exists.
  EnemyEvents::ReportDeath(&gameObject(), reportType);
  Destroy(gameObject(), 0.5f);
}

}  // namespace game
