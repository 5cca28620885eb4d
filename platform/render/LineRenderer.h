#pragma once
// A line through points, drawn by the front end in one colour and width (world units).
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace eng {

class LineRenderer : public Component {
 public:
  std::vector<glm::vec3> positions;  // in world space, or local to the object without useWorldSpace
  bool useWorldSpace = true;
  float width = 0.1f;
  glm::vec4 color{1.0f};

  int positionCount() const { return static_cast<int>(positions.size()); }
  // New points are at the origin.
  void SetPositionCount(int count) { positions.resize(count > 0 ? static_cast<std::size_t>(count) : 0u); }
  // An index out of range is ignored (reads give the origin).
  void SetPosition(int index, const glm::vec3& position) {
    if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = position;
  }
  glm::vec3 GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<std::size_t>(index)]
                                                 : glm::vec3(0.0f);
  }
};

}  // namespace eng
