/*
 * Gathers the active children, measures the padded area and hands both to the subclass's Arrange,
 * which positions them through Place.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Ui.h"

namespace eng::ui {

void LayoutGroup::SetLayout() {
  std::vector<RectTransform*> children;
  for (GameObject* child : gameObject()->children())
    if (child->activeSelf())
      if (auto* rt = child->GetComponent<RectTransform>()) children.push_back(rt);
  // Reading the group's own frame runs layout groups above this one, not this one again, so the
  // call cannot recurse into itself.
  const Rect own = detail::FrameOf(gameObject()).local;
  const glm::vec2 area(own.width - padding.left - padding.right, own.height - padding.top - padding.bottom);
  Arrange(children, area);
}

void LayoutGroup::Place(RectTransform& child, glm::vec2 offset, glm::vec2 size) const {
  child.anchorMin = child.anchorMax = glm::vec2(0.0f, 1.0f);
  child.sizeDelta = size;
  // Offsets run down while y runs up, hence the minus: with no padding, offset 20, height 100 and
  // pivot 0.5, y is -(20 + 50) = -70.
  child.anchoredPosition = {padding.left + offset.x + child.pivot.x * size.x,
                            -(padding.top + offset.y + (1.0f - child.pivot.y) * size.y)};
}

}  // namespace eng::ui
