#pragma once
// A light the front end shines: a directional light along its object's forward, or a point
// light at its position reaching `range` world units. A disabled light gives no light.
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace eng {

enum class LightType { Directional, Point };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  float intensity = 1.0f;  // 1 is the light's colour at full strength
  glm::vec4 color{1.0f};
  float range = 10.0f;  // point lights only
};

}  // namespace eng
