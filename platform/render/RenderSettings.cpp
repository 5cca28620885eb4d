#include "platform/render/RenderSettings.h"

#include "platform/base/Reset.h"

namespace eng {

bool RenderSettings::fog = false;
glm::vec4 RenderSettings::fogColor{0.5f, 0.5f, 0.5f, 1.0f};
FogMode RenderSettings::fogMode = FogMode::Linear;
float RenderSettings::fogStartDistance = 0.0f;
float RenderSettings::fogEndDistance = 300.0f;
float RenderSettings::fogDensity = 0.01f;
glm::vec4 RenderSettings::ambientLight{0.2f, 0.2f, 0.2f, 1.0f};

namespace {
// Defined here, beside the fields, so whatever uses a field also links its reset.
ResetHook g_reset{[] { RenderSettings::Reset(); }};
}  // namespace

void RenderSettings::Reset() {
  fog = false;
  fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
  fogMode = FogMode::Linear;
  fogStartDistance = 0.0f;
  fogEndDistance = 300.0f;
  fogDensity = 0.01f;
  ambientLight = {0.2f, 0.2f, 0.2f, 1.0f};
}

}  // namespace eng
