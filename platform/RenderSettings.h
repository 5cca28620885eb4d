#pragma once
// The scene's fog and ambient light, which the front end applies to everything it draws.
// Distances are world units from the camera. Every reset returns the defaults in the source.
#include <glm/glm.hpp>

namespace eng {

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings {
 public:
  static bool fog;
  static glm::vec4 fogColor;
  static FogMode fogMode;
  static float fogStartDistance;  // linear: no fog nearer than this
  static float fogEndDistance;    // linear: full fog from here
  static float fogDensity;        // exponential modes, per world unit
  static glm::vec4 ambientLight;

  static void Reset();
};

}  // namespace eng
