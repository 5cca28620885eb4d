/*
 * Combines the control's own flag and active state with its inherited group state.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/Ui.h"

namespace eng::ui {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupStateOf(gameObject()).interactable;
}

}  // namespace eng::ui
