/*
 * Answers the rectangle queries from a freshly computed frame, and solves the layout formula
 * backwards for the setters, which write anchoredPosition or sizeDelta and leave the anchors
 * alone.
 */
#include "platform/ui/RectTransform.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Ui.h"

namespace eng::ui {

Rect RectTransform::rect() const { return detail::FrameOf(gameObject()).local; }

Rect RectTransform::worldRect() const { return detail::ToCanvas(detail::FrameOf(gameObject())); }

glm::vec2 RectTransform::position() const { return detail::FrameOf(gameObject()).origin; }

void RectTransform::SetPosition(glm::vec2 canvasPoint) {
  GameObject* go = gameObject();
  glm::vec2 parentScale(1.0f);
  if (Canvas* canvas = RootCanvasOf(go); canvas && canvas->gameObject() == go) {
    if (!canvas->worldSpace) return;  // a screen canvas always covers the screen
  } else {
    parentScale = detail::ParentFrameOf(go).scale;
  }
  const glm::vec2 delta = canvasPoint - position();
  // The move is in canvas units but anchoredPosition is in the parent's: 10 under a parent scale
  // of 2 adds 5. On an axis scaled to zero no value could move the pivot, so the field is kept.
  for (int i = 0; i < 2; ++i)
    if (parentScale[i] != 0.0f) anchoredPosition[i] += delta[i] / parentScale[i];
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  GameObject* go = gameObject();
  const int i = axis == Axis::Horizontal ? 0 : 1;
  const Canvas* canvas = RootCanvasOf(go);
  const bool isRoot = canvas && canvas->gameObject() == go;
  const float parentSize = isRoot ? 0.0f : detail::ParentFrameOf(go).local.size()[i];
  // Width 300 with anchors 0 to 1 in a parent 400 wide gives 300 - 400 = -100. A root canvas
  // counts its parent as 0, so sizeDelta becomes the size itself.
  sizeDelta[i] = size - (anchorMax[i] - anchorMin[i]) * parentSize;
}

}  // namespace eng::ui
