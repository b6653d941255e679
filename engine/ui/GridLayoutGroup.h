#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

// Children in cells of one size, filling rows from the top-left (or columns with
// StartAxis::Vertical). The column count fits the width unless a constraint fixes the
// columns or the rows.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  enum class StartAxis { Horizontal, Vertical };

  glm::vec2 cellSize{100.f, 100.f};
  glm::vec2 spacing{0.f, 0.f};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
  StartAxis startAxis = StartAxis::Horizontal;

  void Rebuild() override;
};

}  // namespace engine::ui
