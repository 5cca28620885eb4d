#pragma once
// Paths for tweens: waypoints sampled into a polyline that is then travelled at constant speed.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

enum class PathType : std::uint8_t {
  Linear,      // straight segments between the points
  CatmullRom,  // a smooth curve through every point
};

// A polyline through points and the distance along it to each of its samples. A Catmull-Rom
// path takes `resolution` samples per segment (at least 1) and continues its end segments in a
// straight line (mirrored end points), so sample i * resolution is exactly point i.
struct PathSamples {
  std::vector<glm::vec3> points;
  std::vector<float> lengths;  // lengths[i]: distance from the start to points[i]

  // Fills the samples; keeps the vectors' memory, so a reserved path builds without allocating.
  void Build(std::span<const glm::vec3> through, PathType type, int resolution);
  // How many samples Build makes for that many points (for reserving); 0 for no points.
  static std::size_t SampleCount(std::size_t pointCount, PathType type, int resolution);

  // World units from the first sample to the last; 0 before Build or for a single point.
  float Length() const { return lengths.empty() ? 0.0f : lengths.back(); }
  // The point at a distance along the path (clamped to its ends) and, if asked, the direction
  // of the segment it lies on (zero for a path of no length).
  glm::vec3 At(float distance, glm::vec3* direction = nullptr) const;
};

}  // namespace eng
