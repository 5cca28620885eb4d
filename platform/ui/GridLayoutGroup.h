#pragma once
// Children in cells of one size, filling rows left to right, top to bottom. The number of
// columns is constraintCount (FixedColumnCount), enough columns for constraintCount rows
// (FixedRowCount), or as many as fit the area's width (Flexible); always at least one. The
// block of cells is placed in the area by childAlignment.
#include "platform/ui/LayoutGroup.h"

namespace eng::ui {

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  glm::vec2 cellSize{100.0f};
  glm::vec2 spacing{0.0f};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

 protected:
  void Arrange(const std::vector<RectTransform*>& children, glm::vec2 area) override;
};

}  // namespace eng::ui
