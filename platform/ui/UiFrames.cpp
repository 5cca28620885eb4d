// The widget frame pass: each widget's rectangle from the hierarchy, the groups' inherited state,
// and the projection of world-space canvases.
#include <functional>

#include "platform/base/Reset.h"
#include "platform/device/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiInternal.h"

namespace eng::ui {
namespace {

// Both axes use the pixels per unit taken from the height, so world units stay square on any
// screen shape. On a 1920 x 1080 screen a unit is 1080 / 20 = 54 pixels, so world (1, 0, 2) lands
// at (960 + 54, 540 + 108) = (1014, 648). World y has no effect.
glm::vec2 DefaultWorldToScreen(glm::vec3 world) {
  const float pixelsPerUnit = static_cast<float>(Screen::height()) / (2.0f * kDefaultOrthoHalfHeight);
  return {static_cast<float>(Screen::width()) * 0.5f + world.x * pixelsPerUnit,
          static_cast<float>(Screen::height()) * 0.5f + world.z * pixelsPerUnit};
}

struct State {
  std::function<glm::vec2(glm::vec3)> worldToScreen = DefaultWorldToScreen;
};

// Built on first use, so it does not depend on the order in which the files' static objects are
// initialised.
State& S() {
  static State s;
  return s;
}

ResetHook g_reset{[] { S() = State{}; }};

// ---- groups ----

// The enabled groups on one object, folded; ignoresParents when one of them ignores its parents.
GroupState OwnGroups(const GameObject* go, bool& ignoresParents) {
  // Starts from the neutral state (alpha 1, both flags true), so an object without groups changes
  // nothing when folded.
  GroupState s;
  ignoresParents = false;
  for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
    // A disabled group is skipped whole, its ignoreParentGroups included.
    if (!g->enabled()) continue;
    s.alpha *= g->alpha;
    s.interactable = s.interactable && g->interactable;
    s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    ignoresParents = ignoresParents || g->ignoreParentGroups;
  }
  return s;
}

// Alphas multiply and a false flag wins: 0.5 under 0.5 gives 0.25. The order of folding does not
// matter for the flags, which lets Combine work downwards and GroupStateOf upwards by the same
// rule.
GroupState Fold(GroupState a, const GroupState& b) {
  a.alpha *= b.alpha;
  a.interactable = a.interactable && b.interactable;
  a.blocksRaycasts = a.blocksRaycasts && b.blocksRaycasts;
  return a;
}

// ---- frames ----

detail::Frame ScreenFrame() {
  detail::Frame f;
  const glm::vec2 size = Screen::canvasSize();
  f.local = {0.0f, 0.0f, size.x, size.y};
  return f;
}

// The frame of an outermost canvas, where the recursion of FrameOf ends. The scale stays 1, so the
// canvas object's own localScale is not applied.
detail::Frame RootCanvasFrame(GameObject* go, const Canvas& canvas, const RectTransform* rt) {
  const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
  detail::Frame f;
  glm::vec2 size;
  if (canvas.worldSpace) {
    size = rt ? rt->sizeDelta : glm::vec2(0.0f);
    const GameObject* target = canvas.followTarget.Get();
    const glm::vec3 world =
        (target ? target->transform().position() : go->transform().position()) + canvas.followOffset;
    // The projection gives screen pixels; dividing by the scale factor turns them into canvas
    // units before anchoredPosition, already in those units, is added.
    f.origin = WorldToScreen(world) / Screen::scaleFactor() + (rt ? rt->anchoredPosition : glm::vec2(0.0f));
  } else {
    size = Screen::canvasSize();
    // With the local rectangle starting at -pivot * size, this puts the bottom-left corner at (0,
    // 0) whatever the pivot.
    f.origin = pivot * size;
  }
  f.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  return f;
}

}  // namespace

