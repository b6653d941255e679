#pragma once

namespace engine {

class Animator;
struct AnimatorStateInfo;

// A hook on an animator state: each animator makes its own copy for each state it is attached
// to, so it may keep state of its own. Enter and exit run once per entry and exit of the
// state, update once per animation step while the state is current.
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
};

}  // namespace engine
