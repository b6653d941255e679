/*
 * Answers a component's questions from its game object, and passes a behaviour's enabled changes
 * and routines on to the current engine, which runs the hooks.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name; }
const std::string& Component::tag() const { return owner_->tag; }
bool Component::CompareTag(std::string_view t) const { return owner_->tag == t; }

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already set here because the engine reads it to choose between enabling and
  // disabling. A dead behaviour only has its flag changed.
  if (alive()) Engine::Current().BehaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  return Engine::Current().StartRoutine(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
  if (handle) Engine::Current().StopRoutine(*this, handle);
}

void Behaviour::StopAllRoutines() { Engine::Current().StopAllRoutines(*this); }

}  // namespace engine
