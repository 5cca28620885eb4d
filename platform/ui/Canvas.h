#pragma once
// The root of a widget tree; the outermost Canvas on a branch is its root, and a Canvas nested
// inside another is an ordinary container of the outer tree (its own fields are not read).
// - A screen-space canvas covers the whole screen in canvas units (Screen::canvasSize(): always
//   1080 wide, its height following the screen's aspect); its RectTransform's size and position
//   are not read.
// - A world-space canvas follows an object: its RectTransform's pivot sits at the screen point of
//   (the follow target's position, or its own when there is none, + followOffset), projected with
//   ui::WorldToScreen, moved by its anchoredPosition; its size is its sizeDelta, in canvas units
//   whatever the distance. Its widgets are hit-tested like any others.
// Canvases are drawn, and hit-tested, in sortingOrder, then in scene order (the loaded scenes in
// load order, the kept objects' scene last), then in hierarchy order. A disabled Canvas hides its
// whole tree from drawing and the hit test.
#include <glm/glm.hpp>

#include "platform/device/Screen.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace eng::ui {

class Canvas : public Component {
 public:
  int sortingOrder = 0;
  bool worldSpace = false;
  Handle<GameObject> followTarget;
  glm::vec3 followOffset{0.0f};

  float scaleFactor() const { return Screen::scaleFactor(); }  // screen pixels per canvas unit
};

}  // namespace eng::ui
