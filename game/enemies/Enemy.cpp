/*
 * Drives one enemy soldier from creation to death. `Awake` gathers components, copies the figures
 * of its kind and lists its covers and possible targets; after that `Update` steps a state machine
 * that runs to a cover, settles there, fires a number of shots and runs again. `target` is where
 * the soldier is heading or shooting and is rewritten by several steps, while `currentTarget` is
 * the opponent it faces. Damage arrives through `TakeDamage`, also from bombs and gas, and
 * `isDead` then stops the state machine for good.
 */
#include "game/enemies/Enemy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Slider.h"
#include "game/arsenal/GunLerpRotation.h"
#include "game/battle/GM.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/EnemyEvents.h"
#include "game/enemies/EnemyMovement.h"

namespace game {
namespace {

constexpr const char* RUN = "run";
constexpr const char* IDLE_CROUCH = "idlecrouch";

glm::vec3 Horizontal(glm::vec3 v) { return {v.x, 0.f, v.z}; }

}  // namespace

// The index is the soldier's `enemyIndex`, so the kind decides which covers it may use. Index 0
// and unknown ones share the general tag.
std::string Enemy::GetCoverTag(int index) {
  switch (index) {
    case 1: return "PistolCover";
    case 2: return "shotgunCover";
    case 3: return "MGCover";
    case 4: return "SniperCover";
    default: return "EnemyCover";
  }
}

// ---------------------------------------------------------------------------------------------
// Creation

void Enemy::Awake() {
  animator_ = GetComponent<engine::Animator>();
  audio_ = GetComponent<engine::AudioSource>();
  agent_ = GetComponent<engine::NavMeshAgent>();
  gm_ = FindObjectOfType<GM>();
  if (bulletTemplate) {
    // The pool belongs to this soldier alone. Without a template it stays as constructed, and the
    // error is logged once here.
    bulletPool = ObjectPool(*bulletTemplate, 20);
  } else {
    engine::Log::Error("Enemy {}: no bullet template", name());
  }
  if (!stoneWall) stoneWall = engine::GameObject::FindWithTag("StoneWall");
  if (!stoneWall) engine::Log::Error("StoneWall not found!");
  // The order matters: this call finds `Player` and uses `audio_`, `BuildTargets` needs `Player`,
  // and `RandomTarget` needs the list that `BuildTargets` makes.
  InitializeVariables();
  BuildTargets();
  target = RandomTarget();
  if (!target) engine::Log::Error("No valid targets found!");
  if (healthBar) {
    if (const Enemies* kind = Kind()) healthBar->SetMaxValue(kind->Health);
    healthBar->SetValue(health);
  } else {
    engine::Log::Warning("Enemy {}: the health-bar slider is not assigned", name());
  }
  currentTarget = RandomTarget();
}

// Null when the table is unset or the index lies outside it, so callers have to test the result
// before reading a figure.
const Enemies* Enemy::Kind() const {
  if (!enemyScriptable || enemyIndex < 0 || enemyIndex >= static_cast<int>(enemyScriptable->enemys.size())) return nullptr;
  return &enemyScriptable->enemys[static_cast<size_t>(enemyIndex)];
}

void Enemy::InitializeVariables() {
  Player = engine::GameObject::FindWithTag("Player");
  playerMask = engine::LayerMask::GetMask("Player");
  const Enemies* record = Kind();
  // Without a record the fields keep their initial values and no covers are collected; only
  // `Player` and the mask are set by then.
  if (!record) {
    engine::Log::Error("enemyScriptable or enemyIndex is invalid!");
    return;
  }
  const Enemies& kind = *record;
  wrongAccuracy = kind.WrongAccuracy;
  powerDamage = kind.PowerDamage;
  rateGun = kind.firingRate;
  minCoverDistance = kind.MinDis_cover;
  maxPlayerDistance = kind.Player_detection_distance;
  minPlayerDistance = kind.Min_Dis_Player;
  health = kind.Health;
  speed = kind.speed;
  MazleFlash = kind.MuzleFlash;
  if (audio_ && !kind.clip.empty()) audio_->clip = kind.clip.front();
  state = EnemyState::Idle;
  enemyCovers.clear();
  for (engine::GameObject* cover : engine::GameObject::FindGameObjectsWithTag(GetCoverTag(enemyIndex))) {
    enemyCovers.emplace_back(cover);
  }
  // A preference that was never stored reads as 0 and therefore mutes the soldier.
  if (audio_ && engine::Prefs::Current().GetInt("Effect", 0) == 0) audio_->mute = true;
  shotsFired = 0;
  isPositioned = false;
}

// The list is a snapshot: defenders that are inactive now, or appear later, are not in it until it
// is built again.
void Enemy::BuildTargets() {
  targets.clear();
  if (Player) {
    targets.push_back(Player);
  } else {
    engine::Log::Warning("Player with tag 'Player' not found!");
  }
  for (engine::GameObject* defender : engine::GameObject::FindGameObjectsWithTag("NPCPlayer")) {
    if (defender->activeInHierarchy()) targets.emplace_back(defender);
  }
  if (targets.empty()) engine::Log::Error("No targets (Player or NPCPlayer) found!");
}

engine::GameObject* Enemy::RandomTarget() const {
  // The upper bound of the integer `Range` is exclusive, so the size itself is never drawn. An
  // empty list falls back to the player, which may be null.
  if (targets.empty()) return Player.get();
  return targets[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(targets.size())))].get();
}

