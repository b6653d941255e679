/*
 * Derives a control's state from its own flag, the canvas groups above and the press, and writes
 * the matching tint to the target graphic. Enabling, disabling and press changes refresh the tint
 * at once. A refresh of many controls can pass one cache to all of them, sparing repeated walks up
 * shared parents.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(gameObject()); }

Selectable::State Selectable::state() const { return StateWhere(IsInteractable()); }

Selectable::State Selectable::StateWhere(bool interactableHere) const {
  // Disabled wins over a press, yet pressed_ stays set, so a control made interactable again while
  // held shows Pressed.
  if (!interactableHere) return State::Disabled;
  return pressed_ ? State::Pressed : State::Normal;
}

RectTransform* Selectable::rectTransform() const { return GetComponent<RectTransform>(); }

void Selectable::UpdateTint() {
  CanvasGroup::InteractableCache groups;
  UpdateTint(groups);
}

void Selectable::UpdateTint(CanvasGroup::InteractableCache& groups) {
  Graphic* graphic = targetGraphic.get();
  if (!graphic) return;
  switch (StateWhere(interactable && groups.At(gameObject()))) {
    case State::Normal: graphic->tint = colors.normalColor; break;
    case State::Pressed: graphic->tint = colors.pressedColor; break;
    case State::Disabled: graphic->tint = colors.disabledColor; break;
  }
}

void Selectable::Awake() {
  if (!rectTransform()) gameObject().AddComponent<RectTransform>();
  // A graphic assigned before Awake is kept.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  UiSystem::Get().Register(*this);
  UpdateTint();
}

void Selectable::OnDisable() {
  // Cleared before UpdateTint, which could otherwise leave the pressed colour on the graphic.
  pressed_ = false;
  UiSystem::Get().Unregister(*this);
  UpdateTint();
}

void Selectable::SetPressed(bool pressed) {
  pressed_ = pressed;
  UpdateTint();
}

}  // namespace engine::ui
