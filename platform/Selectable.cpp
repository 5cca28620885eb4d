/*
 * Lets a control respond only while its flag, activity and group agree.
 */
#include "platform/Selectable.h"

#include "platform/Ui.h"

namespace eng::ui {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupStateOf(gameObject()).interactable;
}

}  // namespace eng::ui
