#pragma once

#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

// Clicks when a pointer is pressed and released on it while it is interactable.
class Button : public Selectable, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
 public:
  Event<> onClick;

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace engine::ui
