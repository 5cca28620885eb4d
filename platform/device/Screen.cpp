/*
 * Holds the screen size and the requested render resolution as two separate states, each with its
 * own reset hook, and converts points between viewport, pixels and canvas. The conversions use the
 * screen size alone.
 */
#include "platform/device/Screen.h"

#include <algorithm>

#include "platform/base/Reset.h"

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
  // At least 1 on both sides, so canvasSize never divides by zero and CanvasToViewport never
  // divides by a zero height.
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

// Flips y: on a 1080 x 2340 screen, viewport (0.5, 0.25) becomes canvas (540, 0.75 * 2340 = 1755),
// and CanvasToViewport turns that back.
glm::vec2 Screen::ViewportToCanvas(glm::vec2 viewport) {
  const glm::vec2 size = canvasSize();
  return {viewport.x * size.x, (1.0f - viewport.y) * size.y};
}

glm::vec2 Screen::CanvasToViewport(glm::vec2 canvas) {
  const glm::vec2 size = canvasSize();
  return {canvas.x / size.x, 1.0f - canvas.y / size.y};
}

// ---- render resolution ----

namespace {

struct RenderResolution {
  int width = 0;  // 0: the screen's
  int height = 0;
  bool fullScreen = true;
};

RenderResolution& R() {
  static RenderResolution r;
  return r;
}

ResetHook g_resetResolution{[] { R() = RenderResolution{}; }};

}  // namespace

void Screen::SetResolution(int widthPixels, int heightPixels, bool fullScreen) {
  R() = {std::max(1, widthPixels), std::max(1, heightPixels), fullScreen};
}

// While the stored width is 0 this follows every screen resize; after SetResolution, which stores
// at least 1, it stays fixed.
int Screen::renderWidth() { return R().width > 0 ? R().width : width(); }
int Screen::renderHeight() { return R().height > 0 ? R().height : height(); }
bool Screen::fullScreen() { return R().fullScreen; }

}  // namespace eng
