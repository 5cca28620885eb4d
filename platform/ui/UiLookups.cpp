// The look-ups of the headless driver and the tests: widgets by path, and the widget list.
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiInternal.h"

namespace eng::ui {
namespace {

using internal::Combine;
using internal::SceneRoots;

// Depth-first with backtracking: when a matching object leads nowhere, or the last one has no
// RectTransform, the search goes on with the next sibling of the same name. Needs i <
// parts.size().
RectTransform* MatchPath(GameObject* go, const std::vector<std::string_view>& parts, std::size_t i) {
  if (go->name != parts[i]) return nullptr;
  if (i + 1 == parts.size()) return go->GetComponent<RectTransform>();
  for (GameObject* child : go->children())
    if (RectTransform* found = MatchPath(child, parts, i + 1)) return found;
  return nullptr;
}

void CollectWidgets(GameObject* go, GroupState state, bool inCanvas, bool drawn,
                    std::vector<WidgetInfo>& out) {
  // Drops the whole subtree, so everything reached below is active in the hierarchy.
  if (!go->activeSelf()) return;
  if (const Canvas* canvas = go->GetComponent<Canvas>()) {
    // The outermost canvas decides whether its tree is drawn; a nested one can only turn that off,
    // never back on.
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
        // Only the first enabled graphic counts: group alpha 0.5 and colour alpha 0.5 give 0.25,
        // whatever later graphics hold.
        break;
      }
    info.visible = drawn && alpha > 0.0f;
    info.interactable = IsInteractable(go);
    info.rect = WorldRectOf(go);
    out.push_back(std::move(info));
  }
  // Runs for objects without a RectTransform too, so widgets beneath a plain object are still
  // listed, with its groups applied.
  for (GameObject* child : go->children()) CollectWidgets(child, state, inCanvas, drawn, out);
}

}  // namespace

namespace internal {

std::vector<GameObject*> SceneRoots() {
  std::vector<GameObject*> roots;
  std::vector<Scene*> scenes = SceneManager::LoadedScenes();
  // Added last, which makes it last in look-ups and in WalkWidgets, where later means in front
  // among equal sorting orders.
  scenes.push_back(SceneManager::KeptScene());
  for (Scene* scene : scenes)
    if (scene)
      for (GameObject* root : scene->GetRootGameObjects()) roots.push_back(root);
  return roots;
}

}  // namespace internal

// ---- look-ups ----

RectTransform* FindWidget(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    // Without a slash, npos takes the whole rest. "A/B" gives A and B, and "A/" only A, but "/A"
    // and "A//B" produce an empty part that matches only an object with an empty name. The parts
    // are views into the caller's text, used only during this call.
    parts.push_back(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  if (parts.empty()) return nullptr;
  for (GameObject* root : SceneRoots())
    if (RectTransform* found = MatchPath(root, parts, 0)) return found;
  return nullptr;
}

std::string PathOf(const GameObject* object) {
  // Names are gathered from the object upwards and joined in reverse, as pointers to avoid copying
  // each string. Null gathers none, hence "".
  std::vector<const std::string*> names;
  for (const GameObject* go = object; go; go = go->parent()) names.push_back(&go->name);
  std::string path;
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
  // Starts outside any canvas and not drawn, so widgets without a canvas above them are listed but
  // not visible.
  for (GameObject* root : SceneRoots()) CollectWidgets(root, GroupState{}, false, false, out);
  return out;
}

}  // namespace eng::ui
