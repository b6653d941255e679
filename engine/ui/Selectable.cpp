/*
 * Works out a control's state on demand from its flag, the canvas groups and the press, and
 * colours the target graphic by it. The flag is a plain field, so a change shows at the next
 * UpdateTint, which UiSystem calls for registered controls.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(gameObject()); }

Selectable::State Selectable::state() const {
  // Disabled wins over a press still held.
  if (!IsInteractable()) return State::Disabled;
  return pressed_ ? State::Pressed : State::Normal;
}

RectTransform* Selectable::rectTransform() const { return GetComponent<RectTransform>(); }

void Selectable::UpdateTint() {
  Graphic* graphic = targetGraphic.get();
  if (!graphic) return;
  switch (state()) {
    case State::Normal: graphic->tint = colors.normalColor; break;
    case State::Pressed: graphic->tint = colors.pressedColor; break;
    case State::Disabled: graphic->tint = colors.disabledColor; break;
  }
}

void Selectable::Awake() {
  if (!rectTransform()) gameObject().AddComponent<RectTransform>();
  // A target chosen before Awake is kept.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  UiSystem::Get().Register(*this);
  UpdateTint();
}

void Selectable::OnDisable() {
  // A control disabled while pressed must not come back pressed.
  pressed_ = false;
  UiSystem::Get().Unregister(*this);
  UpdateTint();
}

void Selectable::SetPressed(bool pressed) {
  pressed_ = pressed;
  UpdateTint();
}

}  // namespace engine::ui
