#pragma once
// Finding objects by tag: a walk of every loaded scene's hierarchy (in load order, then the kept
// objects), depth first in sibling order. Only objects active in the hierarchy count; a walk costs
// every object in the world, so callers look up once (at start), not every frame.
#include <string_view>
#include <vector>

#include "platform/scene/GameObject.h"

namespace eng {

// The first active object tagged `tag`, or nullptr when none.
GameObject* FindGameObjectWithTag(std::string_view tag);
// Every active object tagged `tag`, in walk order; empty when none.
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

}  // namespace eng
