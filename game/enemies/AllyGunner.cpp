/*
 * Runs an ally's fight frame by frame, with the weapon's `trigger` flag as the outcome. `Update`
 * checks that there is a weapon and a position to fight from, keeps or replaces `target`, turns
 * turret and barrel to it, and sets the trigger once the aim is within the cone and the gun is not
 * cooling. `ChooseTarget` works on lists that `Rescan` refreshes at intervals, scores them by kind
 * of work and lets `Visible` pass the first one in sight. `Awake` has to come first, as it fills
 * the unset references.
 */
#include "game/enemies/AllyGunner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "game/arsenal/Weapon.h"
#include "game/battle/GM.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/Friend.h"
#include "game/enemies/PlaneEnemy.h"
#include "game/enemies/TankEnemy.h"

namespace game {
namespace {

// Soldiers still seated in a boat are no targets; they become ones when `insideBoat` is cleared.
bool Alive(const Enemy& soldier) { return !soldier.isDead && !soldier.insideBoat && soldier.gameObject().activeInHierarchy(); }

// An object with none of the three components counts as living, so it is not replaced early.
bool Dead(const engine::GameObject& enemy) {
  if (const auto* soldier = enemy.GetComponent<Enemy>()) return soldier->isDead;
  if (const auto* tank = enemy.GetComponent<TankEnemy>()) return tank->isDead;
  if (const auto* plane = enemy.GetComponent<PlaneEnemy>()) return plane->isDead;
  return false;
}

}  // namespace

void AllyGunner::Awake() {
  if (!gm) gm = FindObjectOfType<GM>();
  if (!ally) ally = GetComponent<Friend>();
  if (!weapon) weapon = GetComponentInChildren<Weapon>(true);
  if (!turret) turret = &transform();
  if (weapon) {
    weapon->playerInput = false;
    weapon->trigger = false;
    if (barrel) weapon->aimFrom = barrel;
  }
}

// The trigger keeps its last value and `Update` no longer runs once disabled, so it has to be
// released here.
void AllyGunner::OnDisable() { HoldFire(); }

bool AllyGunner::StandingDown() const {
  if (!gm) return false;
  if (gm->GetIndexStrongleHold == positionIndex) return true;
  // A negative index turns into a huge unsigned one, fails the size test and so never counts as a
  // fallen position.
  const auto index = static_cast<size_t>(positionIndex);
  return index < gm->stronghold.size() && !gm->stronghold[index].Alive;
}

float AllyGunner::Range() const { return ally && ally->Range() > 0.f ? ally->Range() : fallbackRange; }

glm::vec3 AllyGunner::AimPoint(const engine::GameObject& enemy) {
  const glm::vec3 at = enemy.transform().position();
  if (enemy.GetComponent<Enemy>()) return at + glm::vec3(0.f, 1.1f, 0.f);
  if (enemy.GetComponent<TankEnemy>()) return at + glm::vec3(0.f, 1.f, 0.f);
  return at;
}

bool AllyGunner::Visible(const engine::GameObject& enemy, float range) const {
  const glm::vec3 from = barrel ? barrel->position() : transform().position();
  const glm::vec3 to = AimPoint(enemy);
  const glm::vec3 path = to - from;
  const float distance = glm::length(path);
  // Nearly zero distance is answered here, before the division below that would need a direction.
  if (distance > range || distance < 0.001f) return distance <= range;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(from, path / distance, hit, distance, sightLayers)) return true;
  // Something in the way unless it is part of the enemy itself.
  const engine::Transform* root = hit.collider ? hit.collider->transform().root() : nullptr;
  // Comparing the topmost transform lets a hit on a child collider, such as a limb or a turret,
  // count as the enemy. This relies on the enemy standing at the root of the scene.
  return root == &enemy.transform();
}

void AllyGunner::Rescan() const {
  const float now = engine::Time::time();
  // `lastScan_` starts far in the past, so the first call searches at once.
  if (now - lastScan_ < rescanInterval) return;
  lastScan_ = now;
  soldiers_.clear();
  for (Enemy* soldier : FindObjectsOfType<Enemy>()) soldiers_.emplace_back(soldier);
  tanks_.clear();
  for (TankEnemy* tank : FindObjectsOfType<TankEnemy>()) tanks_.emplace_back(tank);
  planes_.clear();
  for (PlaneEnemy* plane : FindObjectsOfType<PlaneEnemy>()) planes_.emplace_back(plane);
}

