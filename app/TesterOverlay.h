#pragma once
// The tester overlay of the desktop window (F1): an ImGui window with the in-game editor
// registry's entries (integers, with their getters and setters) and buttons, grouped as
// registered, and the buttons that stand in for the screens not built yet (continue after a win,
// retry after a loss, play from the map), each enabled only while that step is possible.
//
// What it does is traced as the headless driver's commands are: a button as
// {"k":"button","label":...} before its action, an entry set as {"k":"entry","name":...,"value":...}
// with the value read back, a stand-in as {"k":"overlay","call":NAME}. The actions run after the
// overlay's window is built, so one that changes the registry does not pull it from under the
// loop; one that throws is logged and skipped.
#include <functional>
#include <string>

namespace app {

class TesterOverlay {
 public:
  bool visible = false;

  void Toggle() { visible = !visible; }
  // Builds the window inside the current ImGui frame when visible, then does what was pressed.
  void Draw();

 private:
  // The one action pressed this frame.
  std::function<void()> pending_;
  std::string pendingWhat_;
};

}  // namespace app
