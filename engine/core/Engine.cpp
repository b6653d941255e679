#include "engine/core/Engine.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Timer.h"

namespace engine {
namespace {

// Frame times are floats summed into a double clock, so a wait of whole frames can land a hair
// short of its due time; without this slack it would run a frame late, and chained waits drift.
constexpr double kDueSlack = 1e-4;

Engine* g_current = nullptr;

// The hook of each of the engine's hook lists, by the index a behaviour keeps its slots under.
constexpr unsigned kHookOfList[3] = {kHookUpdate, kHookLateUpdate, kHookFixedUpdate};

// Closes the holes (nulls) of a list from the first one on, keeping its order: move(from, to)
// carries an entry down, with whatever is kept beside it. Returns the list's new length.
template <typename T, typename Move>
size_t CloseHoles(const std::vector<T*>& list, Move&& move) {
  size_t kept = static_cast<size_t>(std::find(list.begin(), list.end(), nullptr) - list.begin());
  for (size_t read = kept; read < list.size(); ++read) {
    if (list[read]) move(read, kept++);
  }
  return kept;
}
}

// The coroutine's promise points at `state`, so an entry must keep its address for as long as the
// coroutine lives. `running` is set while the coroutine is executing, when its frame must not be
// destroyed; `stopped` then leaves that to whoever resumed it.
struct Engine::RoutineEntry {
  uint64_t id = 0;
  Behaviour* owner = nullptr;
  std::shared_ptr<LifeToken> ownerToken;
  Routine::Handle root;
  Routine::State state;
  bool stopped = false;
  bool running = false;
};

// `due` is in game time, and `sequence` settles the order of timers due at the same moment. An
// empty callback marks an entry that is cancelled or already taken.
struct Engine::TimerEntry {
  uint64_t id;
  uint64_t sequence;
  double due;
  std::shared_ptr<LifeToken> owner;
  std::function<void()> callback;
};

// Used by both destroy queues; `due` counts only in the delayed one.
struct Engine::PendingDestroy {
  double due;
  Object* target;
  std::shared_ptr<LifeToken> token;
};

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), scenes_(std::make_unique<SceneRegistry>()) {
  // Engines may nest: the destructor puts the previous one back, so they must be destroyed in the
  // reverse order of their making.
  previous_ = g_current;
  g_current = this;
  Random::InitState(config_.seed);
  if (!config_.dataDirectory.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(config_.dataDirectory, ec);
    if (ec) Log::Warning("Data directory {} could not be created: {}", config_.dataDirectory, ec.message());
    if (config_.logToFile) Log::OpenFile(config_.dataDirectory + "/qorvex.log");
    prefs_ = Prefs::OpenFile(config_.dataDirectory + "/prefs.db");
  } else {
    prefs_ = Prefs::InMemory();
  }
}

Engine::~Engine() {
  // Objects go first, while services and preferences still exist for their OnDestroy, and the save
  // comes after so that it includes what they wrote there. The engine stays current until the very
  // end, since those hooks may call Current.
  DestroyAllObjects();
  if (prefs_) prefs_->Save();
  serviceById_.clear();
  subsystems_.clear();
  for (auto& entry : routines_) {
    if (entry->root) entry->root.destroy();
  }
  routines_.clear();
  g_current = previous_;
}

