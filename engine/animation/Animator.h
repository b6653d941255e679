#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"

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

// Plays an animation controller: parameters, the current state of each layer, layer weights
// and the state hooks. Each animation step (after the routines and tweens, in game time) the
// states advance and each layer takes at most one transition. Play and the controller's default
// states take effect at the next step. Switching the animator off and on again starts it
// afresh (default states, parameters and weights) unless keepAnimatorStateOnDisable.
class Animator : public Behaviour {
 public:
  float speed = 1.f;
  bool keepAnimatorStateOnDisable = false;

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
  bool HasState(int layer, std::string_view stateName) const;
  AnimatorStateInfo GetCurrentStateInfo(int layer) const;

  // This animator's copy of a hook of that type, if any state has one.
  template <typename T>
  T* GetBehaviour() const;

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
  struct Layer {
    int state = -1;
    double time = 0.0;
    float weight = 1.f;
    std::optional<std::pair<int, float>> pending;  // Play: state and normalized time
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> hooks;  // by state
  };

  void Restart();
  int Parameter(std::string_view name, bool boolKind) const;
  const AnimatorState* State(int layer) const;
  AnimatorStateInfo Info(int layer) const;
  bool Holds(const AnimatorCondition& condition) const;
  bool Ready(const AnimatorTransition& t, int layer, double previousNormalized, std::set<int>& triggers) const;
  // Both return false when a hook rebuilt or destroyed the animator.
  bool Enter(int layer, int state, double time);
  bool Exit(int layer);
  template <typename Call>
  bool CallHooks(int layer, Call call);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Value> values_;
  std::vector<Layer> layers_;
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
