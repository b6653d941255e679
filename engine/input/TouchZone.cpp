/*
 * Turns touches on an area into holds of a virtual button and drags into axis input. Each press
 * adds one hold and each release takes one back, counted in touches_ so that disabling can return
 * those still open.
 */
#include "engine/input/TouchZone.h"

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/core/GameObject.h"

namespace engine {

void TouchZone::OnPointerDown(const ui::PointerEventData&) {
  // The name is kept from the first touch, so the releases match the holds even if buttonName
  // changes meanwhile.
  if (touches_ == 0) heldName_ = buttonName;
  touches_ += 1;
  if (!heldName_.empty()) Input::system().HoldVirtualButton(heldName_);
}

void TouchZone::OnPointerUp(const ui::PointerEventData&) {
  if (touches_ == 0) return;
  touches_ -= 1;
  if (!heldName_.empty()) Input::system().ReleaseVirtualButton(heldName_);
}

void TouchZone::OnDrag(const ui::PointerEventData& data) {
  const ui::Canvas* canvas = GetComponentInParent<ui::Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 1.f;
  // At scale factor 2, a 30 pixel drag is 15 canvas units, which a sensitivity of 0.1 turns into
  // 1.5.
  const glm::vec2 moved = data.delta / scale * sensitivity;
  InputSystem& input = Input::system();
  if (!horizontalAxisName.empty()) input.AddAxisInput(horizontalAxisName, moved.x);
  if (!verticalAxisName.empty()) input.AddAxisInput(verticalAxisName, moved.y);
}

void TouchZone::OnDisable() {
  if (!heldName_.empty()) {
    for (int i = 0; i < touches_; ++i) Input::system().ReleaseVirtualButton(heldName_);
  }
  touches_ = 0;
}

}  // namespace engine