Engine& Engine::Current() {
  // The assert is gone in builds with NDEBUG, so code that may run without an engine must ask
  // HasCurrent first.
  assert(g_current && "no engine is running");
  return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::ReplacePrefs(std::unique_ptr<Prefs> prefs) { prefs_ = std::move(prefs); }

// ---------------------------------------------------------------------------------------------
// Frame

void Engine::Frame(float dt) {
  // A negative step counts as none, so that the unscaled clock cannot run backwards.
  if (dt < 0.f) dt = 0.f;
  time_.frameCount += 1;
  time_.unscaledDeltaTime = dt;
  // With a time scale of 0.5, a frame of 0.02 s moves game time by 0.01 s and unscaled time by the
  // full 0.02 s.
  time_.deltaTime = dt * time_.timeScale;
  time_.unscaledTime += dt;
  time_.time += time_.deltaTime;

  ForEachService([](Subsystem& s) { s.SampleInput(); });
  // Behaviours enabled since the last frame start before the physics sees them; those enabled
  // during the fixed steps start right after them, still before their first Update.
  RunStarts();
  RunFixedSteps();
  RunStarts();
  ForEachService([this](Subsystem& s) { s.NavigationStep(time_.deltaTime); });
  RunUpdates();
  // Routines, timers, tweens and animation all come before LateUpdate, so late hooks and the
  // camera step see where they left things.
  ResumeRoutines();
  RunTimers();
  ForEachService([this](Subsystem& s) { s.TweenStep(time_.deltaTime, time_.unscaledDeltaTime); });
  ForEachService([this](Subsystem& s) { s.AnimationStep(time_.deltaTime); });
  RunLateUpdates();
  ForEachService([this](Subsystem& s) { s.CameraStep(time_.deltaTime); });
  ForEachService([](Subsystem& s) { s.DeliverResults(); });
  // Destruction comes before Present, so objects destroyed during this frame are gone by the time
  // services present it.
  ProcessDestroys();
  CompactLists();
  ForEachService([](Subsystem& s) { s.Present(); });
  // After the picture: the frame that builds a new scene still shows the old one, and the new
  // one's first picture (uploads, first use of its shaders) falls in the next frame.
  SceneManager::ProcessPendingLoad();
  CompactLists();
}

void Engine::RunFixedSteps() {
  fixedAccumulator_ += time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  // A small tolerance so that 0.02 s frames give exactly one step each.
  while (fixedAccumulator_ + 1e-7 >= step) {
    fixedAccumulator_ -= step;
    time_.inFixedStep = true;
    ForEachService([this](Subsystem& s) { s.PhysicsStep(time_.fixedDeltaTime); });
    RunHook(fixedUpdaters_, [](Behaviour& b) { b.FixedUpdate(); });
    time_.inFixedStep = false;
  }
}

void Engine::RunStarts() {
  std::vector<Behaviour*> queue;
  std::vector<std::shared_ptr<LifeToken>> tokens;
  queue.swap(startQueue_);
  tokens.swap(startQueueTokens_);
  for (size_t i = 0; i < queue.size(); ++i) {
    Behaviour* b = queue[i];
    if (!tokens[i]->alive || b->started_ || !b->enabledCalled_) continue;
    b->started_ = true;
    b->Start();
    if (tokens[i]->alive && b->enabledCalled_) MarkHooks(*b, true);
  }
}

size_t Engine::HookList::Add(Behaviour* b) {
  const size_t slot = behaviours.size();
  behaviours.push_back(b);
  if (slot / 64 >= on.size()) on.push_back(0);
  return slot;
}

void Engine::HookList::Set(size_t slot, bool running) {
  const uint64_t bit = uint64_t{1} << (slot % 64);
  on[slot / 64] = running ? on[slot / 64] | bit : on[slot / 64] & ~bit;
}

// In slot order, and over the behaviours listed when the pass began: a hook may add behaviours,
// which wait for the next frame, or enable and disable others, which the bits follow (the word
// is read again after each call).
template <typename Fn>
void Engine::RunHook(HookList& list, Fn&& fn) {
  const size_t count = list.behaviours.size();
  for (size_t word = 0; word * 64 < count; ++word) {
    const size_t base = word * 64;
    const uint64_t listed = count - base >= 64 ? ~uint64_t{0} : (uint64_t{1} << (count - base)) - 1;
    uint64_t pending = list.on[word] & listed;
    while (pending) {
      const int bit = std::countr_zero(pending);
      // A bit is set only for a behaviour enabled, active and started.
      if (Behaviour* b = list.behaviours[base + static_cast<size_t>(bit)]) fn(*b);
      // Two shifts: the bits after this one, and none after the last.
      pending = list.on[word] & listed & (~uint64_t{0} << bit << 1);
    }
  }
}

void Engine::RunUpdates() {
  RunHook(updaters_, [](Behaviour& b) { b.Update(); });
}

void Engine::RunLateUpdates() {
  RunHook(lateUpdaters_, [](Behaviour& b) { b.LateUpdate(); });
}

void Engine::MarkHooks(Behaviour& b, bool on) {
  for (int hook = 0; hook < 3; ++hook) {
    if (b.hooks_ & kHookOfList[hook]) HookListOf(hook)->Set(b.hookSlots_[hook], on);
  }
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Engine::Register(std::unique_ptr<GameObject> object) {
  // The object list and owned_ keep the same order, so the index finds it in both.
  object->listIndex_ = objectList_.size();
  objectList_.push_back(object.get());
  owned_.push_back(std::move(object));
  HierarchyChanged();
}

void Engine::OnComponentAttached(GameObject& owner, Component& component) {
  componentIndex_.Add(component);
  Behaviour* b = component.AsBehaviour();
  if (!b) return;
  for (int hook = 0; hook < 3; ++hook) {
    if (!(b->hooks_ & kHookOfList[hook])) continue;
    b->hookSlots_[hook] = HookListOf(hook)->Add(b);
  }
  if (owner.activeInHierarchy()) ActivateBehaviour(*b);
}

void Engine::ActivateBehaviour(Behaviour& b) {
  const auto token = b.lifeToken();
  if (!b.awoken_) {
    b.awoken_ = true;
    b.Awake();
    if (!token->alive) return;
  }
  if (b.enabled_ && !b.enabledCalled_ && b.gameObject().activeInHierarchy()) {
    b.enabledCalled_ = true;
    // Its hooks run from the frame after its Start.
    MarkHooks(b, b.started_);
    if (!b.started_) {
      startQueue_.push_back(&b);
      startQueueTokens_.push_back(token);
    }
    b.OnEnable();
  }
}

void Engine::DeactivateBehaviour(Behaviour& b) {
  if (!b.enabledCalled_) return;
  b.enabledCalled_ = false;
  MarkHooks(b, false);
  b.OnDisable();
}

void Engine::BehaviourEnabledChanged(Behaviour& b) {
  // On an inactive object only the flag changes; ActivateTree acts on it when the object becomes
  // active.
  if (!b.gameObject().activeInHierarchy()) return;
  if (b.enabled_) {
    ActivateBehaviour(b);
  } else {
    DeactivateBehaviour(b);
  }
}

void Engine::ActivateTree(GameObject& root) {
  const auto token = root.lifeToken();
  // Indices, because Awake may add components or children.
  for (size_t i = 0; i < root.components_.size() && token->alive; ++i) {
    if (!root.activeInHierarchy()) return;
    if (auto* b = root.components_[i]->AsBehaviour()) ActivateBehaviour(*b);
  }
  // A copy, because hooks may change the child list. The test on the parent skips a child that was
  // moved elsewhere in the meantime.
  std::vector<Transform*> children = root.transform_->children_;
  for (Transform* child : children) {
    if (!token->alive || !root.activeInHierarchy()) return;
    GameObject& go = child->gameObject();
    if (go.alive() && go.activeSelf_ && child->parent_ == root.transform_) ActivateTree(go);
  }
}

void Engine::DeactivateTree(GameObject& root) {
  for (size_t i = 0; i < root.components_.size(); ++i) {
    if (auto* b = root.components_[i]->AsBehaviour()) {
      DeactivateBehaviour(*b);
      // Deactivating an object ends its routines, whereas disabling a single behaviour leaves them
      // running.
      StopAllRoutines(*b);
    }
  }
  std::vector<Transform*> children = root.transform_->children_;
  for (Transform* child : children) {
    GameObject& go = child->gameObject();
    // A child that is switched off itself was already inactive, and so is everything below it.
    if (go.alive() && go.activeSelf_) DeactivateTree(go);
  }
}

void Engine::RequestDestroy(Object* target, float delaySeconds) {
  if (!target || !target->alive()) return;
  if (dynamic_cast<Transform*>(target)) {
    Log::Warning("A Transform cannot be destroyed; destroy its game object instead");
    return;
  }
  // The delay is in game time, so it stretches with the time scale and stands still at 0.
  if (delaySeconds > 0.f) {
    delayedDestroys_.push_back({time_.time + delaySeconds, target, target->lifeToken()});
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(target)) {
    // A second request for the same object is dropped here. A component may be queued twice; its
    // token stops the second attempt in ProcessDestroys.
    if (go->destroyPending_) return;
    go->destroyPending_ = true;
  }
  pendingDestroys_.push_back({0.0, target, target->lifeToken()});
}

void Engine::ProcessDestroys() {
  for (auto& d : delayedDestroys_) {
    if (d.token->alive && d.due <= time_.time + kDueSlack) {
      // With no delay this only adds to the pending queue, so the list being walked does not
      // change.
      RequestDestroy(d.target, 0.f);
      d.token.reset();
    }
  }
  std::erase_if(delayedDestroys_, [](const PendingDestroy& d) { return !d.token || !d.token->alive; });
  // OnDestroy may destroy more objects; those go in this same frame.
  while (!pendingDestroys_.empty()) {
    std::vector<PendingDestroy> batch;
    batch.swap(pendingDestroys_);
    for (auto& d : batch) {
      // An earlier item of the batch may have taken this one with it, such as a parent destroyed
      // before its child.
      if (d.token->alive) DestroyNow(d.target);
    }
  }
}

void Engine::DestroyNow(Object* target) {
  if (!target || !target->alive()) return;
  if (dynamic_cast<Transform*>(target)) {
    // Freeing it would leave its object without a transform.
    Log::Warning("A Transform cannot be destroyed; destroy its game object instead");
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(target)) {
    DestroyObjectNow(*go);
  } else if (auto* c = dynamic_cast<Component*>(target)) {
    DestroyComponentNow(*c);
  }
}

void Engine::DestroyObjectNow(GameObject& object) {
  const auto token = object.lifeToken();
  if (object.activeInHierarchy()) DeactivateTree(object);
  if (!token->alive) return;

  // OnDestroy for everything in the tree that woke, parents first.
  std::vector<GameObject*> tree;
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    tree.push_back(go);
    for (auto it = go->transform_->children_.rbegin(); it != go->transform_->children_.rend(); ++it) {
      stack.push_back(&(*it)->gameObject());
    }
  }
  for (GameObject* go : tree) {
    for (size_t i = 0; i < go->components_.size(); ++i) {
      if (auto* b = go->components_[i]->AsBehaviour()) {
        StopAllRoutines(*b);
        if (b->awoken_ && b->alive()) {
          b->awoken_ = false;
          b->OnDestroy();
        }
      }
    }
  }
  if (!token->alive) return;

  if (Transform* parent = object.transform_->parent_) {
    std::erase(parent->children_, object.transform_);
    object.transform_->parent_ = nullptr;
    object.transform_->Touch();
  }
  std::vector<GameObject*> released;
  ReleaseTree(object, released);
  for (GameObject* go : released) owned_[go->listIndex_].reset();
  listsDirty_ = true;
}

void Engine::ReleaseTree(GameObject& object, std::vector<GameObject*>& released) {
  for (Transform* child : object.transform_->children_) ReleaseTree(child->gameObject(), released);
  for (auto& c : object.components_) {
    c->token_->alive = false;
    componentIndex_.Remove(*c);
    if (Behaviour* b = c->AsBehaviour()) {
      StopAllRoutines(*b);
      Unlist(*b);
    }
  }
  object.token_->alive = false;
  HierarchyChanged();
  objectList_[object.listIndex_] = nullptr;
  released.push_back(&object);
}

void Engine::Unlist(Behaviour& b) {
  for (int hook = 0; hook < 3; ++hook) {
    if (!(b.hooks_ & kHookOfList[hook])) continue;
    HookList& list = *HookListOf(hook);
    list.behaviours[b.hookSlots_[hook]] = nullptr;
    list.Set(b.hookSlots_[hook], false);
  }
}

void Engine::DestroyComponentNow(Component& component) {
  GameObject& owner = component.gameObject();
  const auto token = component.lifeToken();
  if (Behaviour* b = component.AsBehaviour()) {
    DeactivateBehaviour(*b);
    StopAllRoutines(*b);
    if (token->alive && b->awoken_) {
      b->awoken_ = false;
      b->OnDestroy();
    }
    StopAllRoutines(*b);
    Unlist(*b);
  }
  if (!token->alive) return;
  token->alive = false;
  componentIndex_.Remove(component);
  auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                         [&](const auto& p) { return p.get() == &component; });
  if (it != owner.components_.end()) owner.components_.erase(it);
}

