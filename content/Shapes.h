#pragma once
// Scenery made of primitive shapes: an object with a renderer, placed and sized under a parent.
#include <glm/glm.hpp>

#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"

namespace content {

// A new object `name` under `parent` (a root when nullptr), at `position` (local), scaled to
// `scale`, drawn as `shape` in `colour`.
eng::GameObject* Shape(const char* name, eng::GameObject* parent, eng::PrimitiveShape shape,
                       glm::vec3 position, glm::vec3 scale, glm::vec4 colour);

}  // namespace content
