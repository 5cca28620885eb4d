#pragma once
// A push button: clicked when a press that began on it is released over it (through the hit
// test), or by Click(). Either way it clicks only when interactable, as a real press would.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace eng::ui {

class Button : public Selectable {
 public:
  UiEvent<> onClick;

  // Invokes onClick when interactable; returns whether it did.
  bool Click();
};

}  // namespace eng::ui