void Engine::CompactLists() {
  componentIndex_.Compact();
  if (!listsDirty_) return;
  listsDirty_ = false;
  // The two lists in one pass from the first hole: only objects that move get a new index,
  // and the older part of the scene, before the holes, is not touched.
  const size_t objects = CloseHoles(objectList_, [&](size_t from, size_t to) {
    objectList_[to] = objectList_[from];
    objectList_[to]->listIndex_ = to;
    owned_[to] = std::move(owned_[from]);
  });
  objectList_.resize(objects);
  owned_.resize(objects);
  for (int hook = 0; hook < 3; ++hook) {
    HookList& list = *HookListOf(hook);
    const size_t kept = CloseHoles(list.behaviours, [&](size_t from, size_t to) {
      list.behaviours[to] = list.behaviours[from];
      list.behaviours[to]->hookSlots_[hook] = to;
      list.Set(to, list.IsOn(from));
    });
    list.behaviours.resize(kept);
    // Slots past the end keep no bit: a slot added later starts off.
    for (size_t slot = kept; slot < (kept + 63) / 64 * 64; ++slot) list.Set(slot, false);
    list.on.resize((kept + 63) / 64);
  }
}

void Engine::DestroyAllObjects() {
  // Requests still waiting are pointless now that everything goes.
  pendingDestroys_.clear();
  delayedDestroys_.clear();
  // Roots and their tokens are gathered before any hook runs: destroying changes the object list,
  // and one root's OnDestroy may take another root with it.
  std::vector<GameObject*> roots;
  for (GameObject* go : objectList_) {
    if (go && go->alive() && !go->transform().parent()) roots.push_back(go);
  }
  std::vector<std::shared_ptr<LifeToken>> tokens;
  for (GameObject* go : roots) tokens.push_back(go->lifeToken());
  for (size_t i = 0; i < roots.size(); ++i) {
    if (tokens[i]->alive) DestroyObjectNow(*roots[i]);
  }
  ProcessDestroys();
  CompactLists();
}

