/*
 * The agent's side of navigation: it joins the navigation service when enabled, leaves it when
 * disabled, and passes requests on while joined. world_ is null outside that time, so requests
 * made then are refused or do nothing. The getters read the fields that the service fills in at
 * each navigation step.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationWorld.h"

namespace engine {

// The service keeps plain pointers to its agents, so one destroyed while registered must take
// itself off the list.
NavMeshAgent::~NavMeshAgent() {
  if (world_) world_->Unregister(*this);
}

void NavMeshAgent::OnEnable() { Engine::Current().Service<NavigationWorld>().Register(*this); }

void NavMeshAgent::OnDisable() {
  if (world_) world_->Unregister(*this);
}

bool NavMeshAgent::SetDestination(glm::vec3 target) {
  if (!world_) {
    if (!warned_) Log::Warning("NavMeshAgent on \"{}\" is disabled; destination ignored", name());
    warned_ = true;
    return false;
  }
  world_->FinishBake();  // a mesh still baking in the background
  return world_->SetDestination(*this, target);
}

glm::vec3 NavMeshAgent::destination() const {
  return hasDestination_ ? destination_ : transform().position() - glm::vec3(0.f, baseOffset, 0.f);
}

// An inexact value from the last step is replaced by a walk along the whole planned path.
float NavMeshAgent::remainingDistance() const {
  if (!remainingExact_ && world_ && hasDestination_ && !pending_) return world_->RemainingAlongPath(*this);
  return remaining_;
}

bool NavMeshAgent::pathPending() const { return pending_; }

bool NavMeshAgent::hasPath() const { return hasDestination_ && !pending_ && isOnNavMesh(); }

NavMeshPathStatus NavMeshAgent::pathStatus() const {
  if (!hasPath()) return NavMeshPathStatus::PathInvalid;
  return partial_ ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

void NavMeshAgent::ResetPath() {
  if (world_) world_->ResetPath(*this);
}

bool NavMeshAgent::Warp(glm::vec3 position) {
  if (!world_) return false;
  world_->FinishBake();  // a mesh still baking in the background
  return world_->Warp(*this, position);
}

}  // namespace engine
