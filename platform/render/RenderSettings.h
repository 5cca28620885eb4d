#pragma once
// The scene's fog and ambient light, which the front end applies to everything it draws.
// Distances are world units from the camera. Every reset returns the defaults: no fog; linear
// from 0 to 300, density 0.01, grey (0.5); ambient light dark grey (0.2).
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

  static void Reset();  // the defaults above
};

}  // namespace eng