// ---------------------------------------------------------------------------------------------
// Routines

RoutineHandle Engine::StartRoutine(Behaviour& owner, Routine routine) {
  if (!owner.alive() || !owner.gameObject().activeInHierarchy()) {
    Log::Warning("Routine not started: \"{}\" is inactive", owner.name());
    return {};
  }
  // From here the entry is responsible for destroying the coroutine.
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = nextRoutineId_++;
  entry->owner = &owner;
  entry->ownerToken = owner.lifeToken();
  entry->root = handle;
  // Connected before the first resume, since the coroutine may already reach its state during that
  // first part.
  handle.promise().state = &entry->state;
  entry->state.resume = handle;
  // Refers to the entry itself, not to its slot, as the routine may start others and make the list
  // grow.
  RoutineEntry& ref = *entry;
  routines_.push_back(std::move(entry));

  ref.running = true;
  handle.resume();
  ref.running = false;
  // A routine that finishes or is stopped in its first part gives back an empty handle. Its entry
  // stays without a coroutine until ResumeRoutines sweeps it out.
  if (ref.stopped || ref.state.done) {
    if (ref.root) ref.root.destroy();
    ref.root = {};
    ref.stopped = true;
    return {};
  }
  return {ref.id};
}

void Engine::StopEntry(RoutineEntry& entry) {
  if (entry.stopped) return;
  entry.stopped = true;
  // A routine that stops itself is destroyed once it has suspended.
  if (!entry.running && entry.root) {
    entry.root.destroy();
    entry.root = {};
  }
}

