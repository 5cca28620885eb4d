/*
 * Joins a camera to an image through one render texture made in Awake: both ends receive the same
 * texture object, so the image shows what the camera draws. Each end is wired on its own, and a
 * missing one does not stop the other.
 */
#include "screens/RenderParticlesEffect.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"

namespace {
constexpr int kDepthBits = 32;
}

void RenderParticlesEffect::Awake() {
  const std::string& name = gameObject()->name;
  if (!particlesCamera) particlesCamera = gameObject()->GetComponent<eng::VirtualCamera>();
  // A copy, so the authored imageResolution is left unchanged by the fallback.
  glm::ivec2 resolution = imageResolution;
  // One bad side replaces both: 512 x 0 becomes 256 x 256, not 512 x 256.
  if (resolution.x < 1 || resolution.y < 1) {
    eng::log::Warning(std::string("RenderParticlesEffect on \"")
                          .append(name)
                          .append("\": imageResolution ")
                          .append(std::to_string(resolution.x))
                          .append(" x ")
                          .append(std::to_string(resolution.y))
                          .append(" is not a picture; 256 x 256 used"));
    resolution = {256, 256};
  }
  renderTexture = std::make_shared<eng::RenderTexture>(eng::RenderTexture{resolution, kDepthBits});
  if (particlesCamera)
    particlesCamera->targetTexture = renderTexture;
  else
    eng::log::Warning(std::string("RenderParticlesEffect on \"").append(name).append("\" has no camera"));
  if (targetImage)
    targetImage->texture = renderTexture;
  else
    eng::log::Warning(
        std::string("RenderParticlesEffect on \"").append(name).append("\" has no target image"));
}
