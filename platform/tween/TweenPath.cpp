/*
 * Turns waypoints into samples with a running distance beside each, then answers lookups by
 * distance. Build fills points and lengths in step, one entry each, and has to run before At gives
 * anything but zero. At searches lengths for the segment and blends its two ends, so equal steps
 * in distance cover equal ground however unevenly the samples are spaced.
 */
#include "platform/tween/TweenPath.h"

#include <algorithm>

namespace eng {
namespace {

// Uniform Catmull-Rom between p1 and p2.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                     float t) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

}  // namespace

// Must agree with the loops in Build: each segment adds resolution samples and the last point adds
// one, so 3 points at resolution 4 give 2 * 4 + 1 = 9.
std::size_t PathSamples::SampleCount(std::size_t pointCount, PathType type, int resolution) {
  if (pointCount < 2 || type == PathType::Linear) return pointCount;
  return (pointCount - 1) * static_cast<std::size_t>(std::max(1, resolution)) + 1;
}

void PathSamples::Build(std::span<const glm::vec3> through, PathType type, int resolution) {
  points.clear();
  lengths.clear();
  const std::size_t n = through.size();
  if (n < 2 || type == PathType::Linear) {
    points.assign(through.begin(), through.end());
  } else {
    const int steps = std::max(1, resolution);
    for (std::size_t i = 0; i + 1 < n; ++i) {
      const glm::vec3& p1 = through[i];
      const glm::vec3& p2 = through[i + 1];
      const glm::vec3 p0 = i > 0 ? through[i - 1] : 2.0f * p1 - p2;
      const glm::vec3 p3 = i + 2 < n ? through[i + 2] : 2.0f * p2 - p1;
      points.push_back(p1);  // exact, not evaluated
      for (int s = 1; s < steps; ++s)
        points.push_back(CatmullRom(p0, p1, p2, p3, static_cast<float>(s) / static_cast<float>(steps)));
    }
    // Each segment pushes its start but not its end, so shared points aren't doubled and the final
    // one is added here.
    points.push_back(through[n - 1]);
  }
  float total = 0.0f;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i > 0) total += glm::length(points[i] - points[i - 1]);
    lengths.push_back(total);
  }
}

glm::vec3 PathSamples::At(float distance, glm::vec3* direction) const {
  if (direction) *direction = glm::vec3(0.0f);
  if (points.empty()) return glm::vec3(0.0f);
  if (points.size() == 1) return points[0];
  // The segment [i - 1, i] holding the distance; past either end, the end segment.
  auto it = std::upper_bound(lengths.begin(), lengths.end(), distance);
  // With lengths 0, 2, 5, a distance of 3 gives i = 2. A distance of 9 gives 3 and a negative one
  // gives 0, which the clamp brings to 2 and 1.
  std::size_t i = static_cast<std::size_t>(it - lengths.begin());
  i = std::clamp<std::size_t>(i, 1, points.size() - 1);
  const glm::vec3& a = points[i - 1];
  const glm::vec3& b = points[i];
  // Set before the end checks so both ends get a direction too; it is not normalized.
  if (direction) *direction = b - a;
  if (distance >= lengths.back()) return points.back();
  if (distance <= 0.0f) return points.front();
  const float span = lengths[i] - lengths[i - 1];
  const float f = span > 0.0f ? (distance - lengths[i - 1]) / span : 1.0f;
  return a * (1.0f - f) + b * f;
}

}  // namespace eng
