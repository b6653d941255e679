#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <functional>
#include <map>

#include <glm/vec4.hpp>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {

// The state an animator layer is in.
struct AnimatorStateInfo {
  std::string name;
  std::string tag;
  float length = 0.f;
  // Time in the state over its length: 0 at entry, 1 after one length, and on past 1.
  float normalizedTime = 0.f;
  float speed = 1.f;
  bool loop = false;

  bool IsName(std::string_view n) const { return name == n; }
  bool IsTag(std::string_view t) const { return tag == t; }
};

// What an animator does while nothing shows the frames (Screen::shown is false).
enum class AnimatorCullingMode {
  AlwaysAnimate,         // poses its nodes all the same
  CullUpdateTransforms,  // states, events and float properties go on; the nodes are not posed
};

// Plays an animation controller: parameters, the current state of each layer, layer weights
// and the state hooks. Each animation step (after the routines and tweens, in game time) the
// states advance and each layer takes at most one transition. Play and the controller's default
// states take effect at the next step. Switching the animator off and on again starts it
// afresh (default states, parameters and weights) unless keepAnimatorStateOnDisable.
//
// States with a motion pose the nodes below the animator after each step: the first layer
// sets the pose, each further layer overrides the nodes of its mask by its weight, and a
// transition with a duration cross-fades. A node no layer drives keeps the pose it had when
// the animator first looked it up. Node paths, parameters and states are resolved once, when
// the animator first plays (Rebind after rebuilding the figure). Clip events of the current
// states reach onAnimationEvent once each time the state's time passes them.
class Animator : public Behaviour {
 public:
  float speed = 1.f;
  bool keepAnimatorStateOnDisable = false;
  // CullUpdateTransforms suits figures whose nodes only the eye reads: no gameplay collider,
  // muzzle or sight may hang below a driven node.
  AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
  Event<const AnimationEvent&> onAnimationEvent;

  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  int layerCount() const;
  int GetLayerIndex(std::string_view layerName) const;
  // The first layer always weighs 1.
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;

  // Switches to the state; layer -1 means the first layer that has it.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.f);
  // Switches at the next step, blending from the current pose over that many seconds.
  void CrossFade(std::string_view stateName, float seconds, int layer = -1);
  bool IsInTransition(int layer) const;
  bool HasState(int layer, std::string_view stateName) const;
  AnimatorStateInfo GetCurrentStateInfo(int layer) const;

  // This animator's copy of a hook of that type, if any state has one.
  template <typename T>
  T* GetBehaviour() const;

  // A float property the motions drive: its value after the last step (0 if none drives it),
  // and a setter called whenever it changes.
  float GetAnimatedFloat(std::string_view property) const;
  void OnAnimatedFloat(std::string property, std::function<void(float)> setter);
  // Looks the driven nodes up again at the next step.
  void Rebind() { bound_ = false; }

  // One animation step (the engine calls it).
  void Advance(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Value {
    float f = 0.f;
    int i = 0;
    bool b = false;
  };
  struct Pending {
    int state = 0;
    float normalizedTime = 0.f;
    float fade = 0.f;
  };
  struct Layer {
    int state = -1;
    double time = 0.0;
    float weight = 1.f;
    std::optional<Pending> pending;  // Play and CrossFade
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> hooks;  // by state
    // The state faded out of while blending (-1: none), its time and the blend's progress.
    int from = -1;
    double fromTime = 0.0;
    float blendTime = 0.f;
    float blendDuration = 0.f;
    double eventsUpTo = 0.0;  // normalized time up to which the events have been sent
    // The state and parameter version at which no transition's conditions held (-1: none).
    int quietState = -1;
    uint64_t quietVersion = 0;
    std::vector<std::vector<int>> bindingOfCurve;  // by state, by curve of its motion; -1: none
    std::vector<std::vector<unsigned char>> curveHeld;  // the same, 1 where every key is the same
    std::vector<std::vector<size_t>> curveKey;          // the same, the key last sampled from
  };
  struct Condition {
    int parameter = -1;
    AnimatorCondition::Mode mode = AnimatorCondition::Mode::If;
    float threshold = 0.f;
    bool trigger = false;
    bool integer = false;
  };
  struct Transition {
    int from = -1;  // -1: any state
    int to = -1;
    std::vector<Condition> conditions;
    const AnimatorTransition* data = nullptr;
    bool hasExitTime = false;  // the data's, kept beside the conditions
  };
  struct Binding {
    Ref<Transform> node;
    AnimationChannel channel = AnimationChannel::Position;
    std::string path;  // or the property's name
    glm::vec4 rest{0.f};
    glm::vec4 value{0.f};
    glm::vec4 written{0.f};
    bool hasWritten = false;
  };

  void Restart();
  // Sets a parameter's value, counting real changes.
  void Assign(size_t index, Value value);
  int Parameter(std::string_view name, bool boolKind) const;
  const AnimatorState* State(int layer) const;
  AnimatorStateInfo Info(int layer) const;
  void ResolveTransitions();
  void Bind();
  int BindingFor(const AnimationCurve& curve);
  void Pose();
  bool SendEvents(int layer);
  bool Holds(const Condition& condition) const;
  bool Ready(const Transition& t, int layer, double previousNormalized, std::set<int>& triggers) const;
  // Both return false when a hook rebuilt or destroyed the animator.
  bool Enter(int layer, int state, double time, float fade);
  void Schedule(std::string_view stateName, int layer, float normalizedTime, float fade);
  bool Exit(int layer);
  template <typename Call>
  bool CallHooks(int layer, Call call);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Value> values_;
  std::vector<Layer> layers_;
  std::vector<std::vector<Transition>> transitions_;  // by layer, any-state ones first
  std::vector<std::vector<std::vector<int>>> candidates_;  // by layer, by state: into transitions_
  std::vector<std::vector<std::vector<int>>> timedCandidates_;  // the same, those with an exit time
  std::vector<bool> kinds_;                                // by parameter: bool or trigger
  uint64_t valuesVersion_ = 0;                             // grows with every parameter change
  std::vector<Binding> bindings_;
  std::vector<glm::vec4> fromPose_, toPose_;  // scratch for Pose
  std::map<std::string, std::function<void(float)>, std::less<>> floatSetters_;
  size_t floatBindings_ = 0;
  bool bound_ = false;
  bool started_ = false;
  bool wasEnabled_ = false;
  uint64_t generation_ = 0;  // changes when the layers are rebuilt (a hook may do it)
  mutable std::set<std::string, std::less<>> warned_;
};

template <typename T>
T* Animator::GetBehaviour() const {
  for (const Layer& layer : layers_) {
    for (const auto& hooks : layer.hooks) {
      for (const auto& hook : hooks) {
        if (auto* t = dynamic_cast<T*>(hook.get())) return t;
      }
    }
  }
  return nullptr;
}

}  // namespace engine
