#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

double Normalized(double time, float length) { return length > 1e-6f ? time / length : 1.0; }

// Whether the normalized time reached the exit time during this step: once for one-shot
// states and exit times from 1 on, in every loop otherwise.
bool ExitReached(double previous, double now, float exitTime, bool loop) {
  if (now < exitTime) return false;
  if (!loop || exitTime >= 1.f) return true;
  return std::floor(now - exitTime) > std::floor(previous - exitTime);
}

}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  Restart();
}

void Animator::Restart() {
  ++generation_;
  values_.clear();
  layers_.clear();
  started_ = false;
  if (!controller_) return;
  for (const AnimatorParameter& p : controller_->parameters) {
    values_.push_back({p.defaultFloat, p.defaultInt, p.type == AnimatorParameter::Type::Bool && p.defaultBool});
  }
  for (size_t i = 0; i < controller_->layers.size(); ++i) {
    const AnimatorLayer& data = controller_->layers[i];
    Layer layer;
    layer.state = data.DefaultStateIndex();
    layer.weight = i == 0 ? 1.f : std::clamp(data.defaultWeight, 0.f, 1.f);
    for (const AnimatorState& state : data.states) {
      auto& hooks = layer.hooks.emplace_back();
      for (const auto& make : state.behaviours) {
        if (auto hook = make()) hooks.push_back(std::move(hook));
      }
    }
    layers_.push_back(std::move(layer));
  }
}

void Animator::OnEnable() {
  Engine::Current().Service<AnimationSystem>().Register(*this);
  if (wasEnabled_ && !keepAnimatorStateOnDisable) Restart();
  wasEnabled_ = true;
}

void Animator::OnDisable() { Engine::Current().Service<AnimationSystem>().Unregister(*this); }

// ---------------------------------------------------------------------------------------------
// Parameters

int Animator::Parameter(std::string_view name, bool boolKind) const {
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
  const bool isBool = type == Type::Bool || type == Type::Trigger;
  if (isBool != boolKind) {
    if (warned_.emplace(name).second) {
      Log::Warning("Animator \"{}\": parameter \"{}\" is of another type", Component::name(), name);
    }
    return -1;
  }
  return index;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (const int i = Parameter(name, true); i >= 0) values_[static_cast<size_t>(i)].b = value;
}

bool Animator::GetBool(std::string_view name) const {
  const int i = Parameter(name, true);
  return i >= 0 && values_[static_cast<size_t>(i)].b;
}

void Animator::SetTrigger(std::string_view name) { SetBool(name, true); }
void Animator::ResetTrigger(std::string_view name) { SetBool(name, false); }

void Animator::SetFloat(std::string_view name, float value) {
  if (const int i = Parameter(name, false); i >= 0) values_[static_cast<size_t>(i)] = {value, static_cast<int>(value), false};
}

float Animator::GetFloat(std::string_view name) const {
  const int i = Parameter(name, false);
  return i >= 0 ? values_[static_cast<size_t>(i)].f : 0.f;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (const int i = Parameter(name, false); i >= 0) values_[static_cast<size_t>(i)] = {static_cast<float>(value), value, false};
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
  for (int i = 0; i < layerCount(); ++i) {
    if (layer != -1 && i != layer) continue;
    const int state = controller_->layers[static_cast<size_t>(i)].StateIndex(stateName);
    if (state < 0) continue;
    layers_[static_cast<size_t>(i)].pending = std::make_pair(state, std::isfinite(normalizedTime) ? normalizedTime : 0.f);
    return;
  }
  Log::Warning("Animator \"{}\": state \"{}\" not found on layer {}", name(), stateName, layer);
}

const AnimatorState* Animator::State(int layer) const {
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
  const int state = layers_[static_cast<size_t>(layer)].state;
  if (state < 0) return true;
  const uint64_t generation = generation_;
  const auto token = lifeToken();
  const AnimatorStateInfo info = Info(layer);
  const size_t count = layers_[static_cast<size_t>(layer)].hooks[static_cast<size_t>(state)].size();
  for (size_t i = 0; i < count; ++i) {
    call(*layers_[static_cast<size_t>(layer)].hooks[static_cast<size_t>(state)][i], info);
    if (!token->alive || generation != generation_) return false;
  }
  return true;
}

