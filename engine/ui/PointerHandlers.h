#pragma once

#include <glm/vec2.hpp>

namespace engine::ui {

// One pointer event, in screen points.
struct PointerEventData {
  int pointerId = -1;  // -1 the mouse, otherwise a finger
  glm::vec2 position{0.f};
  glm::vec2 delta{0.f};
  glm::vec2 pressPosition{0.f};
  bool dragging = false;
};

// Interfaces a behaviour implements to receive pointer events. An event goes to the topmost
// raycast target under the pointer and from there up its parents to the first enabled
// behaviour that implements the event's interface.
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// Sent to the object that received the press, wherever the pointer is released.
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// A press and a release over the same handler.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// Dragging begins once the pointer moved the drag threshold from its press (at once for
// handlers that do not use the threshold). A drag taken by another handler than the press
// cancels the press: that handler gets its release and no click.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& /*data*/) {}
  virtual void OnDrag(const PointerEventData& data) = 0;
  virtual void OnEndDrag(const PointerEventData& /*data*/) {}
  virtual bool useDragThreshold() const { return true; }
};

}  // namespace engine::ui
