/*
 * Computes widget rectangles, inherited group state and hit tests by walking the object hierarchy,
 * and turns the pointer into calls on controls. FrameOf builds a rectangle from its ancestors'
 * frames, running a parent's layout group before the child's fields are read, and ToCanvas
 * flattens the result. HitTest visits the root canvases in draw order and keeps the last match;
 * ControlOf climbs from there to the control. ProcessPointer joins these and keeps the press in
 * S() between calls, so it expects one call per frame, after the input snapshot is updated.
 */
#include "platform/ui/Ui.h"

#include <algorithm>

#include "platform/base/Reset.h"
#include "platform/device/Input.h"
#include "platform/device/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PointerDownTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace eng::ui {
namespace {

// Looks straight down the y axis: world x runs right, z runs up, and the world origin falls on the
// screen's centre. The scale comes from the height alone and serves both axes, so a wider screen
// shows more instead of stretching.
glm::vec2 DefaultWorldToScreen(glm::vec3 world) {
  const float pixelsPerUnit = static_cast<float>(Screen::height()) / (2.0f * kDefaultOrthoHalfHeight);
  return {static_cast<float>(Screen::width()) * 0.5f + world.x * pixelsPerUnit,
          static_cast<float>(Screen::height()) * 0.5f + world.z * pixelsPerUnit};
}

struct State {
  std::function<glm::vec2(glm::vec3)> worldToScreen = DefaultWorldToScreen;
  Handle<GameObject> pressedWidget;
  Handle<GameObject> pressedControl;  // null when the press was swallowed or began on no control
};

// Built on first use, so it is ready whatever the order in which static objects are initialised.
State& S() {
  static State s;
  return s;
}

ResetHook g_reset{[] { S() = State{}; }};

// ---- groups ----

// The enabled groups on one object, folded; ignoresParents when one of them ignores its parents.
GroupState OwnGroups(const GameObject* go, bool& ignoresParents) {
  GroupState s;
  ignoresParents = false;
  for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
    // A disabled group adds nothing, not even its ignoreParentGroups.
    if (!g->enabled()) continue;
    s.alpha *= g->alpha;
    s.interactable = s.interactable && g->interactable;
    s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    ignoresParents = ignoresParents || g->ignoreParentGroups;
  }
  return s;
}

// Multiplication and logical and do not depend on the order of folding, so the walk down in
// Combine and the walk up in GroupStateOf agree.
GroupState Fold(GroupState a, const GroupState& b) {
  a.alpha *= b.alpha;
  a.interactable = a.interactable && b.interactable;
  a.blocksRaycasts = a.blocksRaycasts && b.blocksRaycasts;
  return a;
}

// The state of a child object given its parent's.
GroupState Combine(const GroupState& parent, const GameObject* go) {
  bool ignores = false;
  const GroupState own = OwnGroups(go, ignores);
  return ignores ? own : Fold(parent, own);
}

// ---- frames ----

detail::Frame ScreenFrame() {
  detail::Frame f;
  const glm::vec2 size = Screen::canvasSize();
  f.local = {0.0f, 0.0f, size.x, size.y};
  return f;
}

// A world-space canvas takes its size from sizeDelta and sits at a projected world point; a screen
// canvas covers the screen whatever its RectTransform says, apart from the pivot.
detail::Frame RootCanvasFrame(GameObject* go, const Canvas& canvas, const RectTransform* rt) {
  const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
  detail::Frame f;
  glm::vec2 size;
  if (canvas.worldSpace) {
    size = rt ? rt->sizeDelta : glm::vec2(0.0f);
    const GameObject* target = canvas.followTarget.Get();
    const glm::vec3 world =
        (target ? target->transform().position() : go->transform().position()) + canvas.followOffset;
    // The projection gives pixels; dividing by the scale factor turns them into canvas units, the
    // unit of anchoredPosition.
    f.origin = WorldToScreen(world) / Screen::scaleFactor() + (rt ? rt->anchoredPosition : glm::vec2(0.0f));
  } else {
    size = Screen::canvasSize();
    // The origin is the pivot point, so the corner lands on zero: pivot 0.5 on a width of 1000
    // gives 500 - 500 = 0.
    f.origin = pivot * size;
  }
  f.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  return f;
}