void Engine::StopRoutine(Behaviour& owner, RoutineHandle handle) {
  for (auto& entry : routines_) {
    // The owner must match too, so a behaviour can stop only its own routines.
    if (entry->id == handle.id && entry->owner == &owner) StopEntry(*entry);
  }
}

void Engine::StopAllRoutines(Behaviour& owner) {
  for (auto& entry : routines_) {
    if (entry->owner == &owner && !entry->stopped) StopEntry(*entry);
  }
}

bool Engine::RoutineReady(const RoutineEntry& entry) const {
  const Routine::State& s = entry.state;
  // A routine that suspended in this frame waits for a later one, even if its wait is already
  // over, and so cannot run twice in a frame.
  if (time_.frameCount <= s.suspendedFrame) return false;
  using Kind = Routine::State::Kind;
  switch (s.kind) {
    case Kind::None:
    case Kind::NextFrame: return true;
    case Kind::GameTime: return time_.time + kDueSlack >= s.resumeAt;
    case Kind::RealTime: return time_.unscaledTime + kDueSlack >= s.resumeAt;
    // An empty predicate counts as false for both kinds: Until goes on waiting, While ends at
    // once.
    case Kind::Until: return s.predicate && s.predicate();
    case Kind::While: return !s.predicate || !s.predicate();
  }
  return true;
}

