/*
 * Computes an element's size and its 2D transform to screen points, or to plane points on a
 * world-space canvas, by recursing through the parents. ComputeFrame does the work: a canvas at
 * the top ends the recursion, and other elements combine the parent's frame with their anchors,
 * position, rotation and scale. A frame's rectangle is in the element's own units with the pivot
 * at (0, 0), and its matrix maps those units outwards. Frames are not cached, so each query walks
 * the chain again.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/mat3x3.hpp>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {
namespace {

glm::mat3 Translation(glm::vec2 t) {
  glm::mat3 m(1.f);
  m[2] = glm::vec3(t, 1.f);
  return m;
}

glm::mat3 RotationScale(float radians, glm::vec2 scale) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  glm::mat3 m(1.f);
  // The columns are the turned axes, each times its scale, so a point is scaled before it is
  // rotated.
  m[0] = glm::vec3(c * scale.x, s * scale.x, 0.f);
  m[1] = glm::vec3(-s * scale.y, c * scale.y, 0.f);
  return m;
}

glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.f)); }

// False for an element scaled to nothing, which has no inside.
bool Invert(const glm::mat3& m, glm::mat3& inverse) {
  // The determinant is the product of the scales up the chain, so a zero on one axis is enough to
  // fail.
  if (std::abs(glm::determinant(m)) < 1e-12f) return false;
  inverse = glm::inverse(m);
  return true;
}

}  // namespace

glm::vec2 RectTransform::anchoredPosition() const { return glm::vec2(transform().localPosition()); }

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
  const glm::vec3 local = transform().localPosition();
  transform().SetLocalPosition({position.x, position.y, local.z});
}

void RectTransform::Stretch() {
  anchorMin = {0.f, 0.f};
  anchorMax = {1.f, 1.f};
  sizeDelta = {0.f, 0.f};
  SetAnchoredPosition({0.f, 0.f});
}

RectTransform* RectTransform::parentRect() const {
  Transform* parent = transform().parent();
  // Only the direct parent counts: below a plain transform without a RectTransform, the element
  // falls back to the screen as its parent.
  return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

RectTransform::Frame RectTransform::ParentFrame() const {
  if (RectTransform* parent = parentRect()) return parent->ComputeFrame();
  // Outside any canvas the screen itself is the parent, one unit a point.
  return {glm::mat3(1.f), Rect{{0.f, 0.f}, Screen::size()}};
}

// A canvas at the top of the element tree covers the screen at its scale.
std::optional<RectTransform::Frame> RectTransform::CanvasFrame() const {
  if (parentRect()) return std::nullopt;
  const Canvas* canvas = GetComponent<Canvas>();
  if (!canvas) return std::nullopt;
  // A canvas in the scene is its own plane: its size around its pivot, one unit a unit.
  if (canvas->worldSpace()) return Frame{glm::mat3(1.f), Rect{-pivot * sizeDelta, sizeDelta}};
  // A 3840 x 2160 screen at the default reference gives scale 2 and a size of 1920 x 1080. With a
  // centred pivot the rectangle starts at (-960, -540), which maps to the screen corner (0, 0).
  const glm::vec2 screen = Screen::size();
  const float scale = canvas->ScaleFor(screen);
  const glm::vec2 size = screen / scale;
  return Frame{Translation(screen * pivot) * RotationScale(0.f, {scale, scale}), Rect{-pivot * size, size}};
}

glm::vec2 RectTransform::AnchorReference(const Rect& parent) const {
  const glm::vec2 low = parent.min + anchorMin * parent.size;
  const glm::vec2 high = parent.min + anchorMax * parent.size;
  // Where the anchors coincide this is that point; where they differ the pivot picks the place
  // between them, so anchors 0 and 1 with pivot 0.25 on a width of 200 give 50 from the low edge.
  return low + (high - low) * pivot;
}

RectTransform::Frame RectTransform::ComputeFrame() const {
  if (auto canvas = CanvasFrame()) return *canvas;
  const Frame parent = ParentFrame();
  const glm::vec2 size = SizeWithin(parent.rect.size);
  const glm::vec2 pivotAt = AnchorReference(parent.rect) + anchoredPosition();
  const glm::vec3 xAxis = transform().localRotation() * glm::vec3(1.f, 0.f, 0.f);
  // The 3D rotation is reduced to an angle in the plane, the direction in which its turned x axis
  // points.
  const float angle = std::atan2(xAxis.y, xAxis.x);
  const glm::vec2 scale(transform().localScale());
  // Read right to left: scale and turn about the own pivot, move the pivot to its place in the
  // parent, then apply the parent's transform.
  return {parent.toScreen * Translation(pivotAt) * RotationScale(angle, scale), Rect{-pivot * size, size}};
}

Rect RectTransform::rect() const { return ComputeFrame().rect; }

glm::mat3 RectTransform::localToScreen() const { return ComputeFrame().toScreen; }

std::array<glm::vec2, 4> RectTransform::GetWorldCorners() const {
  const Frame f = ComputeFrame();
  const glm::vec2 lo = f.rect.min;
  const glm::vec2 hi = f.rect.max();
  // The order is bottom-left, top-left, top-right, bottom-right in the element's own space.
  return {Apply(f.toScreen, lo), Apply(f.toScreen, {lo.x, hi.y}), Apply(f.toScreen, hi),
          Apply(f.toScreen, {hi.x, lo.y})};
}

Rect RectTransform::screenRect() const {
  const auto corners = GetWorldCorners();
  glm::vec2 lo = corners[0];
  glm::vec2 hi = corners[0];
  // All four corners are needed once the element is turned: a 100 x 100 square at 45 degrees has
  // bounds of about 141 x 141.
  for (const glm::vec2& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return {lo, hi - lo};
}

glm::vec2 RectTransform::position() const { return Apply(ComputeFrame().toScreen, {0.f, 0.f}); }

void RectTransform::SetPosition(glm::vec2 screenPoint) {
  if (CanvasFrame()) return;  // it covers the screen
  const Frame parent = ParentFrame();
  glm::mat3 inverse;
  // Reverses the placement in ComputeFrame: the point goes into the parent's units, then the
  // anchor reference is taken off. Under a parent scaled to nothing the position stays unchanged.
  if (Invert(parent.toScreen, inverse)) SetAnchoredPosition(Apply(inverse, screenPoint) - AnchorReference(parent.rect));
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screenPoint) const {
  glm::mat3 inverse;
  // A result of (0, 0) means either the pivot or an element scaled to nothing.
  return Invert(ComputeFrame().toScreen, inverse) ? Apply(inverse, screenPoint) : glm::vec2(0.f);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
  const Frame f = ComputeFrame();
  glm::mat3 inverse;
  // Testing in the element's own units follows its rotation, unlike the bounds from screenRect().
  return Invert(f.toScreen, inverse) && f.rect.Contains(Apply(inverse, screenPoint));
}

}  // namespace engine::ui
