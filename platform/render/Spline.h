#pragma once
// A path through control points (local to the object), a Catmull-Rom curve that passes through
// every point; the ends continue the first and last segment's direction. Sampled by fraction
// of its length: t = 0 is the first point, 1 the last, 0.5 half-way along (t is clamped to
// 0..1). Samples are in world space, so the path moves, turns and scales with its object.
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace eng {

struct SplineSample {
  glm::vec3 position{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};  // unit tangent along increasing t
};

class Spline : public Component {
 public:
  // A point equal to the one before it counts once.
  void SetPoints(std::vector<glm::vec3> localPoints);
  const std::vector<glm::vec3>& Points() const { return points_; }  // local, repeats dropped

  // With no point: the object's position and forward; with one: that point.
  SplineSample Sample(float t) const;
  glm::vec3 EvaluatePosition(float t) const { return Sample(t).position; }
  float Length() const;  // world units

 private:
  glm::vec3 Local(int segment, float u) const;  // the curve on segment [i, i+1] at u in 0..1
  glm::vec3 LocalTangent(int segment, float u) const;
  glm::vec3 Control(int index) const;  // a point, with the ends reflected beyond the first and last

  std::vector<glm::vec3> points_;
  // Local length table: cumulative[k] is the length up to table point k; kSteps points a segment.
  std::vector<float> cumulative_;
};

}  // namespace eng
