#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/ComponentIndex.h"
#include "engine/core/Routine.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"
#include "engine/core/TypeId.h"

namespace engine {

class Object;
class GameObject;
class Component;
class Behaviour;
class Prefs;
struct LifeToken;
struct SceneRegistry;

struct EngineConfig {
  uint64_t seed = 1;
  // Where saves and the log file live; empty keeps everything in memory.
  std::string dataDirectory;
  bool logToFile = true;
};

// One running game: its objects, lifecycle, frame loop, routines, timers, services,
// preferences and scenes. The most recently created engine is the current one.
class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // One whole frame of dt real seconds, in the fixed order of the frame.
  void Frame(float dt);

  // Live game objects in creation order.
  const std::vector<GameObject*>& objects() const { return objectList_; }
  // Grows whenever an object is created, destroyed, activated, deactivated or moved to another
  // parent, so a search by name, tag or type that came up empty need not be repeated until it
  // changes. Renaming an object alone does not move it.
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  void HierarchyChanged() { ++hierarchyVersion_; }
  // Live components by type, for the searches by type.
  ComponentIndex& components() { return componentIndex_; }
  TimeState& time() { return time_; }
  Prefs& prefs() { return *prefs_; }
  void ReplacePrefs(std::unique_ptr<Prefs> prefs);
  const std::string& dataDirectory() const { return config_.dataDirectory; }
  SceneRegistry& scenes() { return *scenes_; }

  std::optional<Clock::TimePoint> fixedUtcNow;

  // The service of a type, created on first use. Found through a table by type id: services
  // are asked for many times a frame.
  template <typename T>
  T& Service() {
    if (T* found = FindService<T>()) return *found;
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    subsystems_.push_back(std::move(owned));
    Remember(TypeId::Of<T>(), &ref);
    return ref;
  }
  template <typename T>
  T* FindService() const {
    const size_t id = TypeId::Of<T>();
    if (id < serviceById_.size() && serviceById_[id]) return static_cast<T*>(serviceById_[id]);
    for (auto& s : subsystems_) {
      if (auto* t = dynamic_cast<T*>(s.get())) {
        Remember(id, t);
        return t;
      }
    }
    return nullptr;
  }
  void AddService(std::unique_ptr<Subsystem> service) { subsystems_.push_back(std::move(service)); }

  // Destroys every object, kept ones included, now.
  void DestroyAllObjects();

 private:
  void Remember(size_t id, Subsystem* service) const {
    if (id >= serviceById_.size()) serviceById_.resize(id + 1, nullptr);
    serviceById_[id] = service;
  }

  // By index: a callback inside one service may start another.
  template <typename Fn>
  void ForEachService(Fn&& fn) {
    for (size_t i = 0; i < subsystems_.size(); ++i) fn(*subsystems_[i]);
  }

  friend class Object;
  friend class GameObject;
  friend class Behaviour;
  friend class Timer;
  friend class SceneManager;
  friend class Transform;

  struct RoutineEntry;
  struct TimerEntry;
  struct PendingDestroy;

  // Lifecycle
  void Register(std::unique_ptr<GameObject> object);
  void OnComponentAttached(GameObject& owner, Component& component);
  void ActivateTree(GameObject& root);
  void DeactivateTree(GameObject& root);
  void ActivateBehaviour(Behaviour& b);
  void DeactivateBehaviour(Behaviour& b);
  void BehaviourEnabledChanged(Behaviour& b);
  void RequestDestroy(Object* target, float delaySeconds);
  void DestroyNow(Object* target);
  void DestroyObjectNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void Unlist(Behaviour& b);
  void ReleaseTree(GameObject& object, std::vector<GameObject*>& released);
  void ProcessDestroys();
  void CompactLists();

  // Frame phases
  void RunFixedSteps();
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void ResumeRoutines();
  void RunTimers();

  // Routines
  RoutineHandle StartRoutine(Behaviour& owner, Routine routine);
  void StopRoutine(Behaviour& owner, RoutineHandle handle);
  void StopAllRoutines(Behaviour& owner);
  void StopEntry(RoutineEntry& entry);
  bool RoutineReady(const RoutineEntry& entry) const;

  // Timers
  uint64_t AddTimer(const Object& owner, float seconds, std::function<void()> callback);
  void CancelTimer(uint64_t id);

  EngineConfig config_;
  TimeState time_;
  double fixedAccumulator_ = 0.0;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<SceneRegistry> scenes_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  mutable std::vector<Subsystem*> serviceById_;  // by TypeId; filled as services are asked for

  std::vector<std::unique_ptr<GameObject>> owned_;
  std::vector<GameObject*> objectList_;
  ComponentIndex componentIndex_;
  // The behaviours with one hook, in the order they were attached (null where removed), and a
  // bit per slot for those that run (enabled, active and started): a pass visits only the set
  // bits, so the many pooled and inactive objects of a battle cost nothing.
  struct HookList {
    std::vector<Behaviour*> behaviours;
    std::vector<uint64_t> on;
    size_t Add(Behaviour* b);
    void Set(size_t slot, bool running);
    bool IsOn(size_t slot) const { return on[slot / 64] >> (slot % 64) & 1u; }
  };
  HookList updaters_;
  HookList lateUpdaters_;
  HookList fixedUpdaters_;
  HookList* HookListOf(int hook) { return hook == 0 ? &updaters_ : hook == 1 ? &lateUpdaters_ : &fixedUpdaters_; }
  void MarkHooks(Behaviour& b, bool on);
  template <typename Fn>
  void RunHook(HookList& list, Fn&& fn);
  std::vector<Behaviour*> startQueue_;
  std::vector<std::shared_ptr<LifeToken>> startQueueTokens_;
  std::vector<PendingDestroy> pendingDestroys_;
  std::vector<PendingDestroy> delayedDestroys_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<TimerEntry> timers_;
  uint64_t nextRoutineId_ = 1;
  uint64_t nextTimerId_ = 1;
  uint64_t nextTimerSequence_ = 0;
  bool listsDirty_ = false;
  uint64_t hierarchyVersion_ = 1;
  Engine* previous_ = nullptr;
};

}  // namespace engine
