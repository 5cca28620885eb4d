#pragma once
// The user interface service: the one hit test, the press and click rules, the world-to-screen
// hook for world-space canvases, and the look-ups the headless driver and tests use.
//
// The hit test: at a canvas point, walk every enabled root canvas (sortingOrder, then scene
// order, see Canvas) and its active widgets in hierarchy order, which is draw order: later
// siblings are drawn over earlier ones, children over their parents. The hit is the last (the
// topmost) touch target containing the point: an enabled Graphic with raycastTarget, not below a
// group with blocksRaycasts false. The press then goes to its control: the nearest object, from
// the hit up through its ancestors, with an enabled Button, Toggle, Slider or PointerDownTrigger.
// A control that is not interactable (a Selectable on it with interactable false, or a group
// above forbidding interaction) swallows the press; the hit still blocks whatever is behind.
//
// Each frame, in the hit-test slot, ProcessPointer reads the input snapshot: on the down edge it
// finds the press's control (hit-testing where the press began) and fires its pointer-down
// triggers (a slider takes the pointer's value); while held a pressed slider follows the pointer; on the up
// edge it clicks the control's buttons and toggles when the release hits the same control and it is still
// interactable.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/UiTypes.h"

namespace eng {
class GameObject;
}

namespace eng::ui {

class Canvas;
class RectTransform;

// ---- hit test and presses ----
GameObject* HitTest(glm::vec2 canvasPoint);  // the topmost touch target, or nullptr
GameObject* ControlOf(GameObject* widget);   // the control a press on the widget goes to, or nullptr
// The touch target the current press began on: set on the down edge, kept through the frame of
// the release; nullptr when the press began on no widget or nothing is pressed.
GameObject* PressedWidget();
bool IsPointerOverWidget();  // a touch target under the pointer now

// ---- inherited state ----
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject* object);  // the enabled groups on it and above (see CanvasGroup)
// The groups allow interaction and every enabled control on the object is interactable.
bool IsInteractable(const GameObject* object);
Canvas* RootCanvasOf(const GameObject* object);  // the outermost Canvas on it or above, or nullptr
Rect WorldRectOf(GameObject* object);            // its rectangle on the canvas (see RectTransform)

// ---- world-space canvases ----
// World position -> screen pixels (y up). Until a camera service sets it (nullptr restores it),
// the default is a top-down orthographic camera over the origin looking down -y: world x runs
// right, world z runs up the screen, world (0, 0, 0) is the screen's centre, and the screen's
// height spans 2 * kDefaultOrthoHalfHeight world units. Engine::Reset restores the default.
constexpr float kDefaultOrthoHalfHeight = 10.0f;
void SetWorldToScreen(std::function<glm::vec2(glm::vec3)> projection);  // kept until replaced
glm::vec2 WorldToScreen(glm::vec3 world);  // screen pixels, y up, through the current projection

// ---- look-ups for the headless driver and tests ----
// "Screen/Child/Grandchild" by object names, from the root objects of the loaded scenes (in load
// order, then the kept objects' scene): the first object on such a path that has a
// RectTransform, active or not; nullptr when none.
RectTransform* FindWidget(std::string_view path);
std::string PathOf(const GameObject* object);  // names from the root joined with '/'; "" for null
// The centre of a widget in viewport fractions (0..1, y down), ready for driver::FeedPress; a null
// widget gives (-1, -1), off the screen, where a press hits nothing.
glm::vec2 CentreOf(const RectTransform* widget);

struct WidgetInfo {
  GameObject* object = nullptr;
  std::string path;
  std::string text;           // the Text on it, "" when none
  bool visible = false;       // under an enabled canvas and effective alpha > 0
  bool interactable = false;  // IsInteractable
  Rect rect;                  // on the canvas
};
// Every widget (object with a RectTransform) active in the hierarchy, in hierarchy order (scene
// order, then depth first). Effective alpha is the groups' alpha times the colour alpha of the
// first enabled Graphic on the object, if any.
std::vector<WidgetInfo> Widgets();

// ---- the frame loop's side ----
// The frame's presses, releases and drags (see the top of this file); the frame loop calls it.
// A listener that throws is logged and skipped (see UiEvent).
void ProcessPointer();

namespace detail {
// An object's frame: its rectangle in its own space (pivot at the origin) and the map to the
// canvas, canvas point = origin + scale * local point.
struct Frame {
  glm::vec2 origin{0.0f};
  glm::vec2 scale{1.0f};
  Rect local;
};
Frame FrameOf(GameObject* object);        // null: the screen's; no RectTransform: its parent's frame
Frame ParentFrameOf(GameObject* object);  // the frame its rectangle is laid out in
Rect ToCanvas(const Frame& frame);        // its rectangle on the canvas, a negative scale flipped back
}  // namespace detail

}  // namespace eng::ui
