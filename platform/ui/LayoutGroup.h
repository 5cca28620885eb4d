#pragma once
// Arranges the active children (those with a RectTransform) of its object inside its own
// rectangle minus padding. It drives their fields: anchors become the top-left corner of the
// group (min = max = (0, 1)), anchoredPosition places them, and sizeDelta is written where the
// group controls their size (otherwise sizeDelta is the child's size). Their pivots are kept.
// The group lays out whenever a rectangle below it is read, so the children are always in
// place; SetLayout() does it at once. Inactive children are skipped and take no room.
#include <glm/glm.hpp>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTypes.h"

namespace eng::ui {

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  Alignment childAlignment = Alignment::UpperLeft;

  // Places the active children now (the frame pass calls it before reading a child's
  // rectangle); nothing happens with no RectTransform on the group's object.
  void SetLayout();

 protected:
  // Places the children in an area of the given size (the rectangle minus padding).
  virtual void Arrange(const std::vector<RectTransform*>& children, glm::vec2 area) = 0;
  // Puts a child's top-left corner at offset (x right, y down) from the area's top-left corner.
  void Place(RectTransform& child, glm::vec2 offset, glm::vec2 size) const;
};

}  // namespace eng::ui
