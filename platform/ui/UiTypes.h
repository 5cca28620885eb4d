#pragma once
// Plain data shared by the widgets: rectangles, padding and the nine alignments.
#include <glm/glm.hpp>

namespace eng::ui {

// A rectangle in canvas units, y up: (x, y) is its bottom-left corner.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  float xMax() const { return x + width; }                                    // right edge
  float yMax() const { return y + height; }                                   // top edge
  glm::vec2 min() const { return {x, y}; }                                    // bottom-left corner
  glm::vec2 size() const { return {width, height}; }                          // canvas units
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }  // canvas point
  // Half-open on the right and top edges, so two widgets sharing an edge never both contain a
  // point and an empty rectangle contains nothing.
  bool Contains(glm::vec2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
  bool operator==(const Rect&) const = default;
};

// Padding inside a layout group, in canvas units.
struct RectOffset {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
};

enum class Alignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// 0, 0.5 or 1 along x (left to right) and along y (top to bottom).
inline glm::vec2 AlignmentFraction(Alignment a) {
  const int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

enum class Axis { Horizontal, Vertical };

}  // namespace eng::ui