void Enemy::OnEnable() {
  if (enabledOnce_) return;
  // Set before the boat test, so a soldier first enabled aboard a boat does not go through
  // settling at a later enabling either.
  enabledOnce_ = true;
  if (!insideBoat && GetComponent<engine::Rigidbody>()) StartRoutine(SettlePhysics());
}

engine::Routine Enemy::SettlePhysics() {
  // A kinematic body is not moved by gravity or contacts during the short wait after spawning.
  GetComponent<engine::Rigidbody>()->isKinematic = true;
  co_await engine::Wait(0.1f);
  // A boat that took the soldier aboard meanwhile, or a death, keeps the body kinematic.
  if (insideBoat || isDead) co_return;
  // Looked up again because the component may have gone during the wait.
  if (auto* body = GetComponent<engine::Rigidbody>()) body->isKinematic = false;
}

// ---------------------------------------------------------------------------------------------
// Behaviour step

void Enemy::Update() {
  if (isDead) return;
  RunStateMachine();
  // Read after the state machine has run, so a change of state in this frame already decides which
  // way the soldier turns.
  const bool running = state == EnemyState::Run || state == EnemyState::RunToCover;
  if (running) {
    if (indexCover >= 0 && indexCover < static_cast<int>(enemyCovers.size()) && enemyCovers[static_cast<size_t>(indexCover)]) {
      const glm::vec3 cover = enemyCovers[static_cast<size_t>(indexCover)]->transform().position();
      const glm::vec3 offset = Horizontal(cover - transform().position());
      // Within 0.1 m of the cover (0.01 is the square) the direction swings wildly with tiny
      // steps, so the heading is left alone. This turn comes after the state machine's own towards
      // `currentTarget`, which gives the cover the last word during a run.
      if (glm::dot(offset, offset) > 0.01f) TurnTowards(cover);
    }
  } else if (currentTarget) {
    TurnTowards(currentTarget->transform().position());
  }
  PlaceHealthBar();
}

void Enemy::RunStateMachine() {
  engine::Animator* animator = animator_.get();
  switch (state) {
    case EnemyState::Idle:
      if (animator) animator->SetBool(IDLE_CROUCH, false);
      // `isStartedFire` is false until `DetectPlayer` has ended a run, so until then an idle
      // soldier goes for a cover.
      if (!isStartedFire) {
        state = EnemyState::RunToCover;
      } else if (isPositioned) {
        // Arriving at a cover flips `lastFireWasCrouch`. When it is true the soldier shoots
        // directly; when false it goes through `IdleCrouch` first and shoots from there.
        state = lastFireWasCrouch ? EnemyState::ShootingPlayer : EnemyState::IdleCrouch;
      }
      break;
    case EnemyState::IdleCrouch:
      if (animator) animator->SetBool(IDLE_CROUCH, true);
      if (!isStartedFire) {
        // A soldier that crouches at its cover before its first fight passes through `Run` once,
        // where `DetectPlayer` sets `isStartedFire`.
        state = EnemyState::Run;
      } else if (isPositioned) {
        state = EnemyState::ShootingPlayer;
      }
      break;
    case EnemyState::Run:
      if (animator && !animator->GetBool(RUN)) animator->SetBool(RUN, true);
      DetectPlayer();
      if (currentTarget) TurnTowards(currentTarget->transform().position());
      break;
    case EnemyState::RunToCover:
      NearCover();
      if (currentTarget) TurnTowards(currentTarget->transform().position());
      break;
    case EnemyState::ShootingPlayer:
      FireGun();
      if (currentTarget) TurnTowards(currentTarget->transform().position());
      break;
    case EnemyState::Dying:
    case EnemyState::Dead:
      break;
  }
}

