/*
 * Keeps the window size in pixels and derives from it a canvas of fixed width whose height follows
 * the window's aspect. Viewport coordinates have y upwards while pixels and canvas units have it
 * downwards, so the conversions flip y.
 */
#include "platform/Screen.h"

#include <algorithm>

#include "platform/Reset.h"

namespace eng {
namespace {

struct Size {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
};

Size& S() {
  static Size s;
  return s;
}

ResetHook g_reset{[] { S() = Size{}; }};

}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }

void Screen::SetSize(int widthPixels, int heightPixels) {
  // At least 1 each way, because canvasSize divides by the width and CanvasToViewport by a height
  // derived from this one.
  S().width = std::max(1, widthPixels);
  S().height = std::max(1, heightPixels);
}

glm::vec2 Screen::canvasSize() {
  return {kCanvasWidth, kCanvasWidth * static_cast<float>(S().height) / static_cast<float>(S().width)};
}

float Screen::scaleFactor() { return static_cast<float>(S().width) / kCanvasWidth; }

glm::vec2 Screen::ViewportToPixels(glm::vec2 viewport) {
  return {viewport.x * static_cast<float>(S().width), (1.0f - viewport.y) * static_cast<float>(S().height)};
}

glm::vec2 Screen::ViewportToCanvas(glm::vec2 viewport) {
  const glm::vec2 size = canvasSize();
  return {viewport.x * size.x, (1.0f - viewport.y) * size.y};
}

glm::vec2 Screen::CanvasToViewport(glm::vec2 canvas) {
  const glm::vec2 size = canvasSize();
  return {canvas.x / size.x, 1.0f - canvas.y / size.y};
}

}  // namespace eng
