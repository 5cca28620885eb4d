#pragma once
// A spinner about any axes: every frame it turns by eulerAngles x speed x frame time, in its own
// axes, on game time.
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

class AxisRotate : public eng::Component {
 public:
  float speed = 1.0f;
  glm::vec3 eulerAngles{0.0f};  // degrees a second about its own x, y and z

  void Update() override;
};
