#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

// A drag area of the touch-control kit: a finger moving on it drives the axes (by default the
// Mouse axes, so the view turns as with a mouse) by its movement in canvas units times
// sensitivity, from the first pixel on. With a buttonName it also holds that virtual button
// while touched. It needs a raycast target graphic.
class TouchZone : public Behaviour, public ui::PointerDownHandler, public ui::PointerUpHandler, public ui::DragHandler {
 public:
  std::string horizontalAxisName = "Mouse X";
  std::string verticalAxisName = "Mouse Y";
  float sensitivity = 0.1f;
  std::string buttonName;

  bool isTouched() const { return touches_ > 0; }

  void OnPointerDown(const ui::PointerEventData& data) override;
  void OnPointerUp(const ui::PointerEventData& data) override;
  void OnDrag(const ui::PointerEventData& data) override;
  bool useDragThreshold() const override { return false; }
  void OnDisable() override;

 private:
  int touches_ = 0;
  std::string heldName_;
};

}  // namespace engine
