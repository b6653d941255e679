#include "engine/input/TouchButton.h"

#include "engine/input/Input.h"

namespace engine {

void TouchButton::OnPointerDown(const ui::PointerEventData&) {
  if (presses_ == 0) heldName_ = buttonName;
  presses_ += 1;
  Input::system().HoldVirtualButton(heldName_);
  onDown.Invoke();
}

void TouchButton::OnPointerUp(const ui::PointerEventData&) {
  if (presses_ == 0) return;
  presses_ -= 1;
  Input::system().ReleaseVirtualButton(heldName_);
  onUp.Invoke();
}

void TouchButton::OnDisable() { ReleaseAll(); }

void TouchButton::ReleaseAll() {
  if (presses_ == 0) return;
  for (; presses_ > 0; --presses_) Input::system().ReleaseVirtualButton(heldName_);
  onUp.Invoke();
}

}  // namespace engine
