#pragma once
// A widget's rectangle, laid out in its parent's rectangle (the nearest ancestor with a
// RectTransform; an object without one passes its parent's rectangle through; with no parent,
// the whole screen canvas). All in canvas units, y up.
//   size         = (anchorMax - anchorMin) * parent size + sizeDelta
//   anchor point = the point of the parent rectangle at lerp(anchorMin, anchorMax, pivot)
//   pivot point  = anchor point + anchoredPosition
// so with point anchors (min == max) sizeDelta is the size, and with stretched anchors it is how
// much larger than the anchored span the rectangle is. The object's Transform localScale (x, y)
// scales the rectangle and everything below it about the pivot; rotation is not read.
// Rectangles are computed on demand by walking the parents, so they always reflect the current
// hierarchy; a layout group above writes its children's fields first (see LayoutGroup).
#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/UiTypes.h"

namespace eng::ui {

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};

  // The computed rectangle in its own frame: (-pivot * size, size), before any scale.
  Rect rect() const;
  // The rectangle on the canvas (bottom-left corner and size), scales applied.
  Rect worldRect() const;
  // The pivot point on the canvas.
  glm::vec2 position() const;
  // Moves anchoredPosition so the pivot lands on a canvas point.
  void SetPosition(glm::vec2 canvasPoint);
  // Sets sizeDelta so the computed size along the axis becomes size, anchors kept.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Shorthands: anchors at fractions of the parent (0..1, y up), and anchors stretched over the
  // whole parent with no offset.
  void SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  void Stretch() {
    SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    sizeDelta = glm::vec2(0.0f);
    anchoredPosition = glm::vec2(0.0f);
  }
};

}  // namespace eng::ui
