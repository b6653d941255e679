/*
 * Holds a switch's state and settles each change with its group before showing and reporting it.
 * Clicks and code both go through Set; the group calls back into Set on the other toggles.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  ToggleGroup* g = group_.get();
  const bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
  if (grouped && !on && !g->allowSwitchOff) {
    // AnyTogglesOn counts this toggle too, so it steps out while the group is asked about the
    // others.
    isOn_ = false;
    const bool othersOn = g->AnyTogglesOn();
    isOn_ = true;
    if (!othersOn) return;  // the last one on stays on
  }
  // Must come before NotifyToggleOn: the others may switch off only because the group already
  // finds this one on.
  isOn_ = on;
  if (grouped && on) g->NotifyToggleOn(*this, notify);
  UpdateGraphic();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get()) old->toggles_.Remove(*this);
  group_ = group;
  if (!group) return;
  group->toggles_.Add(*this);
  // A toggle that joins while on takes over from the one that was on.
  if (isOn_ && group->isActiveAndEnabled()) group->NotifyToggleOn(*this);
}

void Toggle::OnPointerDown(const PointerEventData&) {
  if (IsInteractable()) SetPressed(true);
}

void Toggle::OnPointerUp(const PointerEventData&) { SetPressed(false); }

void Toggle::OnPointerClick(const PointerEventData&) {
  if (isActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  UpdateGraphic();
}

void Toggle::Start() { UpdateGraphic(); }

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get()) g->toggles_.Remove(*this);
}

void Toggle::UpdateGraphic() {
  if (Graphic* mark = graphic.get()) mark->SetEnabled(isOn_);
}

}  // namespace engine::ui