void Enemy::DetectPlayer() {
  if (!target) return;
  // `target` need not be the player: after `NearCover` it is the cover just reached, so this run
  // ends almost at once.
  const glm::vec3 goal = target->transform().position();
  distanceToPlayer = engine::math::Distance(transform().position(), goal);
  MoveTo(goal);
  // A new draw of 1 to 14 each frame spreads the stopping distance. With `minPlayerDistance` at 10
  // the soldier may halt anywhere from 24 down to 11, and the repeated draws favour the farther
  // end.
  const int slack = engine::Random::Range(1, 15);
  if (distanceToPlayer <= minPlayerDistance + static_cast<float>(slack) && animator_ && animator_->GetBool(RUN)) {
    isStartedFire = true;
    animator_->SetBool(RUN, false);
    state = EnemyState::Idle;
    StopAgent();
  }
}

void Enemy::NearCover() {
  engine::Animator* animator = animator_.get();
  // The animator's run flag marks a run in progress: while it is set, the cover and speed chosen
  // at the start are kept.
  if (!animator || !animator->GetBool(RUN)) {
    if (animator) animator->SetBool(IDLE_CROUCH, false);
    indexCover = FindNearestCover();
    if (animator) animator->SetBool(RUN, true);
    // Every kind runs to cover at twice its own speed (the standard kind's 3.5 gives 7).
    const Enemies* kind = Kind();
    // Taken from the record and not from `speed`, so repeated runs do not double it again.
    speed = kind ? kind->speed * COVER_RUN_FACTOR : RUN_TO_COVER_SPEED;
    isPositioned = false;
    // A stopped agent moves again with its new run.
    if (useNavigation && agent_) agent_->Resume();
  }
  if (indexCover < 0 || indexCover >= static_cast<int>(enemyCovers.size()) || !enemyCovers[static_cast<size_t>(indexCover)]) {
    return;
  }
  // Overwrites the opponent held in `target`; `FireGun` restores it from `currentTarget` before
  // shooting.
  target = enemyCovers[static_cast<size_t>(indexCover)];
  const glm::vec3 cover = target->transform().position();
  // `MoveTo` would replace the agent's destination with the cover point itself, so only the speed
  // is passed on here.
  if (hiding && hiding->Player && useNavigation && agent_) {
    agent_->speed = speed;  // the hider has chosen the spot
  } else {
    MoveTo(cover);
  }
  const glm::vec3 point{cover.x, transform().position().y, cover.z};
  // With navigation the arrival is measured to the agent's own destination, which may lie beside
  // the cover when a hider chose it. Otherwise the cover is taken at the soldier's height, so a
  // difference in level cannot keep it from arriving.
  distanceToCover = useNavigation && agent_ ? engine::math::Distance(transform().position(), agent_->destination())
                                            : engine::math::Distance(transform().position(), point);
  if (distanceToCover <= minCoverDistance) {
    StopAgent();
    if (animator) animator->SetBool(RUN, false);
    // Positioning allows firing, and a new opponent is drawn for each stay, so soldiers do not
    // keep shooting at the same one from cover to cover.
    isPositioned = true;
    currentTarget = RandomTarget();
    lastFireWasCrouch = !lastFireWasCrouch;
    state = lastFireWasCrouch ? EnemyState::IdleCrouch : EnemyState::Idle;
  }
}

// Picks at random among the three nearest covers, so that soldiers starting close together spread
// out. Distances of 12, 4, 9 and 20 sort to the indices 1, 2, 0, 3, and one of 1, 2 and 0 is
// returned. With no covers the result is -1.
int Enemy::FindNearestCover() {
  if (enemyCovers.empty()) {
    engine::Log::Error("Enemy {}: no cover points tagged \"{}\"", name(), GetCoverTag(enemyIndex));
    return -1;
  }
  const glm::vec3 here = transform().position();
  // Covers that no longer exist keep an infinite distance and sort last. With fewer than three
  // left one of them can still be drawn, which is why `NearCover` tests the entry again.
  std::vector<float> distance(enemyCovers.size(), std::numeric_limits<float>::infinity());
  for (size_t i = 0; i < enemyCovers.size(); ++i) {
    if (enemyCovers[i]) distance[i] = engine::math::Distance(here, enemyCovers[i]->transform().position());
  }
  std::vector<int> order(enemyCovers.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return distance[a] < distance[b]; });
  const int nearest = std::min(static_cast<int>(order.size()), 3);
  return order[static_cast<size_t>(engine::Random::Range(0, nearest))];
}

