#pragma once
// An image a camera renders into instead of the screen, for a widget to show (RawImage). A plain
// record: the game sets its size; a front end that draws off-screen targets reads it. Shared by
// the camera that fills it and the images that show it, so it lives while any of them holds it.
#include <glm/glm.hpp>

namespace eng {

struct RenderTexture {
  glm::ivec2 resolution{256, 256};  // pixels, width and height
  int depthBits = 32;               // the depth buffer's precision
};

}  // namespace eng
