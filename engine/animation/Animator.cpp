/*
 * Plays an animation controller on one object. Setters and Play only store values or a pending
 * switch; Advance then does the work once per step: it moves each layer's time, takes transitions,
 * runs state hooks, sends clip events and finally poses the nodes. Names are turned into indices
 * ahead of stepping, by Restart for parameters, states and transitions and by Bind for nodes and
 * curves. Hooks and event listeners may rebuild or destroy the animator in mid-step, so the calls
 * that run them return false when that happened, and their callers must then return without
 * touching a member.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace {

// A state without length counts as finished (1.0), so exit times up to 1 are reached at once.
// Otherwise the result runs on past 1: time 1.5 over length 0.5 gives 3.0.
double Normalized(double time, float length) { return length > 1e-6f ? time / length : 1.0; }

// Whether the normalized time reached the exit time during this step: once for one-shot
// states and exit times from 1 on, in every loop otherwise.
bool ExitReached(double previous, double now, float exitTime, bool loop) {
  if (now < exitTime) return false;
  // Stays true in later steps too, so a transition whose other conditions come true after the exit
  // time can still be taken.
  if (!loop || exitTime >= 1.f) return true;
  // Compares how many times the exit point was passed before and after the step. With exit time
  // 0.75, going from 1.70 to 1.80 gives floor(1.05) = 1 against floor(0.95) = 0, so it is reached;
  // from 1.80 to 1.90 both give 1, so it is not.
  return std::floor(now - exitTime) > std::floor(previous - exitTime);
}

}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  Restart();
}

// Rebuilds values, layers and transitions from the controller. The bindings are left in place on
// purpose: Bind needs their rest poses to put the nodes back before it looks them up again.
void Animator::Restart() {
  // Tells a CallHooks or SendEvents still on the stack that the layers it was working on are gone.
  ++generation_;
  values_.clear();
  layers_.clear();
  transitions_.clear();
  candidates_.clear();
  timedCandidates_.clear();
  started_ = false;
  bound_ = false;
  if (!controller_) return;
  kinds_.clear();
  ++valuesVersion_;
  for (const AnimatorParameter& p : controller_->parameters) {
    // Only a Bool takes its default; a Trigger starts unset whatever defaultBool says.
    values_.push_back({p.defaultFloat, p.defaultInt, p.type == AnimatorParameter::Type::Bool && p.defaultBool});
    kinds_.push_back(p.type == AnimatorParameter::Type::Bool || p.type == AnimatorParameter::Type::Trigger);
  }
  for (size_t i = 0; i < controller_->layers.size(); ++i) {
    const AnimatorLayer& data = controller_->layers[i];
    Layer layer;
    layer.state = data.DefaultStateIndex();
    layer.weight = i == 0 ? 1.f : std::clamp(data.defaultWeight, 0.f, 1.f);
    for (const AnimatorState& state : data.states) {
      // One list per state, even if it stays empty, so that hooks can be indexed by state number.
      auto& hooks = layer.hooks.emplace_back();
      for (const auto& make : state.behaviours) {
        // The factories run per animator, so hook objects are not shared between animators playing
        // the same controller. A factory that returns null adds no hook.
        if (auto hook = make()) hooks.push_back(std::move(hook));
      }
    }
    layers_.push_back(std::move(layer));
  }
  ResolveTransitions();
}

// Turns the names in the transitions into indices, once per restart. The data pointers kept here
// point into controller_, which the shared pointer keeps alive until the next SetController.
void Animator::ResolveTransitions() {
  using Type = AnimatorParameter::Type;
  for (const AnimatorLayer& data : controller_->layers) {
    std::vector<Transition>& list = transitions_.emplace_back();
    // Two passes over the same list: any-state transitions first, then those with a named source.
    // Within a pass the controller's order is kept, and the first that is ready wins.
    for (int anyState = 1; anyState >= 0; --anyState) {
      for (const AnimatorTransition& t : data.transitions) {
        if (t.from.empty() != (anyState == 1)) continue;
        Transition resolved{anyState ? -1 : data.StateIndex(t.from), data.StateIndex(t.to), {}, &t, t.hasExitTime};
        if (resolved.to < 0 || (!anyState && resolved.from < 0)) {
          Log::Warning("Animator \"{}\": transition \"{}\" to \"{}\" names a missing state", Component::name(), t.from, t.to);
          continue;
        }
        bool valid = true;
        for (const AnimatorCondition& c : t.conditions) {
          const int index = controller_->ParameterIndex(c.parameter);
          if (index < 0) {
            Log::Warning("Animator \"{}\": transition to \"{}\" tests the missing parameter \"{}\"", Component::name(), t.to, c.parameter);
            // One unknown parameter drops the whole transition. Leaving out just that condition
            // would let the transition fire more easily than its data asks.
            valid = false;
            break;
          }
          const Type type = controller_->parameters[static_cast<size_t>(index)].type;
          resolved.conditions.push_back({index, c.mode, c.threshold, type == Type::Trigger, type == Type::Int});
        }
        if (valid) list.push_back(std::move(resolved));
      }
    }
    // Per state, the transitions it may take, in the order they are tried.
    auto& byState = candidates_.emplace_back(data.states.size());
    // A subset of the candidates in the same order, for steps in which only the passing of time
    // can make a transition ready.
    auto& timedByState = timedCandidates_.emplace_back(data.states.size());
    for (size_t state = 0; state < data.states.size(); ++state) {
      for (size_t i = 0; i < list.size(); ++i) {
        const Transition& t = list[i];
        if (t.from >= 0 && t.from != static_cast<int>(state)) continue;
        // Without this, an any-state transition whose condition stays true would enter its own
        // target again at every step.
        if (t.from < 0 && t.to == static_cast<int>(state) && !t.data->canTransitionToSelf) continue;
        byState[state].push_back(static_cast<int>(i));
        if (t.hasExitTime) timedByState[state].push_back(static_cast<int>(i));
      }
    }
  }
}

void Animator::OnEnable() {
  Engine::Current().Service<AnimationSystem>().Register(*this);
  // The first enabling skips the restart, so parameters set and a Play made before it survive.
  // Later ones discard both unless the flag is set.
  if (wasEnabled_ && !keepAnimatorStateOnDisable) Restart();
  wasEnabled_ = true;
}

void Animator::OnDisable() { Engine::Current().Service<AnimationSystem>().Unregister(*this); }

// ---------------------------------------------------------------------------------------------
// Parameters

int Animator::Parameter(std::string_view name, bool boolKind) const {
  // Returns -1 for a missing controller, an unknown name or a wrong kind; setters then do nothing
  // and getters return false or 0. Warnings come once per name, since these calls may be made
  // every frame.
  if (!controller_) {
    if (warned_.emplace("").second) Log::Warning("Animator \"{}\" has no controller", Component::name());
    return -1;
  }
  const int index = controller_->ParameterIndex(name);
  if (index < 0) {
    if (warned_.emplace(name).second) {
      Log::Warning("Animator \"{}\": parameter \"{}\" does not exist", Component::name(), name);
    }
    return -1;
  }
  using Type = AnimatorParameter::Type;
  const Type type = controller_->parameters[static_cast<size_t>(index)].type;
  // Bool and Trigger form one kind, Float and Int the other. So SetBool works on a trigger and
  // SetFloat on an integer, but SetFloat on a bool is refused.
  const bool isBool = type == Type::Bool || type == Type::Trigger;
  if (isBool != boolKind) {
    if (warned_.emplace(name).second) {
      Log::Warning("Animator \"{}\": parameter \"{}\" is of another type", Component::name(), name);
    }
    return -1;
  }
  return index;
}

void Animator::Assign(size_t index, Value value) {
  Value& v = values_[index];
  const bool isBool = kinds_[index];
  // Writing the same value again leaves the version alone, so setting a parameter every frame does
  // not make the layers test all their transitions again.
  if (isBool ? v.b == value.b : (v.f == value.f && v.i == value.i)) return;
  if (isBool) {
    v.b = value.b;
  } else {
    v = value;
  }
  ++valuesVersion_;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (const int i = Parameter(name, true); i >= 0) Assign(static_cast<size_t>(i), {0.f, 0, value});
}

bool Animator::GetBool(std::string_view name) const {
  const int i = Parameter(name, true);
  return i >= 0 && values_[static_cast<size_t>(i)].b;
}

// The trigger stays set until a transition that tests it is taken or ResetTrigger is called.
void Animator::SetTrigger(std::string_view name) { SetBool(name, true); }
void Animator::ResetTrigger(std::string_view name) { SetBool(name, false); }

void Animator::SetFloat(std::string_view name, float value) {
  // Both number forms are stored, so either getter works: after 2.7, GetFloat gives 2.7 and
  // GetInteger gives 2.
  if (const int i = Parameter(name, false); i >= 0) Assign(static_cast<size_t>(i), {value, static_cast<int>(value), false});
}

float Animator::GetFloat(std::string_view name) const {
  const int i = Parameter(name, false);
  return i >= 0 ? values_[static_cast<size_t>(i)].f : 0.f;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (const int i = Parameter(name, false); i >= 0) Assign(static_cast<size_t>(i), {static_cast<float>(value), value, false});
}

int Animator::GetInteger(std::string_view name) const {
  const int i = Parameter(name, false);
  return i >= 0 ? values_[static_cast<size_t>(i)].i : 0;
}

// ---------------------------------------------------------------------------------------------
// Layers and states

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }

int Animator::GetLayerIndex(std::string_view layerName) const {
  if (!controller_) return -1;
  for (size_t i = 0; i < controller_->layers.size(); ++i) {
    if (controller_->layers[i].name == layerName) return static_cast<int>(i);
  }
  return -1;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= layerCount()) {
    Log::Warning("Animator \"{}\": layer {} does not exist ({} layers)", name(), layer, layerCount());
    return;
  }
  // The clamp would let a NaN through, and it would then spread into every pose this layer is
  // mixed into.
  if (layer == 0 || std::isnan(weight)) return;
  layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.f, 1.f);
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0.f;
  return layers_[static_cast<size_t>(layer)].weight;
}

bool Animator::HasState(int layer, std::string_view stateName) const {
  if (!controller_ || layer < 0 || layer >= layerCount()) return false;
  return controller_->layers[static_cast<size_t>(layer)].StateIndex(stateName) >= 0;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  // A fade of 0 means a hard cut, with no blend.
  Schedule(stateName, layer, normalizedTime, 0.f);
}

void Animator::CrossFade(std::string_view stateName, float seconds, int layer) {
  Schedule(stateName, layer, 0.f, std::isfinite(seconds) ? std::max(0.f, seconds) : 0.f);
}

// Only records the switch; Advance carries it out. A layer that does not exist matches nothing in
// the loop and ends in the warning.
void Animator::Schedule(std::string_view stateName, int layer, float normalizedTime, float fade) {
  if (!controller_) {
    Log::Warning("Animator \"{}\" has no controller", name());
    return;
  }
  for (int i = 0; i < layerCount(); ++i) {
    if (layer != -1 && i != layer) continue;
    const int state = controller_->layers[static_cast<size_t>(i)].StateIndex(stateName);
    if (state < 0) continue;
    // There is one slot per layer, so of several calls before a step the last one counts. The time
    // stays normalized here; Advance multiplies it by the state's length.
    layers_[static_cast<size_t>(i)].pending = Pending{state, std::isfinite(normalizedTime) ? normalizedTime : 0.f, fade};
    return;
  }
  Log::Warning("Animator \"{}\": state \"{}\" not found on layer {}", name(), stateName, layer);
}

bool Animator::IsInTransition(int layer) const {
  // Hard cuts never set from, so this is true only during a blend.
  return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].from >= 0;
}

float Animator::GetAnimatedFloat(std::string_view property) const {
  for (const Binding& b : bindings_) {
    // For float bindings path holds the property's name. Before the first Bind there are no
    // bindings and the result is 0.
    if (b.channel == AnimationChannel::Float && b.path == property) return b.value.x;
  }
  return 0.f;
}

void Animator::OnAnimatedFloat(std::string property, std::function<void(float)> setter) {
  // A second setter for the same property replaces the first. Pose calls it on the first write
  // after a Bind and then when the value differs from the last one written.
  floatSetters_[std::move(property)] = std::move(setter);
}

const AnimatorState* Animator::State(int layer) const {
  // No range check here: callers pass a valid layer. The result is null for a layer without a
  // current state.
  const int state = layers_[static_cast<size_t>(layer)].state;
  if (state < 0) return nullptr;
  return &controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
}

AnimatorStateInfo Animator::Info(int layer) const {
  const AnimatorState* s = State(layer);
  if (!s) return {};
  const double time = layers_[static_cast<size_t>(layer)].time;
  return {s->name, s->tag, s->length, static_cast<float>(Normalized(time, s->length)), s->speed, s->loop};
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return Info(layer);
}

// ---------------------------------------------------------------------------------------------
// Stepping

template <typename Call>
bool Animator::CallHooks(int layer, Call call) {
  // Runs the hooks of the layer's current state in order. False means a hook destroyed or
  // restarted the animator, and the remaining hooks are not called.
  const int state = layers_[static_cast<size_t>(layer)].state;
  if (state < 0 || layers_[static_cast<size_t>(layer)].hooks[static_cast<size_t>(state)].empty()) return true;
  const uint64_t generation = generation_;
  // Held locally so that it can still be read after the animator is gone.
  const auto token = lifeToken();
  // Taken once, so the hooks of this call all see the same state info.
  const AnimatorStateInfo info = Info(layer);
  const size_t count = layers_[static_cast<size_t>(layer)].hooks[static_cast<size_t>(state)].size();
  for (size_t i = 0; i < count; ++i) {
    call(*layers_[static_cast<size_t>(layer)].hooks[static_cast<size_t>(state)][i], info);
    // The token is tested first, because generation_ is a member and may be read only while the
    // animator lives.
    if (!token->alive || generation != generation_) return false;
  }
  return true;
}

bool Animator::Enter(int layer, int state, double time, float fade) {
  Layer& l = layers_[static_cast<size_t>(layer)];
  // Blending needs a state to come from. One outgoing state is kept, so entering during a blend
  // replaces the earlier one.
  const bool blend = fade > 0.f && l.state >= 0;
  l.from = blend ? l.state : -1;
  // Must be read before time is overwritten below, so that the outgoing state plays on from where
  // it was.
  l.fromTime = l.time;
  l.blendTime = 0.f;
  l.blendDuration = blend ? fade : 0.f;
  l.state = state;
  l.time = time;
  // Events before the entry point count as sent. The small step back keeps an event exactly at the
  // entry time: entering at 0 gives -1e-9, so an event at 0 still lies ahead.
  l.eventsUpTo = Normalized(time, controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].length) - 1e-9;
  return CallHooks(layer, [&](StateMachineBehaviour& h, const AnimatorStateInfo& info) { h.OnStateEnter(*this, info, layer); });
}

bool Animator::Exit(int layer) {
  // Must run before Enter, since CallHooks finds the hooks through the layer's current state.
  return CallHooks(layer, [&](StateMachineBehaviour& h, const AnimatorStateInfo& info) { h.OnStateExit(*this, info, layer); });
}

bool Animator::Holds(const Condition& c) const {
  const Value& v = values_[static_cast<size_t>(c.parameter)];
  // An integer parameter set with SetFloat(3.7) holds f = 3.7 and i = 3; taking i makes an Equals
  // test against 3 hold.
  const float number = c.integer ? static_cast<float>(v.i) : v.f;
  using Mode = AnimatorCondition::Mode;
  switch (c.mode) {
    case Mode::If: return v.b;
    case Mode::IfNot: return !v.b;
    case Mode::Greater: return number > c.threshold;
    case Mode::Less: return number < c.threshold;
    case Mode::Equals: return number == c.threshold;
    case Mode::NotEqual: return number != c.threshold;
  }
  return false;
}

bool Animator::Ready(const Transition& t, int layer, double previousNormalized, std::set<int>& triggers) const {
  for (const Condition& c : t.conditions) {
    if (!Holds(c)) return false;
    // Filled as conditions pass, so a transition that fails later leaves some behind; the caller
    // clears the set before each try.
    if (c.trigger) triggers.insert(c.parameter);
  }
  if (!t.hasExitTime) return true;
  const AnimatorState* s = State(layer);
  // The layer's time has already been moved on, while previousNormalized is from before the move;
  // together they span this step.
  const double now = Normalized(layers_[static_cast<size_t>(layer)].time, s->length);
  return ExitReached(previousNormalized, now, t.data->exitTime, s->loop);
}

void Animator::Advance(float deltaTime) {
  if (!controller_) return;
  // Comes before any hook or pose, because Pose indexes the curve maps that Bind builds for the
  // present layers.
  if (!bound_) Bind();
  if (!started_) {
    // Set before the hooks run: if one of them restarts the animator, the flag goes back to false
    // and stays so, and the new default states are entered at the next step.
    started_ = true;
    for (int i = 0; i < layerCount(); ++i) {
      Layer& l = layers_[static_cast<size_t>(i)];
      int state = l.state;
      double time = 0.0;
      // A switch asked for before the first step replaces the default state, whose enter hooks
      // then never run. Its fade is ignored, as there is nothing to blend from.
      if (l.pending) {
        state = l.pending->state;
        time = l.pending->normalizedTime * controller_->layers[static_cast<size_t>(i)].states[static_cast<size_t>(state)].length;
        l.pending.reset();
      }
      if (state >= 0 && !Enter(i, state, time, 0.f)) return;
    }
  }
  // Triggers used by taken transitions are collected here and reset after the last layer, so one
  // trigger can move several layers in the same step.
  std::set<int> consumed;
  for (int i = 0; i < layerCount(); ++i) {
    Layer& l = layers_[static_cast<size_t>(i)];
    const AnimatorLayer& data = controller_->layers[static_cast<size_t>(i)];
    if (l.pending) {
      // Copied and cleared before the hooks run, so a Play made inside one is not lost but waits
      // for the next step.
      const Pending p = *l.pending;
      l.pending.reset();
      if (!Exit(i) || !Enter(i, p.state, p.normalizedTime * data.states[static_cast<size_t>(p.state)].length, p.fade)) return;
    }
    const AnimatorState* current = State(i);
    if (!current) continue;
    const double step = static_cast<double>(deltaTime) * speed;
    // Taken before the time moves, so Ready can tell whether an exit time was passed in this step.
    const double previous = Normalized(l.time, current->length);
    l.time += step * current->speed;
    if (l.from >= 0) {
      // The outgoing state keeps playing at its own speed while it fades.
      l.fromTime += step * data.states[static_cast<size_t>(l.from)].speed;
      // Uses the plain step time, so a blend of 0.5 seconds lasts that long whatever the
      // animator's speed is.
      l.blendTime += deltaTime;
      if (l.blendTime >= l.blendDuration) l.from = -1;
    }

    const Transition* taken = nullptr;
    std::set<int> triggers;
    // Conditions alone did not hold at the last look and no parameter changed since: only
    // the exit times can have come.
    const bool quiet = l.quietState == l.state && l.quietVersion == valuesVersion_;
    // Read before the hooks run. If an update hook changes a parameter, the stored version is
    // already behind and the next step tests all transitions again.
    const uint64_t version = valuesVersion_;
    const std::vector<Transition>& list = transitions_[static_cast<size_t>(i)];
    const auto& tried = quiet ? timedCandidates_ : candidates_;
    for (int index : tried[static_cast<size_t>(i)][static_cast<size_t>(l.state)]) {
      const Transition& t = list[static_cast<size_t>(index)];
      triggers.clear();
      if (Ready(t, i, previous, triggers)) {
        taken = &t;
        break;
      }
    }
    // After a transition, -1 forces a full look at the new state in the next step.
    l.quietState = taken ? -1 : l.state;
    l.quietVersion = version;
    if (taken) {
      consumed.insert(triggers.begin(), triggers.end());
      // What a motionless state holds is the pose the old one ended in.
      if (i == 0 && !data.states[static_cast<size_t>(taken->to)].motion) Pose();
      // The order matters: the old state's events up to now go out first, then its exit hooks,
      // then the new state is entered at time 0. The early return may leave consumed triggers set,
      // but then a restart has reset the values or the animator is gone.
      if (!SendEvents(i) || !Exit(i) || !Enter(i, taken->to, 0.0, taken->data->duration)) return;
    } else if (!CallHooks(i, [&](StateMachineBehaviour& h, const AnimatorStateInfo& info) { h.OnStateUpdate(*this, info, i); })) {
      return;
    }
    // After a transition this serves the new state, so an event at its very start is sent in the
    // same step.
    if (!SendEvents(i)) return;
  }
  // Going through Assign raises the version, so layers that had settled test their conditions
  // again.
  for (int index : consumed) Assign(static_cast<size_t>(index), {0.f, 0, false});
  Pose();
}

// ---------------------------------------------------------------------------------------------
// Motions

int Animator::BindingFor(const AnimationCurve& curve) {
  // Curves with the same channel and target share one binding across states and layers, which is
  // what lets layers override and blend each other's values.
  const bool isFloat = curve.channel == AnimationChannel::Float;
  const std::string& key = isFloat ? curve.property : curve.path;
  for (size_t i = 0; i < bindings_.size(); ++i) {
    if (bindings_[i].channel == curve.channel && bindings_[i].path == key) return static_cast<int>(i);
  }
  Binding b;
  b.channel = curve.channel;
  b.path = key;
  if (!isFloat) {
    // An empty path means the animator's own transform.
    Transform* node = key.empty() ? &transform() : transform().Find(key);
    if (!node) {
      // The prefix keeps node warnings apart from parameter warnings in the shared set.
      if (warned_.emplace("node " + key).second) {
        Log::Warning("Animator \"{}\": clip node \"{}\" not found", Component::name(), key);
      }
      return -1;
    }
    b.node = node;
    switch (curve.channel) {
      // The node's present pose becomes its rest, used whenever no layer drives it. Bind has to
      // restore written nodes first, or an animated pose would be taken for the rest.
      case AnimationChannel::Position: b.rest = glm::vec4(node->localPosition(), 0.f); break;
      case AnimationChannel::Rotation: b.rest = PackRotation(node->localRotation()); break;
      case AnimationChannel::Scale: b.rest = glm::vec4(node->localScale(), 0.f); break;
      case AnimationChannel::Float: break;
    }
  }
  // Float bindings get no rest from a node, so an undriven property goes back to 0.
  b.value = b.rest;
  bindings_.push_back(std::move(b));
  return static_cast<int>(bindings_.size() - 1);
}

void Animator::Bind() {
  bound_ = true;
  // Put the nodes back where they rested before looking them up afresh.
  for (Binding& b : bindings_) {
    Transform* node = b.node.get();
    // Nodes the animator never wrote are left alone, as their present pose is already their own.
    if (!node || !b.hasWritten) continue;
    switch (b.channel) {
      case AnimationChannel::Position: node->SetLocalPosition(glm::vec3(b.rest)); break;
      case AnimationChannel::Rotation: node->SetLocalRotation(UnpackRotation(b.rest)); break;
      case AnimationChannel::Scale: node->SetLocalScale(glm::vec3(b.rest)); break;
      case AnimationChannel::Float: break;
    }
  }
  bindings_.clear();
  for (size_t i = 0; i < layers_.size(); ++i) {
    const AnimatorLayer& data = controller_->layers[i];
    // These tables are indexed by state, then by curve. Each curve gets an entry in all three,
    // masked ones included, so the indices match those in motion->curves.
    auto& maps = layers_[i].bindingOfCurve;
    maps.assign(data.states.size(), {});
    auto& held = layers_[i].curveHeld;
    held.assign(data.states.size(), {});
    layers_[i].curveKey.assign(data.states.size(), {});
    for (size_t s = 0; s < data.states.size(); ++s) {
      if (!data.states[s].motion) continue;
      for (const AnimationCurve& curve : data.states[s].motion->curves) {
        // An empty mask allows everything, and float curves ignore the mask.
        bool allowed = data.mask.empty() || curve.channel == AnimationChannel::Float;
        for (const std::string& m : data.mask) {
          // A mask entry covers its node and all below it. The slash test keeps whole names apart:
          // "Spine" allows "Spine/Arm" but not "Spine2".
          if (curve.path == m || (curve.path.size() > m.size() && curve.path.compare(0, m.size(), m) == 0 && curve.path[m.size()] == '/')) allowed = true;
        }
        maps[s].push_back(allowed ? BindingFor(curve) : -1);
        const auto& keys = curve.keys;
        // The test for no keys matters, since a held curve is later read through keys.front().
        held[s].push_back(!keys.empty() && std::all_of(keys.begin(), keys.end(), [&](const AnimationKey& k) {
          return k.value == keys.front().value;
        }));
        layers_[i].curveKey[s].push_back(0);
      }
    }
  }
  // Pose writes to these by binding index without resizing them.
  fromPose_.resize(bindings_.size());
  toPose_.resize(bindings_.size());
  floatBindings_ = static_cast<size_t>(std::count_if(bindings_.begin(), bindings_.end(), [](const Binding& b) {
    return b.channel == AnimationChannel::Float;
  }));
}

namespace {

double ClipFraction(double normalized, bool loop) {
  if (!loop) return std::clamp(normalized, 0.0, 1.0);
  // Keeps the part after the whole loops: 2.25 gives 0.25. With floor, time running backwards
  // wraps too: -0.25 gives 0.75.
  return normalized - std::floor(normalized);
}

glm::vec4 Blend(AnimationChannel channel, glm::vec4 a, glm::vec4 b, float f) {
  // Rotations travel as packed quaternions and need slerp; the other channels mix linearly, so 2
  // to 6 at 0.25 gives 3.
  if (channel == AnimationChannel::Rotation) return PackRotation(glm::slerp(UnpackRotation(a), UnpackRotation(b), f));
  return a + (b - a) * f;
}

// Most mixes take one side whole: those stay in the caller's loop, without a call.
inline glm::vec4 Mix(AnimationChannel channel, const glm::vec4& a, const glm::vec4& b, float f) {
  // Returning a side unchanged also avoids rounding, so a still pose compares equal to the last
  // one written and is not written again.
  if (f <= 0.f) return a;
  if (f >= 1.f || a == b) return b;
  return Blend(channel, a, b, f);
}

}  // namespace

void Animator::Pose() {
  if (bindings_.empty()) return;
  // Unseen nodes are left where they are; float properties may feed gameplay and still follow.
  const bool poseNodes = cullingMode == AnimatorCullingMode::AlwaysAnimate || Screen::shown();
  if (!poseNodes && floatBindings_ == 0) return;
  // Each pose is built up from rest, so nothing lingers from a state that no longer drives a node.
  for (Binding& b : bindings_) b.value = b.rest;
  // Hands one state's pose to put(binding, value), for the curves its motion has.
  const auto sample = [&](int layer, int state, double time, auto&& put) {
    if (state < 0) return;
    const AnimatorState& s = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    if (!s.motion) {
      // A state without a motion holds the pose the first layer last wrote (a body lying
      // where its fall ended).
      if (layer == 0) {
        for (size_t b = 0; b < bindings_.size(); ++b) put(b, bindings_[b].hasWritten ? bindings_[b].written : bindings_[b].rest);
      }
      return;
    }
    // The state's length and the clip's may differ. A looping state of length 2 with a clip of
    // length 1 is, at time 3, at 1.5, then 0.5, and so samples the clip at 0.5.
    const float at = static_cast<float>(ClipFraction(Normalized(time, s.length), s.loop)) * s.motion->length;
    Layer& l = layers_[static_cast<size_t>(layer)];
    const std::vector<int>& map = l.bindingOfCurve[static_cast<size_t>(state)];
    const std::vector<unsigned char>& held = l.curveHeld[static_cast<size_t>(state)];
    std::vector<size_t>& key = l.curveKey[static_cast<size_t>(state)];
    for (size_t c = 0; c < map.size(); ++c) {
      if (map[c] < 0) continue;
      // A joint the motion holds still needs no search for its keys.
      const AnimationCurve& curve = s.motion->curves[c];
      put(static_cast<size_t>(map[c]), held[c] ? curve.keys.front().value : curve.Sample(at, key[c]));
    }
  };
  const auto into = [](std::vector<glm::vec4>& out) { return [&out](size_t b, glm::vec4 v) { out[b] = v; }; };
  for (int i = 0; i < layerCount(); ++i) {
    const Layer& l = layers_[static_cast<size_t>(i)];
    // A layer at weight 0 adds nothing to the pose, though Advance still runs its states and
    // events.
    if (l.weight <= 0.f || l.state < 0) continue;
    const bool blending = l.from >= 0 && l.blendDuration > 0.f;
    if (!blending && l.weight >= 1.f) {
      // One state at full weight, the usual case: its pose replaces what the layers below made.
      sample(i, l.state, l.time, [&](size_t b, glm::vec4 v) { bindings_[b].value = v; });
      continue;
    }
    // Both sides start from the pose of the layers below. A node that only one of the two states
    // drives therefore fades to or from that pose instead of jumping.
    for (size_t b = 0; b < bindings_.size(); ++b) fromPose_[b] = toPose_[b] = bindings_[b].value;
    sample(i, l.state, l.time, into(toPose_));
    if (blending) sample(i, l.from, l.fromTime, into(fromPose_));
    // With 0.1 of 0.4 seconds gone, f is 0.25: a quarter of the new state over the old one.
    const float f = blending ? l.blendTime / l.blendDuration : 1.f;
    for (size_t b = 0; b < bindings_.size(); ++b) {
      Binding& binding = bindings_[b];
      const glm::vec4 layerPose = blending ? Mix(binding.channel, fromPose_[b], toPose_[b], f) : toPose_[b];
      // The weight mixes the layer over what lies below: 10 below, 20 in the layer and weight 0.25
      // give 12.5.
      binding.value = Mix(binding.channel, binding.value, layerPose, l.weight);
    }
  }
  for (Binding& b : bindings_) {
    // An unchanged value is not written, so a node moved by other code keeps that move until its
    // animated value changes.
    if (b.hasWritten && b.written == b.value) continue;
    // Skipped before written is updated, so once frames are shown again the difference is still
    // seen and the node catches up.
    if (!poseNodes && b.channel != AnimationChannel::Float) continue;
    b.written = b.value;
    b.hasWritten = true;
    if (b.channel == AnimationChannel::Float) {
      if (auto it = floatSetters_.find(b.path); it != floatSetters_.end() && it->second) it->second(b.value.x);
      continue;
    }
    Transform* node = b.node.get();
    if (!node) continue;
    switch (b.channel) {
      case AnimationChannel::Position: node->SetLocalPosition(glm::vec3(b.value)); break;
      case AnimationChannel::Rotation: node->SetLocalRotation(UnpackRotation(b.value)); break;
      case AnimationChannel::Scale: node->SetLocalScale(glm::vec3(b.value)); break;
      case AnimationChannel::Float: break;
    }
  }
}

// Sends the events that lie after eventsUpTo and up to the current time. False has the same
// meaning as in CallHooks.
bool Animator::SendEvents(int layer) {
  Layer& l = layers_[static_cast<size_t>(layer)];
  const AnimatorState* s = State(layer);
  if (!s || !s->motion || s->motion->events.empty() || s->motion->length <= 0.f) return true;
  const double now = Normalized(l.time, s->length);
  double from = l.eventsUpTo;
  // When time stands still or runs backwards nothing is sent and the mark stays, so events start
  // again only beyond the furthest point reached.
  if (now <= from) return true;
  // Moved before the listeners run, since l is no longer valid once one of them rebuilds the
  // layers.
  l.eventsUpTo = now;
  // A long step passes each event of a looping clip at most once.
  if (s->loop) from = std::max(from, now - 1.0);
  // A looping step may span a boundary: from 1.9 to 2.1 covers cycles 1 and 2, so events at 0.95
  // and 0 of the clip go out as 1.95 and 2.0. One-shot states have cycle 0 only.
  const double first = s->loop ? std::max(0.0, std::floor(from)) : 0.0;
  const double last = s->loop ? std::floor(now) : 0.0;
  const AnimationClip* motion = s->motion.get();
  // Taken at the first event passed (most steps pass none): the listener may swap the
  // controller or destroy the animator.
  AnimationClipPtr hold;
  std::shared_ptr<LifeToken> token;
  const uint64_t generation = generation_;
  for (double cycle = first; cycle <= last; cycle += 1.0) {
    for (const AnimationEvent& e : motion->events) {
      const double at = cycle + e.time / motion->length;
      // Open at the start and closed at the end, so an event exactly on the border between two
      // steps is sent once.
      if (!(at > from && at <= now)) continue;
      if (!hold) {
        // Keeps the clip alive while its event list is being walked, even if the listener drops
        // the controller.
        hold = s->motion;
        token = lifeToken();
      }
      onAnimationEvent.Invoke(e);
      if (!token->alive || generation != generation_) return false;
    }
  }
  return true;
}

}  // namespace engine
