/*
 * Builds interface objects for content code: one function creates an object and places its
 * rectangle, and the other calls it and adds a white text to the result.
 */
#include "content/Widgets.h"

#include "platform/scene/World.h"

namespace content {

eng::ui::RectTransform* Widget(const char* name, eng::GameObject* parent, glm::vec2 anchor, glm::vec2 pos,
                               glm::vec2 size) {
  eng::GameObject* go = eng::CreateGameObject(name, parent);
  auto* rect = go->AddComponent<eng::ui::RectTransform>();
  // Both anchors are the same point, so the widget keeps the given size instead of stretching with
  // its parent.
  rect->SetAnchors(anchor, anchor);
  rect->anchoredPosition = pos;
  rect->sizeDelta = size;
  return rect;
}

eng::ui::Text* Label(const char* name, eng::GameObject* parent, glm::vec2 anchor, glm::vec2 pos,
                     glm::vec2 size, int fontSize, const char* text, eng::ui::Alignment alignment) {
  auto* label = Widget(name, parent, anchor, pos, size)->gameObject()->AddComponent<eng::ui::Text>();
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->color = {1.0f, 1.0f, 1.0f, 1.0f};
  label->text = text;
  return label;
}

}  // namespace content