// ---- traversal ----

std::vector<GameObject*> SceneRoots() {
  std::vector<GameObject*> roots;
  std::vector<Scene*> scenes = SceneManager::LoadedScenes();
  // Added last, so at equal sortingOrder its canvases come after those of the loaded scenes, and
  // path look-ups try it last.
  scenes.push_back(SceneManager::KeptScene());
  for (Scene* scene : scenes)
    if (scene)
      for (GameObject* root : scene->GetRootGameObjects()) roots.push_back(root);
  return roots;
}

void CollectRootCanvases(GameObject* go, std::vector<Canvas*>& out) {
  if (!go->activeInHierarchy()) return;
  if (auto* canvas = go->GetComponent<Canvas>()) {
    out.push_back(canvas);
    // Canvases nested below belong to this root and are reached by walking its tree; collecting
    // them too would visit them twice.
    return;
  }
  for (GameObject* child : go->children()) CollectRootCanvases(child, out);
}

// Root canvases in draw order.
std::vector<Canvas*> RootCanvases() {
  std::vector<Canvas*> canvases;
  for (GameObject* root : SceneRoots()) CollectRootCanvases(root, canvases);
  // Stable, so canvases with equal sortingOrder keep their hierarchy order, on which the winner of
  // a hit test depends.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}

bool IsTouchTarget(const GameObject* go) {
  for (Graphic* g : go->GetComponents<Graphic>())
    if (g->enabled() && g->raycastTarget) return true;
  return false;
}

// Visits a parent before its children and siblings in order, and each match overwrites the one
// before, so the widget drawn last wins. Children are tested even when the point is outside their
// parent or the parent itself does not block, since a child group may ignore its parents.
void VisitForHit(GameObject* go, const GroupState& parent, glm::vec2 point, GameObject*& hit) {
  if (!go->activeSelf()) return;
  if (const Canvas* canvas = go->GetComponent<Canvas>(); canvas && !canvas->enabled()) return;
  const GroupState state = Combine(parent, go);
  if (state.blocksRaycasts && IsTouchTarget(go) && WorldRectOf(go).Contains(point)) hit = go;
  for (GameObject* child : go->children()) VisitForHit(child, state, point, hit);
}

// Looks at enabled, not at interactable: a control that refuses interaction must still be found,
// so that it swallows the press instead of letting a control further up take it.
bool HasControl(const GameObject* go) {
  for (Selectable* s : go->GetComponents<Selectable>())
    if (s->enabled()) return true;
  for (PointerDownTrigger* t : go->GetComponents<PointerDownTrigger>())
    if (t->enabled()) return true;
  return false;
}

// Matches one path part per level and backs out of dead ends: when a child has the right name but
// nothing below it completes the path, the next sibling of that name is tried. Inactive objects
// are matched too.
RectTransform* MatchPath(GameObject* go, const std::vector<std::string_view>& parts, std::size_t i) {
  if (go->name != parts[i]) return nullptr;
  if (i + 1 == parts.size()) return go->GetComponent<RectTransform>();
  for (GameObject* child : go->children())
    if (RectTransform* found = MatchPath(child, parts, i + 1)) return found;
  return nullptr;
}

void CollectWidgets(GameObject* go, GroupState state, bool inCanvas, bool drawn,
                    std::vector<WidgetInfo>& out) {
  if (!go->activeSelf()) return;
  if (const Canvas* canvas = go->GetComponent<Canvas>()) {
    // A nested canvas is drawn only if it and the canvases around it are enabled; the outermost
    // one depends on itself alone.
    drawn = inCanvas ? drawn && canvas->enabled() : canvas->enabled();
    inCanvas = true;
  }
  state = Combine(state, go);
  if (go->GetComponent<RectTransform>()) {
    WidgetInfo info;
    info.object = go;
    info.path = PathOf(go);
    if (const Text* text = go->GetComponent<Text>()) info.text = text->text;
    float alpha = state.alpha;
    for (const Graphic* g : go->GetComponents<Graphic>())
      if (g->enabled()) {
        alpha *= g->color.a;
        // Only the first enabled graphic counts: group alpha 0.5 with colour alpha 0.5 gives 0.25.
        break;
      }
    info.visible = drawn && alpha > 0.0f;
    info.interactable = IsInteractable(go);
    info.rect = WorldRectOf(go);
    out.push_back(std::move(info));
  }
  for (GameObject* child : go->children()) CollectWidgets(child, state, inCanvas, drawn, out);
}

}  // namespace

