/*
 * Draws a smooth Catmull-Rom curve through local points and samples it by fraction of length, so
 * equal steps of t cover nearly equal local distances. SetPoints must run first: it builds the
 * table of running lengths that Sample searches to turn t into a segment and a fraction u. The
 * table stays in local space, so moving the object needs no rebuild; Sample and Length apply the
 * current transform themselves.
 */
#include "platform/render/Spline.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace eng {
namespace {

// Table points a segment for the length parameter; the error of the chord sum is far below
// a thousandth of the length for the gentle paths content draws.
constexpr int kSteps = 32;

}  // namespace

// The curve needs a neighbour beyond each end, so the end point's neighbour is mirrored through
// it: points 0 and 10 give -10 before and 20 after. Needs at least two points.
glm::vec3 Spline::Control(int index) const {
  const int n = static_cast<int>(points_.size());
  if (index < 0) return 2.0f * points_[0] - points_[1];
  if (index >= n)
    return 2.0f * points_[static_cast<std::size_t>(n - 1)] - points_[static_cast<std::size_t>(n - 2)];
  return points_[static_cast<std::size_t>(index)];
}

// At u = 0 this gives p1 and at u = 1 it gives p2, so neighbouring segments meet exactly at the
// control points.
glm::vec3 Spline::Local(int segment, float u) const {
  const glm::vec3 p0 = Control(segment - 1), p1 = Control(segment), p2 = Control(segment + 1),
                  p3 = Control(segment + 2);
  const float u2 = u * u, u3 = u2 * u;
  return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

// The derivative of Local by u; its length varies, so Sample normalizes it.
glm::vec3 Spline::LocalTangent(int segment, float u) const {
  const glm::vec3 p0 = Control(segment - 1), p1 = Control(segment), p2 = Control(segment + 1),
                  p3 = Control(segment + 2);
  return 0.5f * ((p2 - p0) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u +
                 3.0f * (3.0f * p1 - p0 - 3.0f * p2 + p3) * u * u);
}

void Spline::SetPoints(std::vector<glm::vec3> localPoints) {
  points_ = std::move(localPoints);
  // Adjacent repeats would make segments whose ends coincide; equal points further apart stay, so
  // a closed path is kept.
  points_.erase(std::unique(points_.begin(), points_.end()), points_.end());
  cumulative_.clear();
  if (points_.size() < 2) return;
  const int segments = static_cast<int>(points_.size()) - 1;
  // One entry per step plus the leading 0: three points make two segments and 65 entries.
  cumulative_.reserve(static_cast<std::size_t>(segments) * kSteps + 1);
  cumulative_.push_back(0.0f);
  glm::vec3 previous = points_[0];
  for (int s = 0; s < segments; ++s) {
    for (int k = 1; k <= kSteps; ++k) {
      const glm::vec3 p = Local(s, static_cast<float>(k) / static_cast<float>(kSteps));
      cumulative_.push_back(cumulative_.back() + glm::length(p - previous));
      previous = p;
    }
  }
}

SplineSample Spline::Sample(float t) const {
  const Transform& tf = transform();
  if (points_.empty()) return {tf.position(), tf.forward()};
  if (points_.size() == 1) return {tf.TransformPoint(points_[0]), tf.forward()};
  t = t > 0.0f ? std::min(t, 1.0f) : 0.0f;  // a NaN reads as 0
  const int segments = static_cast<int>(points_.size()) - 1;
  int segment = 0;
  float u = 0.0f;
  const float total = cumulative_.back();
  if (total > 0.0f) {
    // The table step holding this length, then the fraction within it.
    const float target = t * total;
    const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), target);
    // At t = 1 the search runs past the end, and the clamp brings it back to the last step, where
    // within becomes 1.
    const int k = std::clamp(static_cast<int>(it - cumulative_.begin()) - 1, 0, segments * kSteps - 1);
    const float a = cumulative_[static_cast<std::size_t>(k)],
                b = cumulative_[static_cast<std::size_t>(k) + 1];
    const float within = b > a ? (target - a) / (b - a) : 0.0f;
    segment = k / kSteps;
    // For example, k = 40 with within 0.5 is segment 1 at u = 8.5 / 32.
    u = (static_cast<float>(k % kSteps) + std::clamp(within, 0.0f, 1.0f)) / static_cast<float>(kSteps);
  } else {
    // At t = 1 the product equals segments, so the cap keeps the last segment and u becomes 1.
    segment = std::min(static_cast<int>(t * static_cast<float>(segments)), segments - 1);
    u = t * static_cast<float>(segments) - static_cast<float>(segment);
  }
  const glm::mat4 m = tf.localToWorldMatrix();
  SplineSample sample;
  sample.position = glm::vec3(m * glm::vec4(Local(segment, u), 1.0f));
  // The zero fourth component leaves out the object's translation, as a direction must.
  glm::vec3 tangent = glm::vec3(m * glm::vec4(LocalTangent(segment, u), 0.0f));
  if (glm::dot(tangent, tangent) < 1e-12f) {
    // The path turns right back at a point: the chord to the next point instead.
    tangent = glm::vec3(m * glm::vec4(Control(segment + 1) - Control(segment), 0.0f));
  }
  sample.forward = glm::dot(tangent, tangent) > 1e-12f ? glm::normalize(tangent) : tf.forward();
  return sample;
}

// Measures chords between transformed points on each call, because scale changes the world length
// and the local table cannot show it.
float Spline::Length() const {
  if (points_.size() < 2) return 0.0f;
  const glm::mat4 m = transform().localToWorldMatrix();
  const int segments = static_cast<int>(points_.size()) - 1;
  float length = 0.0f;
  glm::vec3 previous = glm::vec3(m * glm::vec4(points_[0], 1.0f));
  for (int s = 0; s < segments; ++s) {
    for (int k = 1; k <= kSteps; ++k) {
      const glm::vec3 p = glm::vec3(m * glm::vec4(Local(s, static_cast<float>(k) / kSteps), 1.0f));
      length += glm::length(p - previous);
      previous = p;
    }
  }
  return length;
}

}  // namespace eng