void Engine::ResumeRoutines() {
  // Routines started during this step run their first part at once and wait for the next frame.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineEntry& entry = *routines_[i];
    if (entry.stopped || entry.state.done || !entry.ownerToken->alive) continue;
    if (!RoutineReady(entry)) continue;
    entry.running = true;
    std::coroutine_handle<> next = entry.state.resume;
    // The old wait is cleared before resuming; clearing it afterwards would wipe out the next wait
    // that the coroutine sets.
    entry.state.kind = Routine::State::Kind::None;
    entry.state.predicate = nullptr;
    next.resume();
    entry.running = false;
    if (entry.state.done) entry.stopped = true;
    if (entry.stopped && entry.root) {
      entry.root.destroy();
      entry.root = {};
    }
  }
  // Entries are removed only after the loop, so its indexes hold. This also destroys coroutines
  // whose owner has died.
  std::erase_if(routines_, [](const auto& e) {
    if (!e->ownerToken->alive && e->root && !e->running) {
      e->root.destroy();
      e->root = {};
    }
    return !e->root && !e->running;
  });
}

// ---------------------------------------------------------------------------------------------
// Timers

uint64_t Engine::AddTimer(const Object& owner, float seconds, std::function<void()> callback) {
  const uint64_t id = nextTimerId_++;
  // A negative delay counts as zero, and even that waits for the next RunTimers.
  timers_.push_back({id, nextTimerSequence_++, time_.time + std::max(0.f, seconds), owner.lifeToken(),
                     std::move(callback)});
  return id;
}

void Engine::CancelTimer(uint64_t id) {
  for (auto& t : timers_) {
    // Only emptied, because this may be called while the list is in use; RunTimers removes the
    // entry.
    if (t.id == id) t.callback = nullptr;
  }
}

void Engine::RunTimers() {
  // Due timers are moved out before any callback runs, so callbacks may add timers freely, and
  // those wait for the next pass.
  std::vector<TimerEntry> due;
  for (auto& t : timers_) {
    if (t.callback && t.due <= time_.time + kDueSlack) {
      due.push_back(std::move(t));
      // A moved-from function is in no particular state, so it is emptied by hand. The sweep below
      // tests the callback first because a moved entry no longer has an owner token.
      t.callback = nullptr;
    }
  }
  std::erase_if(timers_, [](const TimerEntry& t) { return !t.callback || !t.owner->alive; });
  // After a long frame several may be due at once: one due at 1.01 runs before one due at 1.02,
  // whichever was added first.
  std::stable_sort(due.begin(), due.end(), [](const TimerEntry& a, const TimerEntry& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
  for (auto& t : due) {
    // An earlier callback may have ended this owner's life.
    if (t.owner->alive && t.callback) t.callback();
  }
}

uint64_t Timer::After(const Object& owner, float seconds, std::function<void()> callback) {
  return Engine::Current().AddTimer(owner, seconds, std::move(callback));
}

void Timer::Cancel(uint64_t id) { Engine::Current().CancelTimer(id); }

}  // namespace engine
