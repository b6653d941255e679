#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// A view onto content larger than itself: the content (a child of the viewport) is dragged
// along the allowed axes, glides on when let go (its speed falling by decelerationRate each
// second) and is kept from leaving the view: hard at the ends (Clamped), or pulled past them
// with growing resistance and sprung back (Elastic). The normalized position is 0 at the
// content's left or bottom end and 1 at its right or top end. A content shorter than the
// view sits at its pivot's side. Put a RectMask2D on the viewport to hide what lies outside;
// a VerticalLayoutGroup with resizeToContent on the content makes the rows set its length.
// Times are the unscaled frame times, so a paused game still scrolls.
class ScrollRect : public Behaviour, public DragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // its own element when unset
  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to spring back, roughly
  bool inertia = true;
  float decelerationRate = 0.135f;  // the share of the speed left after one second
  Event<glm::vec2> onValueChanged;

  glm::vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = glm::vec2(0.f); }
  bool dragging() const { return dragging_; }

  glm::vec2 normalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 position);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetVerticalNormalizedPosition(float value);
  void SetHorizontalNormalizedPosition(float value);

  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  RectTransform* View() const;
  // The view's and the content's rectangles in the view's own units.
  Rect ViewBounds() const;
  Rect ContentBounds() const;
  // How far the content must move (after moving it by delta) to be back inside the ends.
  glm::vec2 Offset(glm::vec2 delta) const;
  glm::vec2 PointerInContentParent(glm::vec2 screenPoint) const;
  void SetContentPosition(glm::vec2 position);
  void SetAxis(int axis, float value);

  bool dragging_ = false;
  glm::vec2 pointerStart_{0.f};
  glm::vec2 contentStart_{0.f};
  glm::vec2 velocity_{0.f};
  glm::vec2 previous_{0.f};
  bool hasPrevious_ = false;
};

}  // namespace engine::ui
