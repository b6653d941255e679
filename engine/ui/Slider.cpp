/*
 * Keeps a number within limits and ties it to a pointer and to the anchors of two rectangles.
 * Pointer positions become a fraction of the slider's length, then a value, and pass through Set
 * like values from code. UpdateVisuals turns the value back into a fraction for the fill and the
 * handle.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/math/Math.h"

namespace engine::ui {

float Slider::Kept(float value) const {
  float kept = value < minValue_ ? minValue_ : value > maxValue_ ? maxValue_ : value;
  if (wholeNumbers_) kept = std::nearbyint(kept);  // halves to even
  return kept;
}

void Slider::Set(float value, bool notify) {
  // NaN fails both comparisons in Kept and never equals value_, so it would be stored and
  // reported.
  if (std::isnan(value)) return;
  const float kept = Kept(value);
  if (kept == value_) return;
  value_ = kept;
  // Before the event, so listeners find the rectangles already in place.
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::SetMinValue(float value) {
  if (std::isnan(value) || value == minValue_) return;
  minValue_ = value;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
  if (std::isnan(value) || value == maxValue_) return;
  maxValue_ = value;
  Set(value_, true);
  // Needed even when Set changes nothing: a value of 8 stays 8 when the maximum goes from 10 to
  // 16, but its fraction falls from 0.8 to 0.5.
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  if (whole == wholeNumbers_) return;
  wholeNumbers_ = whole;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  if (minValue_ == maxValue_) return 0.f;
  return math::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float normalized) {
  SetValue(math::LerpUnclamped(minValue_, maxValue_, math::Clamp01(normalized)));
}

void Slider::OnPointerDown(const PointerEventData& data) {
  if (!IsInteractable()) return;
  SetPressed(true);
  FollowPointer(data.position);
}

// Not tied to IsInteractable, so a slider disabled during a press still lets go.
void Slider::OnPointerUp(const PointerEventData&) { SetPressed(false); }

void Slider::OnDrag(const PointerEventData& data) {
  if (IsInteractable()) FollowPointer(data.position);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::FollowPointer(glm::vec2 screenPoint) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  const glm::vec2 local = rt->ScreenToLocal(screenPoint);
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const float length = vertical ? r.height() : r.width();
  if (length <= 0.f) return;
  // The rectangle lies around the pivot, so its start is taken off first. With a width of 200 and
  // a centred pivot, local x 50 gives (50 + 100) / 200 = 0.75, or 0.25 from right to left.
  float t = vertical ? (local.y - r.min.y) / length : (local.x - r.min.x) / length;
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.f - t;
  SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const int axis = vertical ? 1 : 0;
  if (RectTransform* fill = fillRect.get()) {
    // Both axes are reset, so nothing stays behind from an earlier direction.
    fill->anchorMin = {0.f, 0.f};
    fill->anchorMax = {1.f, 1.f};
    if (reversed) {
      fill->anchorMin[axis] = 1.f - t;
    } else {
      fill->anchorMax[axis] = t;
    }
  }
  if (RectTransform* handle = handleRect.get()) {
    handle->anchorMin = {0.f, 0.f};
    handle->anchorMax = {1.f, 1.f};
    // Equal anchors on this axis leave the handle's length to its sizeDelta alone.
    handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1.f - t : t;
  }
}

}  // namespace engine::ui
