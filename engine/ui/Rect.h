#pragma once

#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace engine::ui {

// An axis-aligned rectangle: its lowest corner and its size.
struct Rect {
  glm::vec2 min{0.f};
  glm::vec2 size{0.f};

  float width() const { return size.x; }
  float height() const { return size.y; }
  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  bool Overlaps(const Rect& o) const {
    return min.x < o.max().x && o.min.x < max().x && min.y < o.max().y && o.min.y < max().y;
  }
  // The common part; empty (zero size) when they do not meet.
  Rect Intersect(const Rect& o) const {
    const glm::vec2 lo = glm::max(min, o.min);
    const glm::vec2 hi = glm::min(max(), o.max());
    return {lo, glm::max(hi - lo, glm::vec2(0.f))};
  }
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
};

}  // namespace engine::ui
