#pragma once
// Fires its listeners when a press begins on its widget (the pointer-down edge), as a control of
// the hit test: the press goes to it when it is the nearest control above the touch target, and
// is swallowed when a group above forbids interaction.
#include "platform/scene/Component.h"
#include "platform/ui/UiEvent.h"

namespace eng::ui {

class PointerDownTrigger : public Component {
 public:
  UiEvent<> onPointerDown;
};

}  // namespace eng::ui
