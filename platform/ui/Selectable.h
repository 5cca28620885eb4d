#pragma once
// The base of the controls a press can go to (Button, Toggle, Slider). A control takes a press
// only when it is interactable: its own flag, the component enabled, the object active, and every
// group above allowing interaction. A press on a control that is not interactable is swallowed:
// nothing happens, and nothing behind it gets the press either.
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Graphic.h"

namespace eng::ui {

class Selectable : public Component {
 public:
  bool interactable = true;
  Handle<Graphic> targetGraphic;  // tinted by the renderer for the control's state

  bool IsInteractable() const;  // takes a press now (see above)
};

}  // namespace eng::ui
