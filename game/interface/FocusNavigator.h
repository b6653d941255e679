#pragma once

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace game {

// Walks an interface without a pointer: the arrows, WASD, a stick or the pad's cross move the
// focus to the nearest control in that direction, Tab to the next one, Enter, Space or the
// pad's south button press it. Only controls that the pointer could reach now take the focus,
// so a panel shown over the screen keeps it inside. While a text field is edited, the keys
// belong to the field.
class FocusNavigator : public engine::Behaviour {
 public:
  // A frame drawn over the focused control; it is hidden while nothing has the focus.
  engine::Ref<engine::ui::RectTransform> highlight;
  float highlightPadding = 8.f;  // canvas units around the control
  // Called when a control is pressed from the keyboard or pad (a click sound).
  std::function<void()> onPress;

  engine::ui::Selectable* focused() const { return focused_.get(); }
  void SetFocus(engine::ui::Selectable* selectable);

  // The controls that can take the focus now, in creation order.
  static std::vector<engine::ui::Selectable*> Reachable();
  void Move(glm::vec2 direction);
  void Next(int step);
  void Press();

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  engine::Ref<engine::ui::Selectable> focused_;
  glm::vec2 held_{0.f};  // the direction held last frame, for one step per push
};

}  // namespace game