engine::GameObject* AllyGunner::ChooseTarget() const {
  Rescan();
  const float range = Range();
  const glm::vec3 here = transform().position();
  auto distance = [&](const engine::GameObject& enemy) { return glm::length(enemy.transform().position() - here); };
  // The best score in sight; of equal ones, the first listed. Sight costs a ray, so the
  // candidates are looked at best first and the first one seen ends the search.
  auto bestInSight = [&]() -> engine::GameObject* {
    std::stable_sort(candidates_.begin(), candidates_.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    for (const Candidate& c : candidates_) {
      if (Visible(*c.enemy, range)) return c.enemy;
    }
    return nullptr;
  };
  auto offer = [&](engine::GameObject& enemy, float score) { candidates_.push_back({&enemy, score}); };

  soldierScratch_.clear();
  for (const engine::Ref<Enemy>& soldier : soldiers_) {
    if (soldier && Alive(*soldier)) soldierScratch_.push_back(soldier.get());
  }
  candidates_.clear();
  switch (work) {
    // The score is the distance itself, so the farthest soldier sorts first; the other kinds
    // negate it, and 10 m (-10) beats 30 m (-30).
    case Work::Sniper:
      for (Enemy* soldier : soldierScratch_) offer(soldier->gameObject(), distance(soldier->gameObject()));
      return bestInSight();
    case Work::MachineGunner:
      for (Enemy* soldier : soldierScratch_) offer(soldier->gameObject(), -distance(soldier->gameObject()));
      if (engine::GameObject* best = bestInSight()) return best;
      // Soldiers that were not in sight must go, or they would be tried again among the
      // aeroplanes.
      candidates_.clear();
      for (const engine::Ref<PlaneEnemy>& plane : planes_) {
        if (plane && !plane->isDead) offer(plane->gameObject(), -distance(plane->gameObject()));
      }
      return bestInSight();
    case Work::Cannon:
      for (const engine::Ref<TankEnemy>& tank : tanks_) {
        if (tank && !tank->isDead) offer(tank->gameObject(), -distance(tank->gameObject()));
      }
      if (engine::GameObject* best = bestInSight()) return best;
      candidates_.clear();
      // The biggest group, the nearer of two equal ones.
      for (Enemy* soldier : soldierScratch_) {
        const glm::vec3 at = soldier->transform().position();
        int comrades = 0;
        for (Enemy* other : soldierScratch_) {
          if (other != soldier && glm::length(other->transform().position() - at) < groupRadius) ++comrades;
        }
        // A comrade weighs 1000, more than distances on the field differ: three comrades at 80 m
        // score 2920 and beat two at 10 m with 1990. Distance decides only between equal counts.
        offer(soldier->gameObject(), 1000.f * static_cast<float>(comrades) - distance(soldier->gameObject()));
      }
      return bestInSight();
  }
  return nullptr;
}

bool AllyGunner::AimAt(glm::vec3 point) {
  // The most either joint may turn this frame: 160 degrees per second over 0.02 s gives 3.2
  // degrees.
  const float step = turnSpeed * engine::Time::deltaTime();
  const glm::vec3 pivot = barrel ? barrel->position() : turret->position();
  const glm::vec3 to = point - pivot;
  const float flat = std::sqrt(to.x * to.x + to.z * to.z);
  // Straight above or below there is no heading to turn to.
  if (flat < 0.001f) return false;
  // Zero is along +z and positive turns go towards +x: an offset of (10, 0, 10) gives 45 degrees.
  const float yaw = glm::degrees(std::atan2(to.x, to.z));
  turret->SetRotation(engine::math::RotateTowards(turret->rotation(), engine::math::Euler(0.f, yaw, 0.f), step));
  if (!barrel) return engine::math::Angle(turret->forward(), to) < fireCone;
  // A positive pitch lowers the muzzle.
  const float pitch = -glm::degrees(std::atan2(to.y, flat));
  barrel->SetLocalRotation(engine::math::RotateTowards(barrel->localRotation(), engine::math::Euler(pitch, 0.f, 0.f), step));
  // The barrel's position is read again because turning the turret may have moved it.
  return engine::math::Angle(barrel->forward(), point - barrel->position()) < fireCone;
}

void AllyGunner::HoldFire() {
  if (weapon) weapon->trigger = false;
}

void AllyGunner::Update() {
  // Dropping the target here forces a fresh choice once the timer allows it after standing down.
  if (!weapon || StandingDown()) {
    HoldFire();
    target = nullptr;
    return;
  }
  retargetTimer_ -= engine::Time::deltaTime();
  // A target that died is replaced at once; with none in sight it looks again on the timer.
  const bool lost = target && Dead(*target);
  if (lost || retargetTimer_ <= 0.f) {
    retargetTimer_ = retargetInterval;
    target = ChooseTarget();
  }
  if (!target) {
    HoldFire();
    return;
  }
  const bool onTarget = AimAt(AimPoint(*target));
  // A machine gun at full heat jams while its trigger is held: let go until it has cooled.
  if (weapon->currentHeat >= 1.f) cooling_ = true;
  // Two thresholds keep the gun from stuttering at the limit: with `resumeHeat` at 0.5 it stops at
  // 1 and stays silent, still tracking, until heat is down to 0.5.
  if (cooling_ && weapon->currentHeat <= resumeHeat) cooling_ = false;
  weapon->trigger = onTarget && !cooling_;
}

}  // namespace game
