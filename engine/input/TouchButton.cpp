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

// Lets go of the virtual button without onUp: the listeners may be going with the scene.
void TouchButton::OnDisable() {
  for (; presses_ > 0; --presses_) Input::system().ReleaseVirtualButton(heldName_);
}

}  // namespace engine
