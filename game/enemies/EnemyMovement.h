#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Collider;
class NavMeshAgent;
}  // namespace engine

namespace game {

class EnemyLineOfSightChecker;

// Hides from whoever its sight checker sees: every `UpdateFrequency` seconds it sends the
// agent to the nearest navigation-mesh point behind one of up to ten nearby obstacles.
class EnemyMovement : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Player;  // the one it hides from; none without sight
  int HidableLayers = 0;
  engine::Ref<EnemyLineOfSightChecker> LineOfSightChecker;
  engine::Ref<engine::NavMeshAgent> Agent;
  float HideSensitivity = 0.f;
  float MinPlayerDistance = 5.f;
  float MinObstacleHeight = 1.25f;
  float UpdateFrequency = 0.25f;
  engine::RoutineHandle movementRoutine;
  std::array<engine::Collider*, 10> Colliders{};

  void HandleGainSight(engine::GameObject* Target);
  void HandleLoseSight(engine::GameObject* Target);
  // Fills `Colliders` with the obstacles near the agent, drops those too near the target or
  // too low, nearest first; returns how many are left to try.
  int GatherObstacles(const engine::GameObject& Target);
  // One plan: true when the agent was sent to a hiding point.
  bool PlanHide(const engine::GameObject& Target);

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine Hide();  // hides from `Player`
  bool TryHidingPoint(glm::vec3 around, const engine::GameObject& Target, bool secondAttempt, glm::vec3& direction);
  uint64_t gainListener_ = 0;
  uint64_t loseListener_ = 0;
};

}  // namespace game
