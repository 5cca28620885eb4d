/*
 * Reads a scene's roots through the same Alive() filter twice, so the count matches the returned
 * list's length.
 */
#include "platform/scene/Scene.h"

#include "platform/scene/GameObject.h"

namespace eng {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (GameObject* g : roots_)
    if (g->Alive()) out.push_back(g);
  return out;
}

int Scene::rootCount() const {
  int n = 0;
  for (GameObject* g : roots_) n += g->Alive() ? 1 : 0;
  return n;
}

}  // namespace eng