namespace internal {

// The state of a child object given its parent's.
GroupState Combine(const GroupState& parent, const GameObject* go) {
  // One downward step of the inheritance: a group that ignores its parents drops everything handed
  // down, and the object's own groups still count.
  bool ignores = false;
  const GroupState own = OwnGroups(go, ignores);
  return ignores ? own : Fold(parent, own);
}

}  // namespace internal

// ---- frames ----

namespace detail {

Frame ParentFrameOf(GameObject* object) {
  return object && object->parent() ? FrameOf(object->parent()) : ScreenFrame();
}

Frame FrameOf(GameObject* object) {
  if (!object) return ScreenFrame();
  const auto* rt = object->GetComponent<RectTransform>();
  // Only the outermost canvas takes this branch; a nested canvas is laid out like an ordinary
  // widget.
  if (const Canvas* canvas = RootCanvasOf(object); canvas && canvas->gameObject() == object)
    return RootCanvasFrame(object, *canvas, rt);
  // Must come before the rectangle's fields are read below, so that whatever the parent's layout
  // group sets on this child is already in place. Inactive children don't trigger it.
  if (GameObject* parent = object->parent(); rt && parent && object->activeSelf())
    if (auto* group = parent->GetComponent<LayoutGroup>(); group && group->isActiveAndEnabled())
      group->SetLayout();
  const Frame p = ParentFrameOf(object);
  if (!rt) return p;

  const glm::vec2 parentMin = p.local.min();
  const glm::vec2 parentSize = p.local.size();
  // The anchors' span of the parent plus sizeDelta: anchors 0 to 1 in a parent 200 wide with
  // sizeDelta -20 give 180, and equal anchors give sizeDelta alone.
  const glm::vec2 size = (rt->anchorMax - rt->anchorMin) * parentSize + rt->sizeDelta;
  const glm::vec2 anchor =
      parentMin + (rt->anchorMin + (rt->anchorMax - rt->anchorMin) * rt->pivot) * parentSize;
  const glm::vec3& scale = object->transform().localScale;
  Frame f;
  // The offset from the parent is scaled by the parent's scale only. The widget's own scale acts
  // around its pivot, on its rectangle and on its children, without moving its origin.
  f.origin = p.origin + p.scale * (anchor + rt->anchoredPosition);
  f.scale = p.scale * glm::vec2(scale.x, scale.y);
  f.local = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
  return f;
}

Rect ToCanvas(const Frame& frame) {
  glm::vec2 min = frame.origin + frame.scale * frame.local.min();
  glm::vec2 size = frame.scale * frame.local.size();
  for (int i = 0; i < 2; ++i)
    if (size[i] < 0.0f) {
      // A min of 10 with size -4 covers 6 to 10, so it becomes min 6 and size 4; Rect::Contains
      // would reject every point for a negative size.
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
    // Breaks after folding, so the ignoring object's own groups count and those above it don't.
    if (ignores) break;
  }
  return s;
}

// Null is not interactable, while an object without a Selectable is, as long as its groups allow
// it.
bool IsInteractable(const GameObject* object) {
  if (!object || !GroupStateOf(object).interactable) return false;
  for (const Selectable* s : object->GetComponents<Selectable>())
    if (s->enabled() && !s->interactable) return false;
  return true;
}

// Climbs to the top without stopping, so the last canvas found, the outermost, wins. Disabled
// canvases count too.
Canvas* RootCanvasOf(const GameObject* object) {
  Canvas* root = nullptr;
  for (const GameObject* go = object; go; go = go->parent())
    if (auto* canvas = go->GetComponent<Canvas>()) root = canvas;
  return root;
}

// ---- world-space canvases ----

void SetWorldToScreen(std::function<glm::vec2(glm::vec3)> projection) {
  // An empty function is replaced here because WorldToScreen calls the stored one unchecked, and
  // calling an empty std::function throws.
  S().worldToScreen = projection ? std::move(projection) : DefaultWorldToScreen;
}

glm::vec2 WorldToScreen(glm::vec3 world) { return S().worldToScreen(world); }

}  // namespace eng::ui
