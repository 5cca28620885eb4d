#pragma once
// An on/off control: a click (through the hit test, or Click()) flips it when interactable.
// onValueChanged hears every change of isOn except SetIsOnWithoutNotify; setting the value it
// already has is no change.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace eng::ui {

class Toggle : public Selectable {
 public:
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);                              // notifies onValueChanged when it changes
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }  // notifies nobody
  // Flips isOn when interactable; returns whether it did.
  bool Click();

 private:
  bool isOn_ = false;
};

}  // namespace eng::ui
