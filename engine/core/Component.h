#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour;
struct ComponentKind;
class Collider;
struct Collision;

// Which of the per-frame hooks a behaviour's class overrides; the engine walks one list per
// hook, so a behaviour that does not update costs nothing in the update pass.
enum BehaviourHooks : unsigned {
  kHookUpdate = 1u << 0,
  kHookLateUpdate = 1u << 1,
  kHookFixedUpdate = 1u << 2,
  kAllHooks = kHookUpdate | kHookLateUpdate | kHookFixedUpdate,
};

// Something attached to a game object. Plain components have no hooks.
class Component : public Object {
 public:
  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;

  // This component as a behaviour, or null: cheaper than a dynamic_cast.
  virtual Behaviour* AsBehaviour() { return nullptr; }

 private:
  friend class GameObject;
  friend class Engine;
  friend class ComponentIndex;
  GameObject* owner_ = nullptr;
  ComponentKind* kind_ = nullptr;  // where the engine's index files it; null when not filed
  size_t kindSlot_ = 0;
};

// A component with an enabled flag and the engine's hooks.
class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  // Its OnEnable has run without a matching OnDisable: isActiveAndEnabled as the engine has told
  // it so far, read without walking up the hierarchy (for services stepping many behaviours).
  bool onEnabled() const { return enabledCalled_; }

  // Runs the routine now until its first wait; later steps run once per frame.
  // Refused (with a log line) while the object is inactive.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}

  Behaviour* AsBehaviour() final { return this; }

  // The hooks class T overrides. A hook it hides from view (declared private) counts as
  // overridden, which is always safe.
  template <typename T>
  static constexpr unsigned HooksOf() {
    unsigned hooks = 0;
    if constexpr (requires { &T::Update; }) {
      if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) hooks |= kHookUpdate;
    } else {
      hooks |= kHookUpdate;
    }
    if constexpr (requires { &T::LateUpdate; }) {
      if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) hooks |= kHookLateUpdate;
    } else {
      hooks |= kHookLateUpdate;
    }
    if constexpr (requires { &T::FixedUpdate; }) {
      if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) hooks |= kHookFixedUpdate;
    } else {
      hooks |= kHookFixedUpdate;
    }
    return hooks;
  }

 private:
  friend class Engine;
  friend class GameObject;
  unsigned hooks_ = kAllHooks;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  size_t hookSlots_[3] = {0, 0, 0};  // in the engine's list of each hook it overrides
};

}  // namespace engine
