#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

// Clips its element and everything below it to the element's rectangle: graphics wholly
// outside are not drawn, those across the edge are cut at it, and the pointer finds nothing
// of them outside. Masks inside masks clip to the part they share. A rotated element clips to
// the bounds of its corners.
class RectMask2D : public Behaviour {
 public:
  // The clipping rectangle in screen points (canvas-plane points on a world-space canvas).
  Rect clipRect() const;
};

}  // namespace engine::ui
