/*
 * Lets code click a button, under the same interactable rule as a press.
 */
#include "platform/ui/Button.h"

namespace eng::ui {

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Invoke(*this);
  return true;
}

}  // namespace eng::ui
