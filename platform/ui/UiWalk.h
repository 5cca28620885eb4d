#pragma once
// The one walk over the widget trees, in the order they are drawn and hit-tested: the enabled
// root canvases by sortingOrder, then scene order (the loaded scenes in load order, the kept
// objects' scene last), then hierarchy order; within a canvas, depth first, parents before their
// children and earlier siblings before later ones, so what the walk meets later is in front.
// The hit test and the window's widget painter both follow it.
#include "platform/ui/Ui.h"

namespace eng::ui {

class WidgetVisitor {
 public:
  virtual ~WidgetVisitor() = default;
  // An object active in the hierarchy under an enabled root canvas, not under a disabled nested
  // canvas. `state` is what it inherits from the groups on it and above; `root` is its root
  // canvas. Returning false skips its children (and its Leave).
  virtual bool Enter(GameObject& object, const GroupState& state, Canvas& root) = 0;
  // After its children, for an object whose Enter returned true.
  virtual void Leave(GameObject& object) { (void)object; }
};

// Visits every widget tree in that order. The visitor must not change the hierarchy.
void WalkWidgets(WidgetVisitor& visitor);

}  // namespace eng::ui
