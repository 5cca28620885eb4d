/*
 * Stores the new state before notifying, so a listener that reads isOn() sees it.
 */
#include "platform/ui/Toggle.h"

namespace eng::ui {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  onValueChanged.Invoke(*this, on);
}

bool Toggle::Click() {
  if (!IsInteractable()) return false;
  SetIsOn(!isOn_);
  return true;
}

}  // namespace eng::ui
