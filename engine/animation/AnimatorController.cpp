/*
 * Finds states and parameters by exact name with a linear scan, giving the first match or -1.
 */
#include "engine/animation/AnimatorController.h"

namespace engine {

int AnimatorLayer::StateIndex(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == stateName) return static_cast<int>(i);
  }
  return -1;
}

// An unknown default name falls back to state 0, so -1 means only that the layer has no states.
int AnimatorLayer::DefaultStateIndex() const {
  if (states.empty()) return -1;
  if (defaultState.empty()) return 0;
  const int index = StateIndex(defaultState);
  return index < 0 ? 0 : index;
}

int AnimatorController::ParameterIndex(std::string_view parameterName) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace engine
