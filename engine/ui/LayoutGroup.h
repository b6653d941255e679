#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"

namespace engine::ui {

class RectTransform;

struct Padding {
  float left = 0.f;
  float right = 0.f;
  float top = 0.f;
  float bottom = 0.f;
};

// Arranges the active children of its element (rows made from templates, usually) in
// sibling order. Layout runs at the start of the frame and again after LateUpdate, so rows
// created during a frame are in place before it is drawn; Rebuild places them at once.
// Each child is anchored at the parent's top-left corner and keeps its pivot.
class LayoutGroup : public Behaviour {
 public:
  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  // The group's own length along its growing axis becomes what its children take (with the
  // spacing and the padding), the way a scroll view's content grows with its rows: down for
  // vertical lists and grids, right for horizontal lists and grids of fixed rows.
  bool resizeToContent = false;

  virtual void Rebuild() = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  std::vector<RectTransform*> Children() const;
  glm::vec2 OwnSize() const;
  // The content area inside the padding.
  glm::vec2 InnerSize(glm::vec2 ownSize) const;
  // Fractions of the free space left of and above the content for the alignment.
  glm::vec2 AlignmentFractions() const;
  // Makes the element's length along the axis (0 across, 1 down) come to total.
  void FitOwnLength(int axis, float total);
  // Puts a child's rectangle at (x, y) from the top-left corner, y down, with that size.
  static void Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size);
};

}  // namespace engine::ui
