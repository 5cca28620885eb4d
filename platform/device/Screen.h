#pragma once
// The screen the game is shown on, in pixels, and the canvas its screen-space widgets are laid
// out in. The canvas is always 1080 units wide; its height follows the screen's aspect, so a
// 1080 x 2340 screen (the headless default) has a 1080 x 2340 canvas and 1 pixel per unit.
#include <glm/glm.hpp>

namespace eng {

class Screen {
 public:
  static constexpr float kCanvasWidth = 1080.0f;
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 2340;

  static int width();   // pixels; 1080 until the front end sets it
  static int height();  // pixels; 2340 until the front end sets it
  // Set by the front end (a window at start and on resize); sizes below 1 read as 1.
  static void SetSize(int widthPixels, int heightPixels);

  static glm::vec2 canvasSize();  // (1080, 1080 * height / width)
  static float scaleFactor();     // pixels per canvas unit

  // Viewport fractions (0..1 from the top-left, y down) to screen pixels and canvas units (both
  // y up from the bottom-left), and back.
  static glm::vec2 ViewportToPixels(glm::vec2 viewport);
  static glm::vec2 ViewportToCanvas(glm::vec2 viewport);
  static glm::vec2 CanvasToViewport(glm::vec2 canvas);

  // The resolution the game asks to be drawn at; the front end scales it up to the screen. The
  // screen's own size until SetResolution (sizes below 1 read as 1); width() and height() keep
  // the screen's size, so the canvas and the touch coordinates do not change with it.
  static void SetResolution(int widthPixels, int heightPixels, bool fullScreen = true);
  static int renderWidth();   // pixels
  static int renderHeight();  // pixels
  static bool fullScreen();   // true until SetResolution says otherwise
};

}  // namespace eng
