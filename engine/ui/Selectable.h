#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class RectTransform;

// The tints of a control's target graphic by state.
struct ColorBlock {
  glm::vec4 normalColor{1.f, 1.f, 1.f, 1.f};
  glm::vec4 pressedColor{0.784f, 0.784f, 0.784f, 1.f};
  glm::vec4 disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
};

// Base of the controls: an interactable flag (combined with the canvas groups above) and
// the colour states shown on the target graphic (by default the graphic on the same object).
class Selectable : public Behaviour {
 public:
  enum class State { Normal, Pressed, Disabled };

  bool interactable = true;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;

  bool IsInteractable() const;
  State state() const;
  RectTransform* rectTransform() const;
  // Puts the state's tint on the target graphic; the interface refreshes it before drawing,
  // with the answers for the canvas groups shared by all the controls.
  void UpdateTint();
  void UpdateTint(CanvasGroup::InteractableCache& groups);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void SetPressed(bool pressed);
  bool pressed() const { return pressed_; }

 private:
  // The state, given whether it and the canvas groups above let it be used.
  State StateWhere(bool interactableHere) const;
  bool pressed_ = false;
};

}  // namespace engine::ui
