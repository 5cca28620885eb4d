/*
 * Makes the primitive-shape objects that scenery and figures are put together from, and the basic
 * state machines for their animators. AddPart places its objects through Shape, so both work in
 * the parent's local space.
 */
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

eng::Renderer* AddPart(eng::GameObject& root, const Part& part, float scale) {
  // Dividing cancels the scale of the root: with a scale of 1.5, a part meant for height 1.8 is
  // stored at 1.2 and appears at 1.8 again. The scale must not be zero.
  eng::GameObject* go =
      Shape(part.name, &root, part.shape, part.position / scale, part.size / scale, part.colour);
  return go->GetComponent<eng::Renderer>();
}

std::shared_ptr<eng::AnimatorController> MakeController(const char* defaultState,
                                                        std::initializer_list<const char*> parameters,
                                                        std::initializer_list<StateOf> states) {
  auto c = std::make_shared<eng::AnimatorController>();
  c->defaultState = defaultState;
  for (const char* name : parameters) {
    eng::AnimatorParameter parameter;
    // Only the name is filled in; the type and start value stay at the defaults of
    // AnimatorParameter.
    parameter.name = name;
    c->parameters.push_back(parameter);
  }
  for (const StateOf& state : states) {
    eng::AnimatorState s;
    s.name = state.name;
    s.length = state.length;
    s.loop = state.loop;
    c->states.push_back(s);
  }
  return c;
}

}  // namespace content