void Enemy::MoveTo(glm::vec3 point) {
  const glm::vec3 here = transform().position();
  // The goal is kept at the soldier's own height, so moving without navigation never lifts or
  // sinks it.
  const glm::vec3 goal{point.x, here.y, point.z};
  if (useNavigation && agent_) {
    agent_->speed = speed;
    agent_->SetDestination(goal);
  } else {
    transform().SetPosition(engine::math::MoveTowards(here, goal, speed * engine::Time::deltaTime()));
  }
}

void Enemy::StopAgent() {
  if (useNavigation && agent_) agent_->Stop();
}

void Enemy::TurnTowards(glm::vec3 point) {
  engine::Transform& self = transform();
  const glm::vec3 look = Horizontal(point - self.position());
  // A point straight above, below or at the soldier gives no heading.
  if (glm::dot(look, look) < 1e-10f) return;
  // A share of the remaining angle, so the turn slows as it closes in. The clamp keeps a long
  // frame from turning past the goal.
  const float share = std::clamp(TURN_RATE * engine::Time::deltaTime(), 0.f, 1.f);
  const glm::quat current = self.rotation();
  // No x or z part means a pure turn about the vertical, which the shorter arithmetic below
  // depends on.
  if (std::abs(current.x) < 1e-6f && std::abs(current.z) < 1e-6f) {
    // Already facing it (within a millionth of a radian), as a soldier at its post mostly is:
    // nothing to turn.
    const float sine = 2.f * current.y * current.w;
    // With the line above, the double-angle formulas give the forward direction without
    // trigonometry: at 90 degrees y and w are both 0.7071, so the sine is 1 and the cosine 0,
    // which is +x.
    const float cosine = current.w * current.w - current.y * current.y;
    const float along = sine * look.x + cosine * look.z;
    // The cross product over the dot product is the tangent of the angle left. The sign test
    // matters because facing directly away makes the cross product zero as well.
    if (along > 0.f && std::abs(sine * look.z - cosine * look.x) <= 1e-6f * along) return;
    // Upright, as a soldier stands: the spherical blend of two turns about the vertical is the
    // blend of their headings along the shorter way round, at a fraction of the cost.
    const float from = 2.f * std::atan2(current.y, current.w);
    const float to = std::atan2(look.x, look.z);
    // `remainder` brings the difference into half a turn either way. From 170 to -170 degrees it
    // is -340, which becomes 20, and a share of 0.25 leads to 175 rather than back through zero.
    const float heading = from + std::remainder(to - from, 2.f * std::numbers::pi_v<float>) * share;
    // The constructor takes w first, then x, y and z; a quaternion holds half the angle.
    self.SetRotation(glm::quat(std::cos(0.5f * heading), 0.f, std::sin(0.5f * heading), 0.f));
    return;
  }
  self.SetRotation(engine::math::Slerp(current, engine::math::LookRotation(look), share));
}

// ---------------------------------------------------------------------------------------------
// Firing

