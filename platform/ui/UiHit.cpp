// The hit test, and the presses and clicks it decides.
#include "platform/base/Reset.h"
#include "platform/device/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerDownTrigger.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiWalk.h"

namespace eng::ui {
namespace {

struct State {
  Handle<GameObject> pressedWidget;
  Handle<GameObject> pressedControl;  // null when the press was swallowed or began on no control
};

State& S() {
  static State s;
  return s;
}

ResetHook g_reset{[] { S() = State{}; }};

bool IsTouchTarget(const GameObject* go) {
  for (Graphic* g : go->GetComponents<Graphic>())
    if (g->enabled() && g->raycastTarget) return true;
  return false;
}

// The topmost touch target containing a point: the last one the walk meets.
class HitVisitor final : public WidgetVisitor {
 public:
  explicit HitVisitor(glm::vec2 point) : point_(point) {}
  bool Enter(GameObject& go, const GroupState& state, Canvas&) override {
    if (state.blocksRaycasts && IsTouchTarget(&go) && WorldRectOf(&go).Contains(point_)) hit = &go;
    return true;
  }
  GameObject* hit = nullptr;

 private:
  glm::vec2 point_;
};

bool HasControl(const GameObject* go) {
  for (Selectable* s : go->GetComponents<Selectable>())
    if (s->enabled()) return true;
  for (PointerDownTrigger* t : go->GetComponents<PointerDownTrigger>())
    if (t->enabled()) return true;
  return false;
}

}  // namespace

// ---- hit test and presses ----

GameObject* HitTest(glm::vec2 canvasPoint) {
  HitVisitor visitor(canvasPoint);
  WalkWidgets(visitor);
  return visitor.hit;
}

GameObject* ControlOf(GameObject* widget) {
  for (GameObject* go = widget; go; go = go->parent())
    if (HasControl(go)) return go;
  return nullptr;
}

GameObject* PressedWidget() { return S().pressedWidget.Get(); }

bool IsPointerOverWidget() { return HitTest(Input::canvasPosition()) != nullptr; }

void ProcessPointer() {
  State& s = S();
  const bool held = Input::GetMouseButton(0);
  const bool up = Input::GetMouseButtonUp(0);
  if (!held && !up) {
    s.pressedWidget.Reset();
    s.pressedControl.Reset();
    return;
  }
  const glm::vec2 point = Input::canvasPosition();

  if (Input::GetMouseButtonDown(0)) {
    // Where the press began, even when a move fed in the same frame has taken the pointer on.
    GameObject* widget = HitTest(Input::pressCanvasPosition());
    GameObject* target = ControlOf(widget);
    s.pressedWidget = widget;
    s.pressedControl = target && IsInteractable(target) ? target : nullptr;  // else swallowed
    if (target && s.pressedControl)
      for (PointerDownTrigger* t : target->GetComponents<PointerDownTrigger>())
        if (t->Alive() && t->enabled()) t->onPointerDown.Invoke(*t);
  }

  GameObject* control = s.pressedControl.Get();
  if (!control) return;
  for (Slider* slider : control->GetComponents<Slider>())
    if (slider->IsInteractable()) slider->SetValueFromPoint(point);

  if (up) {
    s.pressedControl.Reset();
    if (!control->Alive() || ControlOf(HitTest(point)) != control) return;
    for (Button* button : control->GetComponents<Button>())
      if (button->Alive()) button->Click();
    for (Toggle* toggle : control->GetComponents<Toggle>())
      if (toggle->Alive()) toggle->Click();
  }
}

}  // namespace eng::ui