// ---- frames ----

namespace detail {

Frame ParentFrameOf(GameObject* object) {
  return object && object->parent() ? FrameOf(object->parent()) : ScreenFrame();
}

// Recurses through the parents until it reaches the root canvas or runs out of ancestors. In the
// result, origin is the pivot point on the canvas, scale is the product of the scales down to this
// object, and local is the unscaled rectangle around the pivot.
Frame FrameOf(GameObject* object) {
  if (!object) return ScreenFrame();
  const auto* rt = object->GetComponent<RectTransform>();
  if (const Canvas* canvas = RootCanvasOf(object); canvas && canvas->gameObject() == object)
    return RootCanvasFrame(object, *canvas, rt);
  // The parent's group rewrites this child's anchors, position and perhaps size, so it must run
  // before those fields are read below. Inactive children are left out because the group does not
  // place them.
  if (GameObject* parent = object->parent(); rt && parent && object->activeSelf())
    if (auto* group = parent->GetComponent<LayoutGroup>(); group && group->isActiveAndEnabled())
      group->SetLayout();
  const Frame p = ParentFrameOf(object);
  // An object without a RectTransform hands on its parent's frame unchanged, so its own localScale
  // has no effect.
  if (!rt) return p;

  const glm::vec2 parentMin = p.local.min();
  const glm::vec2 parentSize = p.local.size();
  // With anchors 0 to 1, a parent 400 wide and sizeDelta -100, the width is 300.
  const glm::vec2 size = (rt->anchorMax - rt->anchorMin) * parentSize + rt->sizeDelta;
  const glm::vec2 anchor =
      parentMin + (rt->anchorMin + (rt->anchorMax - rt->anchorMin) * rt->pivot) * parentSize;
  const glm::vec3& scale = object->transform().localScale;
  Frame f;
  // The parent's scale applies to the offset; the object's own scale does not, because it acts
  // about the pivot and so cannot move it.
  f.origin = p.origin + p.scale * (anchor + rt->anchoredPosition);
  f.scale = p.scale * glm::vec2(scale.x, scale.y);
  f.local = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
  return f;
}

Rect ToCanvas(const Frame& frame) {
  glm::vec2 min = frame.origin + frame.scale * frame.local.min();
  glm::vec2 size = frame.scale * frame.local.size();
  // A negative scale mirrors the rectangle, and Contains needs a real bottom-left corner. With
  // origin 100, scale -1, local min -20 and size 100, min is 120 and size -100, which becomes min
  // 20 and size 100.
  for (int i = 0; i < 2; ++i)
    if (size[i] < 0.0f) {
      min[i] += size[i];
      size[i] = -size[i];
    }
  return {min.x, min.y, size.x, size.y};
}

}  // namespace detail

Rect WorldRectOf(GameObject* object) { return detail::ToCanvas(detail::FrameOf(object)); }

// ---- inherited state ----

GroupState GroupStateOf(const GameObject* object) {
  GroupState s;
  for (const GameObject* go = object; go; go = go->parent()) {
    bool ignores = false;
    s = Fold(s, OwnGroups(go, ignores));
    // The group that ignores its parents still counts itself; only the ancestors above it are
    // dropped.
    if (ignores) break;
  }
  return s;
}

// A widget with no Selectable passes when its groups allow it, which lets a lone
// PointerDownTrigger take presses. One enabled Selectable with its flag off refuses for the whole
// object.
bool IsInteractable(const GameObject* object) {
  if (!object || !GroupStateOf(object).interactable) return false;
  for (const Selectable* s : object->GetComponents<Selectable>())
    if (s->enabled() && !s->interactable) return false;
  return true;
}

// Keeps overwriting on the way up, so the topmost canvas is the root. Enabled state is not looked
// at.
Canvas* RootCanvasOf(const GameObject* object) {
  Canvas* root = nullptr;
  for (const GameObject* go = object; go; go = go->parent())
    if (auto* canvas = go->GetComponent<Canvas>()) root = canvas;
  return root;
}

