#pragma once
// Scenery and figures made of primitive shapes: an object with a renderer, placed and sized under
// a parent; and the small state machines the figures' animators run.
#include <initializer_list>
#include <memory>

#include <glm/glm.hpp>

#include "platform/animation/AnimatorController.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"

namespace content {

// A new object `name` under `parent` (a root when nullptr), at `position` (local), scaled to
// `scale`, drawn as `shape` in `colour`.
eng::GameObject* Shape(const char* name, eng::GameObject* parent, eng::PrimitiveShape shape,
                       glm::vec3 position, glm::vec3 scale, glm::vec4 colour);

// One part of a figure: a shape placed from the figure's feet.
struct Part {
  const char* name;
  eng::PrimitiveShape shape;
  glm::vec3 position;
  glm::vec3 size;
  glm::vec4 colour;
};
// The part under `root`, its position and size divided by `scale` (a figure authored for a
// scaled root); its renderer.
eng::Renderer* AddPart(eng::GameObject& root, const Part& part, float scale = 1.0f);

// A state machine starting in `defaultState`, with boolean `parameters` and the named states
// (length in seconds, looping or not); the caller adds the transitions.
struct StateOf {
  const char* name;
  float length;
  bool loop;
};
std::shared_ptr<eng::AnimatorController> MakeController(const char* defaultState,
                                                        std::initializer_list<const char*> parameters,
                                                        std::initializer_list<StateOf> states);

}  // namespace content
