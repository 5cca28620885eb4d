#pragma once
// Something drawn in a widget's rectangle. With raycastTarget it is a touch target for the hit
// test, whatever its alpha (a clear full-screen image blocks touches): what excludes it is an
// inactive object, a disabled component or canvas, or a group above with blocksRaycasts false.
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace eng::ui {

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};  // RGBA, 0..1
  bool raycastTarget = true;
};

}  // namespace eng::ui