// ---- world-space canvases ----

void SetWorldToScreen(std::function<glm::vec2(glm::vec3)> projection) {
  // An empty function puts the default projection back, so WorldToScreen has something to call.
  S().worldToScreen = projection ? std::move(projection) : DefaultWorldToScreen;
}

glm::vec2 WorldToScreen(glm::vec3 world) { return S().worldToScreen(world); }

// ---- hit test and presses ----

GameObject* HitTest(glm::vec2 canvasPoint) {
  GameObject* hit = nullptr;
  for (Canvas* canvas : RootCanvases()) {
    GameObject* go = canvas->gameObject();
    // Groups on objects above the root canvas count too, so the walk starts from their folded
    // state.
    VisitForHit(go, go->parent() ? GroupStateOf(go->parent()) : GroupState{}, canvasPoint, hit);
  }
  return hit;
}

GameObject* ControlOf(GameObject* widget) {
  for (GameObject* go = widget; go; go = go->parent())
    if (HasControl(go)) return go;
  return nullptr;
}

GameObject* PressedWidget() { return S().pressedWidget.Get(); }

bool IsPointerOverWidget() { return HitTest(Input::canvasPosition()) != nullptr; }

// Handles press, drag and release in that order, so a press and release that fall in one frame
// still make a click.
void ProcessPointer() {
  State& s = S();
  const bool held = Input::GetMouseButton(0);
  const bool up = Input::GetMouseButtonUp(0);
  // The release frame does not come here, so PressedWidget() still answers during it and is
  // cleared on the next idle call.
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
    if (s.pressedControl)
      for (PointerDownTrigger* t : target->GetComponents<PointerDownTrigger>())
        if (t->Alive() && t->enabled()) t->onPointerDown.Invoke(*t);
  }

  // Read again from the handle, because the listeners above may have destroyed the control.
  GameObject* control = s.pressedControl.Get();
  if (!control) return;
  // Runs on the press, while held and on the release, and checks again each time, so a slider that
  // stops being interactable during a drag stops following.
  for (Slider* slider : control->GetComponents<Slider>())
    if (slider->IsInteractable()) slider->SetValueFromPoint(point);

  if (up) {
    // Cleared before the click listeners run; control keeps the pointer for the rest of this call.
    s.pressedControl.Reset();
    // Controls are compared, not widgets: a press on a button's icon released on its label still
    // clicks, while a release elsewhere does not.
    if (!control->Alive() || ControlOf(HitTest(point)) != control) return;
    for (Button* button : control->GetComponents<Button>())
      if (button->Alive()) button->Click();
    for (Toggle* toggle : control->GetComponents<Toggle>())
      if (toggle->Alive()) toggle->Click();
  }
}

// ---- look-ups ----

RectTransform* FindWidget(std::string_view path) {
  std::vector<std::string_view> parts;
  // "A/B" gives the parts A and B. A trailing slash adds no part, while a leading one adds an
  // empty part that must match an empty name.
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    parts.push_back(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  if (parts.empty()) return nullptr;
  for (GameObject* root : SceneRoots())
    if (RectTransform* found = MatchPath(root, parts, 0)) return found;
  return nullptr;
}

std::string PathOf(const GameObject* object) {
  std::vector<const std::string*> names;
  for (const GameObject* go = object; go; go = go->parent()) names.push_back(&go->name);
  std::string path;
  // The names were gathered from the object up, so reading them backwards puts the root first. A
  // null object gives an empty path.
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (it != names.rbegin()) path += '/';
    path += **it;
  }
  return path;
}

glm::vec2 CentreOf(const RectTransform* widget) {
  if (!widget) return {-1.0f, -1.0f};
  return Screen::CanvasToViewport(widget->worldRect().center());
}

std::vector<WidgetInfo> Widgets() {
  std::vector<WidgetInfo> out;
  // Starts outside any canvas with drawn false, so a widget with no canvas above it is listed but
  // not visible.
  for (GameObject* root : SceneRoots()) CollectWidgets(root, GroupState{}, false, false, out);
  return out;
}

}  // namespace eng::ui
