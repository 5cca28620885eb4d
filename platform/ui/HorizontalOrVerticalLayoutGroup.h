#pragma once
// Lays the children out in one line, in sibling order (left to right, or top to bottom), with
// spacing between them. Along each axis the group either controls the children's size or leaves
// it (their sizeDelta):
// - controlled along the line: the line's length minus the spacing is shared equally;
// - controlled across the line: each child spans the whole area across.
// childAlignment places the line in the area along it, and each child across it.
#include "platform/ui/LayoutGroup.h"

namespace eng::ui {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  bool childControlWidth = false;
  bool childControlHeight = false;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  void Arrange(const std::vector<RectTransform*>& children, glm::vec2 area) override;

 private:
  bool vertical_;
};

}  // namespace eng::ui
