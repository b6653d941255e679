/*
 * Steers an agent out of view while a sight checker reports a target. Gaining sight stores the
 * target and starts Hide, which plans again on a timer; each plan gathers obstacles and tries them
 * from the nearest outwards until a point is accepted as the agent's destination. Losing sight
 * stops the routine. Colliders is scratch space of raw pointers refilled by each plan, so it
 * should be read only within the plan that filled it.
 */
#include "game/enemies/EnemyMovement.h"

#include <algorithm>
#include <span>
#include <string>

#include <fmt/format.h>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/enemies/EnemyLineOfSightChecker.h"

namespace game {
namespace {

glm::vec3 Towards(glm::vec3 from, glm::vec3 to) {
  const glm::vec3 d = to - from;
  const float length = glm::length(d);
  return length > 0.00001f ? d / length : glm::vec3(0.f);
}

}  // namespace

void EnemyMovement::Awake() {
  if (!Agent) Agent = GetComponent<engine::NavMeshAgent>();
  if (!LineOfSightChecker) return;
  // Both listeners capture this, so their ids are kept for OnDestroy to remove them; otherwise the
  // checker could call into a destroyed component.
  gainListener_ = LineOfSightChecker->OnGainSight.AddListener([this](engine::GameObject* t) { HandleGainSight(t); });
  loseListener_ = LineOfSightChecker->OnLoseSight.AddListener([this](engine::GameObject* t) { HandleLoseSight(t); });
}

void EnemyMovement::OnDestroy() {
  if (!LineOfSightChecker) return;
  LineOfSightChecker->OnGainSight.RemoveListener(gainListener_);
  LineOfSightChecker->OnLoseSight.RemoveListener(loseListener_);
}

void EnemyMovement::HandleGainSight(engine::GameObject* Target) {
  // A new sighting replaces the running routine, so two plans never compete for the agent.
  if (movementRoutine) StopRoutine(movementRoutine);
  Player = Target;
  movementRoutine = Target ? StartRoutine(Hide()) : engine::RoutineHandle{};
}

void EnemyMovement::HandleLoseSight(engine::GameObject* /*Target*/) {
  if (movementRoutine) StopRoutine(movementRoutine);
  movementRoutine = {};
  Player = nullptr;  // the agent goes on to its last destination
}

int EnemyMovement::GatherObstacles(const engine::GameObject& Target) {
  // Leftovers of the previous plan must go, because the sort below runs over the whole array.
  Colliders.fill(nullptr);
  const glm::vec3 here = Agent ? Agent->transform().position() : transform().position();
  const float radius = LineOfSightChecker ? LineOfSightChecker->SightRadius() : 0.f;
  const int count = engine::Physics::OverlapSphereNonAlloc(here, radius, std::span(Colliders), HidableLayers);
  const glm::vec3 target = Target.transform().position();
  int removed = 0;
  for (int i = 0; i < count; ++i) {
    engine::Collider*& slot = Colliders[static_cast<size_t>(i)];
    if (glm::length(slot->transform().position() - target) < MinPlayerDistance ||
        slot->bounds().size.y < MinObstacleHeight) {
      slot = nullptr;
      ++removed;
    }
  }
  std::sort(Colliders.begin(), Colliders.end(), [&](const engine::Collider* a, const engine::Collider* b) {
    // Empty slots go last and two empty slots count as equal, which keeps the strict ordering
    // std::sort needs. With 6 found and 2 dropped, the rest fill slots 0 to 3 and 4 is returned.
    if (!a || !b) return a != nullptr && b == nullptr;
    return glm::length(here - a->transform().position()) < glm::length(here - b->transform().position());
  });
  return count - removed;
}

bool EnemyMovement::TryHidingPoint(glm::vec3 around, const engine::GameObject& Target, bool secondAttempt,
                                   glm::vec3& direction) {
  const int mask = Agent ? Agent->areaMask : engine::NavMesh::AllAreas;
  engine::NavMeshHit hit;
  if (!engine::NavMesh::SamplePosition(around, hit, 2.f, mask)) {
    if (!secondAttempt) {
      engine::Log::Error("Unable to find NavMesh near object {} at ({}, {}, {})", name(), around.x, around.y,
                         around.z);
    }
    return false;
  }
  const glm::vec3 sampled = hit.position;
  if (!engine::NavMesh::FindClosestEdge(sampled, hit, mask)) {
    const std::string where = fmt::format("({}, {}, {})", sampled.x, sampled.y, sampled.z);
    if (secondAttempt) {
      engine::Log::Error("Unable to find edge close to {} (second attempt)", where);
    } else {
      engine::Log::Error("Unable to find edge close to {}", where);
    }
    hit.position = sampled;  // without an edge the sampled point and no normal are tested
    hit.normal = glm::vec3(0.f);
  }
  direction = Towards(hit.position, Target.transform().position());
  // A point is accepted when its edge normal turns away from the target. With a sensitivity of 0,
  // a dot product of -0.7 passes and 0.7 fails; a missing edge gives 0 and fails too.
  if (glm::dot(hit.normal, direction) < HideSensitivity) {
    if (Agent) Agent->SetDestination(hit.position);
    return true;
  }
  return false;
}

bool EnemyMovement::PlanHide(const engine::GameObject& Target) {
  const int usable = GatherObstacles(Target);
  for (int i = 0; i < usable; ++i) {
    const engine::Collider* obstacle = Colliders[static_cast<size_t>(i)];
    const glm::vec3 at = obstacle->transform().position();
    glm::vec3 direction(0.f);
    if (TryHidingPoint(at, Target, false, direction)) return true;
    // The direction points at the target, so subtracting it samples two units further away,
    // towards the obstacle's far side. It stays zero when no mesh was found, and then there is no
    // second attempt.
    if (direction != glm::vec3(0.f) && TryHidingPoint(at - direction * 2.f, Target, true, direction)) return true;
  }
  return false;
}

engine::Routine EnemyMovement::Hide() {
  while (Player) {
    PlanHide(*Player);
    co_await engine::Wait(UpdateFrequency);
  }
}

}  // namespace game
