/*
 * Both searches share one recursive walk and differ only in their callback: returning false
 * unwinds the recursion and ends the search, returning true continues it.
 */
#include "platform/scene/TagSearch.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace eng {
namespace {

// Calls f on every active object tagged `tag` until it returns false.
template <class F>
bool Walk(const GameObject* object, std::string_view tag, F& f) {
  // True here skips this object with its whole subtree but lets the walk go on to its siblings;
  // false would end the search.
  if (!object->Alive() || !object->activeInHierarchy()) return true;
  if (object->tag == tag && !f(const_cast<GameObject*>(object))) return false;
  for (const GameObject* child : object->children())
    if (!Walk(child, tag, f)) return false;
  return true;
}

// f is taken by value, so the lambdas below capture their result by reference to get it back to
// the caller.
template <class F>
void WalkAll(std::string_view tag, F f) {
  std::vector<Scene*> scenes = SceneManager::LoadedScenes();
  if (Scene* kept = SceneManager::KeptScene()) scenes.push_back(kept);
  for (const Scene* scene : scenes)
    for (const GameObject* root : scene->GetRootGameObjects())
      if (!Walk(root, tag, f)) return;
}

}  // namespace

GameObject* FindGameObjectWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  WalkAll(tag, [&found](GameObject* g) {
    found = g;
    return false;
  });
  return found;
}

std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  WalkAll(tag, [&out](GameObject* g) {
    out.push_back(g);
    return true;
  });
  return out;
}

}  // namespace eng
