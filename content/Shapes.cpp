#include "content/Shapes.h"

#include "platform/scene/World.h"

namespace content {

eng::GameObject* Shape(const char* name, eng::GameObject* parent, eng::PrimitiveShape shape,
                       glm::vec3 position, glm::vec3 scale, glm::vec4 colour) {
  eng::GameObject* go = eng::World::Create(name, parent);
  go->transform().localPosition = position;
  go->transform().localScale = scale;
  auto* renderer = go->AddComponent<eng::Renderer>();
  renderer->shape = shape;
  renderer->color = colour;
  return go;
}

}  // namespace content