void Enemy::FireGun() {
  // The frame that uses up the cooldown still returns, so the shot comes with the next call.
  if (shootCooldown > 0.f) {
    shootCooldown -= engine::Time::deltaTime();
    return;
  }
  target = currentTarget ? currentTarget : Player;
  // Losing sight sends the soldier to another cover without resetting `shotsFired`, so the next
  // stay there may be shorter.
  if (!CanSeePlayer()) {
    state = EnemyState::RunToCover;
    return;
  }
  // Draws 0 to 9. The comparison with `wrongAccuracy` decides only whether an extra sound plays
  // when shooting at the player: a value of 3 passes for 0 to 3, four times in ten. The bullet's
  // path does not depend on it.
  const int roll = engine::Random::Range(0, 10);
  const bool atPlayer = target && target == Player;
  GunLerpRotation* aim = atPlayer ? PlayerAim() : nullptr;
  const bool crouched = aim && aim->Sitdowned;
  const Enemies* kind = Kind();
  if (aim && wrongAccuracy >= roll && audio_ && kind && !kind->clip.empty()) audio_->PlayOneShot(kind->clip.front());

  const glm::vec3 muzzle = Muzzle();
  const glm::quat muzzleRotation = pointhit ? pointhit->rotation() : transform().rotation();
  // If the pool gives nothing, no bullet flies, but flash, sound, cooldown and shot count go on as
  // for a normal shot.
  if (engine::GameObject* shot = bulletPool.GetObject()) {
    shot->transform().SetPositionAndRotation(muzzle, muzzleRotation);
    shot->SetActive(true);
    if (auto* bullet = shot->GetComponent<Bullet>()) {
      // A player crouching behind the wall draws fire onto a random point of it; otherwise the
      // shot goes to the opponent, raised by `capsuleTopOffset`. With no target the bullet ends at
      // the muzzle.
      bullet->targetPosition = crouched && stoneWall ? RandomPointOnWall()
                               : target ? target->transform().position() + glm::vec3(0.f, capsuleTopOffset, 0.f)
                                        : muzzle;
      bullet->shooterType = ShooterType::Soldier;
      bullet->damage = powerDamage;
      bullet->isActive = true;
    }
  }
  if (MazleFlash) Destroy(Instantiate(*MazleFlash, muzzle, muzzleRotation), 2.f);
  if (LensSniper) LensSniper->SetActive(true);
  if (audio_) audio_->Play();
  shootCooldown = rateGun;
  if (animator_) animator_->SetTrigger("fire");

  // The count includes this shot: with a limit of 3 the third one resets it and sends the soldier
  // off to a new cover.
  if (++shotsFired < maxShotsBeforeMove) return;
  shotsFired = 0;
  isPositioned = false;
  state = EnemyState::RunToCover;
}

bool Enemy::CanSeePlayer() {
  if (!useLineOfSight) return true;
  engine::GameObject* seen = currentTarget ? currentTarget.get() : Player.get();
  if (!seen) return false;
  const bool isPlayer = seen == Player.get();
  const glm::vec3 origin = Muzzle();
  GunLerpRotation* aim = isPlayer ? PlayerAim() : nullptr;
  // The wall point is drawn separately from the one `FireGun` picks for the bullet, so the two
  // generally differ.
  const glm::vec3 aimPoint = aim && aim->Sitdowned && stoneWall
                                 ? RandomPointOnWall()
                                 : seen->transform().position() + glm::vec3(0.f, capsuleTopOffset - 3.f, 0.f);
  const glm::vec3 toAim = aimPoint - origin;
  const float length = glm::length(toAim);
  // A zero vector cannot be normalised, so the direction stays zero when muzzle and aim point
  // coincide.
  const glm::vec3 direction = length > 0.00001f ? toAim / length : glm::vec3(0.f);
  engine::RaycastHit hit;
  // The aim point gives only the direction: the ray runs on to `maxPlayerDistance`. The mask lets
  // it meet only colliders on the "Player" layer, so other layers neither block nor count, and a
  // defender has to be on that layer to be seen.
  if (!engine::Physics::Raycast(origin, direction, hit, maxPlayerDistance, playerMask)) return false;
  return hit.collider && hit.collider->CompareTag(isPlayer ? "Player" : "NPCPlayer");
}

GunLerpRotation* Enemy::PlayerAim() const {
  return Player ? Player->GetComponentInChildren<GunLerpRotation>() : nullptr;
}

// Callers test `stoneWall` first. The point varies across the wall's width and from its position
// up to its full height: at y 0 with a scale of 2 it lies between 0 and 2. The scale is applied
// along the world axes, so the wall's rotation has no part in it.
glm::vec3 Enemy::RandomPointOnWall() const {
  const engine::Transform& wall = stoneWall->transform();
  const glm::vec3 w = wall.position();
  const glm::vec3 s = wall.lossyScale();
  const float x = engine::Random::Range(-s.x / 2.f, s.x / 2.f);
  const float y = engine::Random::Range(-s.y / 2.f, s.y / 2.f);
  return {w.x + x, w.y + s.y / 2.f + y, w.z};
}

glm::vec3 Enemy::Muzzle() const { return pointhit ? pointhit->position() : transform().position(); }

// ---------------------------------------------------------------------------------------------
// Health bar, damage, contacts

