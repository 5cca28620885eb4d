/*
 * Works out each child's size first, because the line's total length is needed to align it, then
 * walks a cursor along the line and places the children. The same code serves rows and columns by
 * indexing x and y through along and across.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

namespace eng::ui {

void HorizontalOrVerticalLayoutGroup::Arrange(const std::vector<RectTransform*>& children, glm::vec2 area) {
  if (children.empty()) return;
  const int along = vertical_ ? 1 : 0;
  const int across = 1 - along;
  const bool controlAlong = vertical_ ? childControlHeight : childControlWidth;
  const bool controlAcross = vertical_ ? childControlWidth : childControlHeight;
  const float n = static_cast<float>(children.size());
  // Four children in 430 with spacing 10 get (430 - 30) / 4 = 100 each. Gaps wider than the area
  // give 0 instead of a negative size.
  const float share = std::max(0.0f, (area[along] - spacing * (n - 1.0f)) / n);

  std::vector<glm::vec2> sizes;
  float length = spacing * (n - 1.0f);
  for (RectTransform* child : children) {
    glm::vec2 size = child->sizeDelta;
    if (controlAlong) size[along] = share;
    if (controlAcross) size[across] = area[across];
    sizes.push_back(size);
    length += size[along];
  }

  const glm::vec2 align = AlignmentFraction(childAlignment);
  float cursor = (area[along] - length) * align[along];
  for (std::size_t i = 0; i < children.size(); ++i) {
    glm::vec2 offset;
    offset[along] = cursor;
    offset[across] = (area[across] - sizes[i][across]) * align[across];
    Place(*children[i], offset, sizes[i]);
    cursor += sizes[i][along] + spacing;
  }
}

}  // namespace eng::ui
