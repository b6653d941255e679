/*
 * Derives columns and rows from the child count, optionally resizes the element, then places each
 * child in its cell. The resize must come before the alignment offset, which depends on the final
 * inner size.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

void GridLayoutGroup::Rebuild() {
  const std::vector<RectTransform*> children = Children();
  if (children.empty()) return;
  const int count = static_cast<int>(children.size());
  const float innerWidth = InnerSize(OwnSize()).x;
  const int fixed = std::max(1, constraintCount);

  int columns = 1;
  switch (constraint) {
    case Constraint::FixedColumnCount: columns = fixed; break;
    // Rounds up: 7 children in 3 rows need 3 columns.
    case Constraint::FixedRowCount: columns = (count + fixed - 1) / fixed; break;
    case Constraint::Flexible:
      if (cellSize.x + spacing.x > 0.f) {
        // A row of n cells has n - 1 gaps, hence the added spacing: width 320, cells of 100 and
        // spacing 10 give 330 / 110 = 3. The 0.001 keeps float rounding from losing an exact fit.
        columns = static_cast<int>(std::floor((innerWidth + spacing.x + 0.001f) / (cellSize.x + spacing.x)));
      }
      break;
  }
  columns = std::clamp(columns, 1, count);
  int rows = (count + columns - 1) / columns;
  // Rows derived from the columns can fall short: 5 children in 4 fixed rows give 2 columns, which
  // would yield only 3 rows.
  if (constraint == Constraint::FixedRowCount) rows = std::min(fixed, count);

  const glm::vec2 block{columns * cellSize.x + (columns - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
  glm::vec2 inner = InnerSize(OwnSize());
  if (resizeToContent) {
    const int axis = constraint == Constraint::FixedRowCount ? 0 : 1;
    FitOwnLength(axis, block[axis] + (axis == 1 ? padding.top + padding.bottom : padding.left + padding.right));
    inner = InnerSize(OwnSize());
  }
  const glm::vec2 start = glm::vec2(padding.left, padding.top) + (inner - block) * AlignmentFractions();
  for (int i = 0; i < count; ++i) {
    const int column = startAxis == StartAxis::Horizontal ? i % columns : i / rows;
    const int row = startAxis == StartAxis::Horizontal ? i / columns : i % rows;
    const glm::vec2 topLeft = start + glm::vec2(column, row) * (cellSize + spacing);
    Place(*children[static_cast<size_t>(i)], topLeft, cellSize);
  }
}

}  // namespace engine::ui
