/*
 * Turns drags and leftover speed into new anchored positions for the content. The view and the
 * content are both measured in the view's own units, and Offset tells how far the content has left
 * an end. OnBeginDrag stores where pointer and content started, OnDrag places the content from
 * those two, and LateUpdate measures the drag's speed, then glides or springs with it after
 * release. Drags, glides and the setters all move the content through SetContentPosition, which
 * raises onValueChanged.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"

namespace engine::ui {
namespace {

// How far a content pulled `over` past its end is shown to go: less and less the further.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0.f) return 0.f;
  // Stays below viewSize however far the pull goes. In a view of 100, a pull of 100 shows as (1 -
  // 1 / 1.55) * 100, about 35.5.
  return (1.f - 1.f / (std::abs(over) * 0.55f / viewSize + 1.f)) * viewSize * (over < 0.f ? -1.f : 1.f);
}

}  // namespace

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.get()) return v;
  return GetComponent<RectTransform>();
}

Rect ScrollRect::ViewBounds() const {
  const RectTransform* view = View();
  return view ? view->rect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
  const RectTransform* view = View();
  const RectTransform* c = content.get();
  if (!view || !c) return {};
  // Inverted extremes, so the first corner replaces both.
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (const glm::vec2& corner : c->GetWorldCorners()) {
    // Going through the screen brings in the content's own scale and rotation; a rotated content
    // is measured by its upright bounds.
    const glm::vec2 p = view->ScreenToLocal(corner);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo, hi - lo};
}

// The delta is in anchored-position units and is added to view units as it stands, so the
// content's parent has to share the view's scale and axes.
glm::vec2 ScrollRect::Offset(glm::vec2 delta) const {
  glm::vec2 offset(0.f);
  if (movementType == MovementType::Unrestricted || !content) return offset;
  const Rect view = ViewBounds();
  const Rect c = ContentBounds();
  const bool allowed[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!allowed[a]) continue;
    float lo = c.min[a] + delta[a];
    float hi = c.max()[a] + delta[a];
    // A content shorter than the view counts as the view's length around its pivot.
    if (const float excess = view.size[a] - c.size[a]; excess > 0.f) {
      // With a view of 100, a content of 60 and a pivot of 1, all 40 spare units go below, which
      // holds the content's top at the view's top.
      lo -= excess * content->pivot[a];
      hi += excess * (1.f - content->pivot[a]);
    }
    // The padded length is at least the view's, so a gap can open at one end only.
    if (lo > view.min[a]) {
      offset[a] = view.min[a] - lo;
    } else if (hi < view.max()[a]) {
      offset[a] = view.max()[a] - hi;
    }
  }
  return offset;
}

// Pulled past an end, the result leaves 0..1. With 200 units hidden and the content starting 50
// before the view, it is 50 / 200 = 0.25.
glm::vec2 ScrollRect::normalizedPosition() const {
  const Rect view = ViewBounds();
  const Rect c = ContentBounds();
  glm::vec2 result(0.f);
  for (int a = 0; a < 2; ++a) {
    const float hidden = c.size[a] - view.size[a];
    if (hidden <= 0.f) {
      result[a] = view.min[a] > c.min[a] ? 1.f : 0.f;
    } else {
      result[a] = (view.min[a] - c.min[a]) / hidden;
    }
  }
  return result;
}

void ScrollRect::SetAxis(int axis, float value) {
  RectTransform* c = content.get();
  if (!c || std::isnan(value)) return;
  const Rect view = ViewBounds();
  const Rect bounds = ContentBounds();
  const float hidden = bounds.size[axis] - view.size[axis];
  if (hidden <= 0.f) return;
  glm::vec2 position = c->anchoredPosition();
  // Solves normalizedPosition for the content's start: value 0.25 with 200 hidden puts it 50
  // before the view's. The value is not clamped, and the speed is kept, so a glide goes on from
  // the new place.
  position[axis] += view.min[axis] - value * hidden - bounds.min[axis];
  SetContentPosition(position);
}

// An axis that moves raises its own event, so one call can raise two.
void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
  SetAxis(0, position.x);
  SetAxis(1, position.y);
}
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetAxis(1, value); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetAxis(0, value); }

void ScrollRect::SetContentPosition(glm::vec2 position) {
  RectTransform* c = content.get();
  // An unchanged position raises no event.
  if (!c || position == c->anchoredPosition()) return;
  c->SetAnchoredPosition(position);
  onValueChanged.Invoke(normalizedPosition());
}

// Anchored positions are measured in the parent's units, so pointer travel must be too, or a
// scaled canvas would make the content run ahead of or behind the finger.
glm::vec2 ScrollRect::PointerInContentParent(glm::vec2 screenPoint) const {
  const RectTransform* parent = content ? content->parentRect() : nullptr;
  return parent ? parent->ScreenToLocal(screenPoint) : screenPoint;
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
  if (!content) return;
  dragging_ = true;
  velocity_ = glm::vec2(0.f);
  // From the press, so that the content stays under the finger once the drag threshold is past.
  pointerStart_ = PointerInContentParent(data.pressPosition);
  contentStart_ = content->anchoredPosition();
}

void ScrollRect::OnDrag(const PointerEventData& data) {
  RectTransform* c = content.get();
  if (!dragging_ || !c) return;
  const glm::vec2 current = c->anchoredPosition();
  // Placed from the start of the drag, not step by step, so the resistance is applied once to the
  // whole pull and does not pile up over frames.
  glm::vec2 position = contentStart_ + PointerInContentParent(data.position) - pointerStart_;
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  const glm::vec2 offset = Offset(position - current);
  if (movementType == MovementType::Clamped) position += offset;
  if (movementType == MovementType::Elastic) {
    const glm::vec2 view = ViewBounds().size;
    for (int a = 0; a < 2; ++a) {
      // The full offset would put the content exactly at its end; the rubber share is left over.
      // Pulled 100 past in a view of 100, it moves back 64.5 and shows 35.5.
      if (offset[a] != 0.f) position[a] += offset[a] - RubberDelta(offset[a], view[a]);
    }
  }
  SetContentPosition(position);
}

// The speed is kept for LateUpdate to glide with.
void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  // Otherwise the distance moved while disabled would count as drag speed later.
  hasPrevious_ = false;
  velocity_ = glm::vec2(0.f);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  const float dt = Time::unscaledDeltaTime();
  // The drag speed below divides by dt.
  if (!c || dt <= 0.f) return;
  const glm::vec2 offset = Offset(glm::vec2(0.f));
  if (!dragging_ && (offset != glm::vec2(0.f) || velocity_ != glm::vec2(0.f))) {
    const glm::vec2 current = c->anchoredPosition();
    glm::vec2 position = current;
    const bool allowed[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
      if (!allowed[a]) {
        velocity_[a] = 0.f;
      } else if (movementType == MovementType::Elastic && offset[a] != 0.f) {
        float speed = velocity_[a];
        // Starts from the current speed, so a flick past the end slows down before it returns.
        position[a] = math::SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
        velocity_[a] = std::abs(speed) < 1.f ? 0.f : speed;
      } else if (inertia) {
        // The power makes the slowing independent of the frame rate: at 0.135, a speed of 1000 is
        // about 367 after half a second.
        velocity_[a] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity_[a]) < 1.f) velocity_[a] = 0.f;
        position[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0.f;
      }
    }
    if (movementType == MovementType::Clamped) {
      // The content has not moved yet, so the check takes the planned step as its delta.
      const glm::vec2 clamp = Offset(position - current);
      position += clamp;
      // Stopped at the end, not gliding on against it.
      for (int a = 0; a < 2; ++a) {
        if (clamp[a] != 0.f) velocity_[a] = 0.f;
      }
    }
    SetContentPosition(position);
  }
  if (dragging_ && inertia && hasPrevious_) {
    const glm::vec2 moved = (c->anchoredPosition() - previous_) / dt;
    // Averages the speed over recent frames, so one jerky frame hardly counts and a finger resting
    // before release lets it fade. At 60 frames a second a sixth of the difference is taken; the
    // cap stops overshoot in frames longer than 0.1 s.
    velocity_ += (moved - velocity_) * std::min(1.f, dt * 10.f);
  }
  previous_ = c->anchoredPosition();
  hasPrevious_ = true;
}

}  // namespace engine::ui
