/*
 * Builds named UI objects in the current world for widget tests: ScreenCanvas makes a parentless
 * root, and Widget hangs sized rectangles under the parent it is given.
 */
#pragma once
// Small builders for widget tests.
#include <glm/glm.hpp>

#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace ui_fixture {

inline eng::ui::RectTransform* Widget(const char* name, eng::GameObject* parent,
                                      glm::vec2 size = glm::vec2(100.0f)) {
  // The result is the component, so pass its game object as the parent when nesting.
  eng::ui::RectTransform* rt = eng::CreateGameObject(name, parent)->AddComponent<eng::ui::RectTransform>();
  rt->sizeDelta = size;
  return rt;
}

// A root canvas on the screen.
inline eng::GameObject* ScreenCanvas(const char* name, int sortingOrder = 0) {
  eng::GameObject* go = eng::CreateGameObject(name);
  go->AddComponent<eng::ui::Canvas>()->sortingOrder = sortingOrder;
  go->AddComponent<eng::ui::RectTransform>();
  return go;
}

}  // namespace ui_fixture
