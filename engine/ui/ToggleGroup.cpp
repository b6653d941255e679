/*
 * Switches toggles off through their own setters, so their graphics and events follow. The sweeps
 * walk a copy of the list, because listeners run in between and may add or remove toggles.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine::ui {

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles().begin(), toggles().end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const Ref<Toggle>& t : toggles()) {
    if (t && t->isOn()) on.push_back(t.get());
  }
  return on;
}

void ToggleGroup::SetAllTogglesOff() {
  const bool allowed = allowSwitchOff;
  // Lifted for the sweep, or the last toggle on would refuse to go off.
  allowSwitchOff = true;
  const std::vector<Ref<Toggle>> copy = toggles();
  for (const Ref<Toggle>& t : copy) {
    if (t) t->SetIsOn(false);
  }
  allowSwitchOff = allowed;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
  const std::vector<Ref<Toggle>> copy = toggles();
  for (const Ref<Toggle>& t : copy) {
    // An entry can be empty once its toggle is gone.
    if (!t || t.get() == &toggle) continue;
    if (notify) {
      t->SetIsOn(false);
    } else {
      t->SetIsOnWithoutNotify(false);
    }
  }
}

void ToggleGroup::Start() {
  if (allowSwitchOff || AnyTogglesOn()) return;
  for (const Ref<Toggle>& t : toggles()) {
    if (t) {
      t->SetIsOn(true);
      return;
    }
  }
}

}  // namespace engine::ui
