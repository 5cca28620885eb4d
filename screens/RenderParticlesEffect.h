#pragma once
// Shows what a camera sees (particles drawn apart from the scene) in a widget: at creation it
// makes a render texture of imageResolution pixels with a 32-bit depth buffer, points the
// camera at it and the image at it. The camera is particlesCamera, or the one on its own object
// when that is empty. A missing camera or image, or a resolution below 1 pixel, is warned about
// naming the object; the texture is still made (256 x 256 for a bad resolution) and whatever is
// there is wired to it.
#include <memory>

#include <glm/glm.hpp>

#include "platform/render/RawImage.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class RenderParticlesEffect : public eng::Component {
 public:
  eng::Handle<eng::VirtualCamera> particlesCamera;
  glm::ivec2 imageResolution{256, 256};
  eng::Handle<eng::RawImage> targetImage;
  std::shared_ptr<eng::RenderTexture> renderTexture;  // made at creation

  void Awake() override;
};
