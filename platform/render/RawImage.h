#pragma once
// A widget showing a render texture (what a camera with that target sees), stretched over its
// rectangle and tinted by its colour. Without a texture it shows nothing.
#include <memory>

#include "platform/render/RenderTexture.h"
#include "platform/ui/Graphic.h"

namespace eng {

class RawImage : public ui::Graphic {
 public:
  std::shared_ptr<RenderTexture> texture;
};

}  // namespace eng
