#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefList.h"

namespace engine::ui {

class Toggle;

// Keeps at most one of its toggles on (Toggle::SetGroup adds one).
class ToggleGroup : public Behaviour {
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff();
  // Switches every other toggle off.
  void NotifyToggleOn(Toggle& toggle, bool notify = true);
  const std::vector<Ref<Toggle>>& toggles() const { return toggles_.refs(); }

  // Without allowSwitchOff, the first toggle goes on when none is.
  void Start() override;

 private:
  friend class Toggle;
  RefList<Toggle> toggles_;
};

}  // namespace engine::ui
