#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

// An on-screen button of the touch-control kit: while a finger (or the mouse) presses it, the
// virtual button buttonName is held, exactly as if its key were; switching it off lets go.
// It needs a raycast target graphic on its object (or below it) to be pressed.
class TouchButton : public Behaviour, public ui::PointerDownHandler, public ui::PointerUpHandler {
 public:
  std::string buttonName = "Fire1";
  Event<> onDown;
  Event<> onUp;

  bool isPressed() const { return presses_ > 0; }

  void OnPointerDown(const ui::PointerEventData& data) override;
  void OnPointerUp(const ui::PointerEventData& data) override;
  void OnDisable() override;

 private:
  int presses_ = 0;
  std::string heldName_;  // the name held, should buttonName change while pressed
};

}  // namespace engine