void Enemy::PlaceHealthBar() {
  // The bar is only ever looked at; with nothing showing the frames it stays where it is.
  if (!engine::Screen::shown()) return;
  if (!healthBarRoot || !healthBarCanvas || !Player) return;
  engine::Transform& anchor = healthBarRoot->transform();
  const engine::Transform& player = Player->transform();
  // A soldier at its post and a player standing still leave the bar where it was put.
  const bool placed = barPlayer_ == &player && anchor.changeStamp() == barStamp_ && player.changeStamp() == playerStamp_;
  if (!placed) {
    const glm::vec3 at = transform().position() + glm::vec3(0.f, capsuleTopOffset, 0.f);
    anchor.SetPosition(at);
    // Points from the player to the bar and is kept for the visibility test below, which also runs
    // in frames where nothing moved.
    barFacing_ = at - player.position();
    if (glm::dot(barFacing_, barFacing_) > 1e-10f) anchor.SetRotation(engine::math::LookRotation(barFacing_));
    barPlayer_ = &player;
    // Taken after the writes above; an earlier stamp would make the bar's own placement look like
    // a move in the next frame.
    barStamp_ = anchor.changeStamp();
    playerStamp_ = player.changeStamp();
  }
  // With the option set, a bar behind the player's view is not drawn.
  const bool visible = !hideWhenBehindPlayer || glm::dot(player.forward(), barFacing_) >= 0.f;
  // Switches the canvas only on a change, not in each frame.
  if (healthBarCanvas->activeSelf() != visible) healthBarCanvas->SetActive(visible);
}

void Enemy::TakeDamage(float damage) {
  if (isDead) return;
  // NaN would pass the health test below and kill; infinities are no amount either.
  if (!std::isfinite(damage)) {
    engine::Log::Warning("Enemy {}: ignored damage {}, which is not a finite number", name(), damage);
    return;
  }
  health -= damage;
  if (healthBar) healthBar->SetValue(health);
  if (health > 0.f) return;
  // Dead before the report, so that whatever the report sets off cannot make it twice.
  isDead = true;
  EnemyEvents::ReportDeath(&gameObject(), WaveEnemyType::Soldier);
  // Draws 1 to 3, giving the triggers "die1" to "die3".
  if (animator_) animator_->SetTrigger("die" + std::to_string(engine::Random::Range(1, 4)));
  const Enemies* kind = Kind();
  if (kind && kind->clipdead.size() >= 2 && audio_) {
    // The first clip is left out: with three clips index 1 or 2 is played. The size test above
    // keeps this range from being empty.
    audio_->PlayOneShot(kind->clipdead[static_cast<size_t>(engine::Random::Range(1, static_cast<int>(kind->clipdead.size())))]);
  }
  // Removal is delayed, so the object still exists for the steps below and the death animation has
  // time to show.
  Destroy(gameObject(), REMOVAL_DELAY);
  // Without the collider the body no longer stops shots or sets off triggers through it, and a
  // kinematic body does not fall once that support is gone.
  if (auto* capsule = GetComponent<engine::CapsuleCollider>()) capsule->SetEnabled(false);
  if (auto* body = GetComponent<engine::Rigidbody>()) body->isKinematic = true;
  if (healthBar) healthBar->gameObject().SetActive(false);
  // A body stays where it fell: nothing steers it to its cover or to a hiding place any more.
  if (auto* hider = GetComponent<EnemyMovement>()) hider->HandleLoseSight(nullptr);
  if (agent_) {
    agent_->ResetPath();
    agent_->Stop();
  }
}

// Reads the sound preference again and, unlike the setup in `InitializeVariables`, can also lift
// the mute.
void Enemy::SoundManagerEnemy() {
  if (audio_) audio_->mute = engine::Prefs::Current().GetInt("Effect", 0) == 0;
}

void Enemy::OnTriggerEnter(engine::Collider& other) {
  if (isDead) return;
  if (other.CompareTag("bomb")) {
    TakeDamage(BOMB_DAMAGE);
  } else if (other.CompareTag("Obctacle")) {
    if (animator_) animator_->SetTrigger("jumpobstacle");
  }
  if (other.CompareTag("Gas")) {
    // Set before the routine starts, because its loop tests the flag before anything else.
    isInGas = true;
    StartRoutine(Gas_Damage());
  }
}

void Enemy::OnTriggerExit(engine::Collider& other) {
  if (other.CompareTag("Gas")) isInGas = false;
}

engine::Routine Enemy::Gas_Damage() {
  while (isInGas) {
    // Waiting comes first, so the first damage falls a full interval after entering, and one more
    // portion lands if the soldier leaves during a wait. After death the calls have no effect, as
    // `TakeDamage` returns at once.
    co_await engine::Wait(GAS_INTERVAL);
    TakeDamage(GAS_DAMAGE);
  }
}

}  // namespace game
