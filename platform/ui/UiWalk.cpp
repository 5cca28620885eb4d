// The walk over the widget trees in draw and hit-test order.
#include "platform/ui/UiWalk.h"

#include <algorithm>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiInternal.h"

namespace eng::ui {
namespace {

// Stops at the first canvas on each branch, so nested canvases are left to Visit. Disabled ones
// are collected too and dropped there.
void CollectRootCanvases(GameObject* go, std::vector<Canvas*>& out) {
  if (!go->activeInHierarchy()) return;
  if (auto* canvas = go->GetComponent<Canvas>()) {
    out.push_back(canvas);
    return;
  }
  for (GameObject* child : go->children()) CollectRootCanvases(child, out);
}

void Visit(GameObject* go, const GroupState& parent, Canvas& root, WidgetVisitor& visitor) {
  if (!go->activeSelf()) return;
  // A disabled canvas, root or nested, hides its whole subtree from the visitor.
  if (const Canvas* canvas = go->GetComponent<Canvas>(); canvas && !canvas->enabled()) return;
  const GroupState state = internal::Combine(parent, go);
  if (!visitor.Enter(*go, state, root)) return;
  for (GameObject* child : go->children()) Visit(child, state, root, visitor);
  visitor.Leave(*go);
}

}  // namespace

void WalkWidgets(WidgetVisitor& visitor) {
  std::vector<Canvas*> canvases;
  for (GameObject* root : internal::SceneRoots()) CollectRootCanvases(root, canvases);
  // The sort must be stable: canvases with equal sortingOrder keep the scene order they were
  // collected in.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* canvas : canvases) {
    GameObject* go = canvas->gameObject();
    // Visit combines groups from the canvas down, so groups on objects above it have to be folded
    // in here.
    Visit(go, go->parent() ? GroupStateOf(go->parent()) : GroupState{}, *canvas, visitor);
  }
}

}  // namespace eng::ui
