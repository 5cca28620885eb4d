#pragma once
// Where the game's picture sits in a desktop window: the largest portrait rectangle of the
// phone's shape (9 : 19.5) centred in the window's drawable area, with black bands around it.
// Window pixels run from the window's top-left corner, y down, as the window system gives them.
// The game's screen (eng::Screen) is this rectangle, so the canvas stays 1080 units wide and a
// point maps to the same viewport fraction whether it is drawn or clicked.
#include <glm/glm.hpp>

namespace eng::window {

struct Letterbox {
  static constexpr int kAspectWidth = 18;  // 9 : 19.5 in whole numbers
  static constexpr int kAspectHeight = 39;

  int x = 0;  // left edge, window pixels
  int y = 0;  // top edge, window pixels
  int width = 1;
  int height = 1;

  // The rectangle for a drawable area of this many pixels (sizes below 1 read as 1); it is at
  // least one pixel each way.
  static Letterbox Fit(int windowWidth, int windowHeight);

  // A window pixel to a viewport fraction (0..1 from the picture's top-left, y down); a point in
  // the bands lands outside 0..1. And back.
  glm::vec2 ToViewport(glm::vec2 windowPixel) const;
  glm::vec2 FromViewport(glm::vec2 viewport) const;
  bool Contains(glm::vec2 windowPixel) const;  // inside the picture, right and bottom edges excluded

  bool operator==(const Letterbox&) const = default;
};

}  // namespace eng::window
