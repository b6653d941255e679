#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/StateMachineBehaviour.h"

namespace engine {

struct AnimatorParameter {
  enum class Type { Float, Int, Bool, Trigger };
  std::string name;
  Type type = Type::Bool;
  float defaultFloat = 0.f;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimatorCondition {
  enum class Mode {
    If,     // bool or trigger set
    IfNot,  // bool not set
    Greater,
    Less,
    Equals,
    NotEqual,
  };
  std::string parameter;
  Mode mode = Mode::If;
  float threshold = 0.f;
};

// A transition fires when all its conditions hold and, with an exit time, once the source
// state's normalized time has reached it (in every loop of a looping state for exit times
// below 1). A transition without a source leaves from any state. The triggers it tests are
// consumed when it fires. With a duration the layer blends from the old state's pose (which
// keeps playing) to the new one over that many seconds.
struct AnimatorTransition {
  std::string from;  // empty: any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.f;
  bool canTransitionToSelf = false;  // for any-state transitions
  float duration = 0.f;              // seconds of blending
};

struct AnimatorState {
  std::string name;
  std::string tag;
  float length = 1.f;  // seconds
  bool loop = false;
  float speed = 1.f;
  // Makers of the state's hooks, one copy per animator.
  std::vector<std::function<std::unique_ptr<StateMachineBehaviour>()>> behaviours;
  // The clip posed while the state plays, stretched over the state's length (loops with it).
  AnimationClipPtr motion;

  template <typename T, typename... Args>
  void AddBehaviour(Args... args) {
    behaviours.push_back([=] { return std::make_unique<T>(args...); });
  }
};

struct AnimatorLayer {
  std::string name;
  float defaultWeight = 1.f;
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  // Node paths this layer may drive, each with everything below it; empty: every node. Float
  // properties pass any mask.
  std::vector<std::string> mask;

  int StateIndex(std::string_view stateName) const;
  int DefaultStateIndex() const;
};

// An animation controller as data, shared by every animator that plays it.
struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  int ParameterIndex(std::string_view parameterName) const;
};

}  // namespace engine
