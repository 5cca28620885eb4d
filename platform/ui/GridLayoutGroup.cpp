/*
 * Settles the column count from the constraint, then aligns the whole block of cells in the area
 * and places each child by its index.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

void GridLayoutGroup::Arrange(const std::vector<RectTransform*>& children, glm::vec2 area) {
  if (children.empty()) return;
  const int n = static_cast<int>(children.size());
  int columns = n;
  switch (constraint) {
    case Constraint::FixedColumnCount:
      columns = std::max(1, constraintCount);
      break;
    case Constraint::FixedRowCount: {
      const int rows = std::max(1, constraintCount);
      // Rounds up so that no more than the asked rows are used: 7 children in 3 rows give (7 + 2)
      // / 3 = 3 columns.
      columns = (n + rows - 1) / rows;
      break;
    }
    case Constraint::Flexible:
      // The last column has no gap after it, so one spacing is added to the width: 320 with cells
      // of 100 and spacing 10 gives 330 / 110 = 3 columns. A step of zero or less keeps all
      // children in one row.
      if (const float step = cellSize.x + spacing.x; step > 0.0f)
        columns = static_cast<int>(std::floor((area.x + spacing.x) / step));
      break;
  }
  columns = std::clamp(columns, 1, n);
  const int rows = (n + columns - 1) / columns;

  const glm::vec2 block(
      static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x,
      static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y);
  const glm::vec2 start = (area - block) * AlignmentFraction(childAlignment);
  for (int i = 0; i < n; ++i) {
    const glm::vec2 cell(static_cast<float>(i % columns), static_cast<float>(i / columns));
    Place(*children[static_cast<std::size_t>(i)], start + cell * (cellSize + spacing), cellSize);
  }
}

}  // namespace eng::ui
