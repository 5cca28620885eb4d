#pragma once
// A transparency group over an object and its descendants. What a widget inherits from the
// enabled groups on it and its ancestors: alpha is their product, interactable and
// blocksRaycasts hold only when every one allows it. A group with ignoreParentGroups stops the
// walk: the groups above it are not read.
#include "platform/scene/Component.h"

namespace eng::ui {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;  // false: the widgets below it are not touch targets
  bool ignoreParentGroups = false;
};

}  // namespace eng::ui
