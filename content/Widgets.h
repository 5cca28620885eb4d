#pragma once
// The small builders the interface content shares: a widget placed at an anchor of its parent and
// a text on one. Neither takes touches of its own (a widget has no image; a text lets them through).
#include <glm/glm.hpp>

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace content {

// A widget at an anchor point of its parent (fractions, y up), offset by pos, of that size.
eng::ui::RectTransform* Widget(const char* name, eng::GameObject* parent, glm::vec2 anchor, glm::vec2 pos,
                               glm::vec2 size);

// A white text on a widget of its own, as Widget places it.
eng::ui::Text* Label(const char* name, eng::GameObject* parent, glm::vec2 anchor, glm::vec2 pos,
                     glm::vec2 size, int fontSize, const char* text = "",
                     eng::ui::Alignment alignment = eng::ui::Alignment::MiddleCenter);

}  // namespace content
