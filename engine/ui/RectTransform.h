#pragma once

#include <array>
#include <optional>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

// Layout of an interface element inside its parent's rectangle, in canvas units (the canvas
// reference resolution). The anchors are fractions of the parent's rectangle; the element's
// pivot sits at the anchor point plus the anchored position, which is the transform's local
// x and y (so moving the transform, or tweening it, moves the element). The transform's scale
// and its rotation about z apply around the pivot. Screen results are in screen points.
// Under a world-space canvas the "screen" is the canvas plane (see Canvas::PlaneToWorld).
class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  // Size beyond the distance between the anchors.
  glm::vec2 sizeDelta{100.f, 100.f};

  glm::vec2 anchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 position);
  // Fills the parent: anchors at its corners, no size beyond them, no offset.
  void Stretch();

  // The element's rectangle around its pivot, in its own canvas units.
  Rect rect() const;
  glm::mat3 localToScreen() const;
  // Bottom-left, top-left, top-right, bottom-right, in screen points.
  std::array<glm::vec2, 4> GetWorldCorners() const;
  Rect screenRect() const;  // bounds of the corners
  glm::vec2 position() const;  // the pivot in screen points
  // Moves the element so that its pivot lands on the screen point.
  void SetPosition(glm::vec2 screenPoint);
  glm::vec2 ScreenToLocal(glm::vec2 screenPoint) const;
  bool ContainsScreenPoint(glm::vec2 screenPoint) const;

  // The parent element, or none at a canvas or a root.
  RectTransform* parentRect() const;
  // The element's size inside a parent rectangle of that size.
  glm::vec2 SizeWithin(glm::vec2 parentSize) const { return (anchorMax - anchorMin) * parentSize + sizeDelta; }

 private:
  struct Frame {
    glm::mat3 toScreen{1.f};
    Rect rect;
  };
  Frame ComputeFrame() const;
  Frame ParentFrame() const;
  std::optional<Frame> CanvasFrame() const;
  glm::vec2 AnchorReference(const Rect& parent) const;
};

}  // namespace engine::ui