bool Animator::Enter(int layer, int state, double time) {
  Layer& l = layers_[static_cast<size_t>(layer)];
  l.state = state;
  l.time = time;
  return CallHooks(layer, [&](StateMachineBehaviour& h, const AnimatorStateInfo& info) { h.OnStateEnter(*this, info, layer); });
}

bool Animator::Exit(int layer) {
  return CallHooks(layer, [&](StateMachineBehaviour& h, const AnimatorStateInfo& info) { h.OnStateExit(*this, info, layer); });
}

bool Animator::Holds(const AnimatorCondition& c) const {
  const int index = controller_->ParameterIndex(c.parameter);
  if (index < 0) return false;
  const Value& v = values_[static_cast<size_t>(index)];
  const bool isInt = controller_->parameters[static_cast<size_t>(index)].type == AnimatorParameter::Type::Int;
  const float number = isInt ? static_cast<float>(v.i) : v.f;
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

bool Animator::Ready(const AnimatorTransition& t, int layer, double previousNormalized, std::set<int>& triggers) const {
  for (const AnimatorCondition& c : t.conditions) {
    if (!Holds(c)) return false;
    const int index = controller_->ParameterIndex(c.parameter);
    if (controller_->parameters[static_cast<size_t>(index)].type == AnimatorParameter::Type::Trigger) triggers.insert(index);
  }
  if (!t.hasExitTime) return true;
  const AnimatorState* s = State(layer);
  const double now = Normalized(layers_[static_cast<size_t>(layer)].time, s->length);
  return ExitReached(previousNormalized, now, t.exitTime, s->loop);
}

void Animator::Advance(float deltaTime) {
  if (!controller_) return;
  if (!started_) {
    started_ = true;
    for (int i = 0; i < layerCount(); ++i) {
      Layer& l = layers_[static_cast<size_t>(i)];
      int state = l.state;
      double time = 0.0;
      if (l.pending) {
        state = l.pending->first;
        time = l.pending->second * controller_->layers[static_cast<size_t>(i)].states[static_cast<size_t>(state)].length;
        l.pending.reset();
      }
      if (state >= 0 && !Enter(i, state, time)) return;
    }
  }
  std::set<int> consumed;
  for (int i = 0; i < layerCount(); ++i) {
    Layer& l = layers_[static_cast<size_t>(i)];
    const AnimatorLayer& data = controller_->layers[static_cast<size_t>(i)];
    if (l.pending) {
      const auto [state, normalized] = *l.pending;
      l.pending.reset();
      if (!Exit(i) || !Enter(i, state, normalized * data.states[static_cast<size_t>(state)].length)) return;
    }
    const AnimatorState* current = State(i);
    if (!current) continue;
    const double previous = Normalized(l.time, current->length);
    l.time += static_cast<double>(deltaTime) * speed * current->speed;

    int target = -1;
    std::set<int> triggers;
    for (int anyState = 1; anyState >= 0 && target < 0; --anyState) {
      for (const AnimatorTransition& t : data.transitions) {
        if (t.from.empty() != (anyState == 1)) continue;
        if (!anyState && t.from != current->name) continue;
        const int to = data.StateIndex(t.to);
        if (to < 0 || (anyState && to == l.state && !t.canTransitionToSelf)) continue;
        triggers.clear();
        if (Ready(t, i, previous, triggers)) {
          target = to;
          break;
        }
      }
    }
    if (target >= 0) {
      consumed.insert(triggers.begin(), triggers.end());
      if (!Exit(i) || !Enter(i, target, 0.0)) return;
    } else if (!CallHooks(i, [&](StateMachineBehaviour& h, const AnimatorStateInfo& info) { h.OnStateUpdate(*this, info, i); })) {
      return;
    }
  }
  for (int index : consumed) values_[static_cast<size_t>(index)].b = false;
}

}  // namespace engine
