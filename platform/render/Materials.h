#pragma once
// Named materials that content defines: a colour each, which the front end multiplies with a
// renderer's own colour (Renderer::materials names them). "Default" (white) and "Dead" are the
// front end's own; a name neither defined here nor built in is drawn in the renderer's colour
// alone. Headless nothing reads them. A world reset forgets every definition.
#include <string_view>

#include <glm/glm.hpp>

namespace eng {

class Materials {
 public:
  // Defines or redefines the material's colour (RGBA, 0..1).
  static void Define(std::string_view name, const glm::vec4& colour);
  // The colour defined under the name; null when none is.
  static const glm::vec4* Find(std::string_view name);
};

}  // namespace eng
