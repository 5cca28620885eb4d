/*
 * Fits a portrait rectangle of a fixed shape into the window and converts points between window
 * pixels and fractions of that rectangle.
 */
#include "platform/window/Letterbox.h"

#include <algorithm>
#include <cstdint>

namespace eng::window {

Letterbox Letterbox::Fit(int windowWidth, int windowHeight) {
  // 64 bits keep the products below from overflowing, and the minimum of 1 leads to a non-zero
  // width and height for ToViewport to divide by.
  const std::int64_t w = std::max(windowWidth, 1);
  const std::int64_t h = std::max(windowHeight, 1);
  Letterbox box;
  // Full height when the window is wider than the phone's shape, full width otherwise; the
  // other side is rounded to the nearest pixel.
  if (w * kAspectHeight >= h * kAspectWidth) {
    box.height = static_cast<int>(h);
    // Adding half the divisor rounds to the nearest pixel: h = 1000 gives 36039 / 78 = 462, where
    // the exact width is 461.54.
    box.width = static_cast<int>(std::max<std::int64_t>(
        (h * kAspectWidth * 2 + kAspectHeight) / (std::int64_t{2} * kAspectHeight), 1));
  } else {
    box.width = static_cast<int>(w);
    box.height = static_cast<int>(
        std::max<std::int64_t>((w * kAspectHeight * 2 + kAspectWidth) / (std::int64_t{2} * kAspectWidth), 1));
  }
  // The division rounds down, so an odd pixel left over goes to the right or bottom band.
  box.x = static_cast<int>((w - box.width) / 2);
  box.y = static_cast<int>((h - box.height) / 2);
  return box;
}

glm::vec2 Letterbox::ToViewport(glm::vec2 windowPixel) const {
  return {(windowPixel.x - static_cast<float>(x)) / static_cast<float>(width),
          (windowPixel.y - static_cast<float>(y)) / static_cast<float>(height)};
}

glm::vec2 Letterbox::FromViewport(glm::vec2 viewport) const {
  return {static_cast<float>(x) + viewport.x * static_cast<float>(width),
          static_cast<float>(y) + viewport.y * static_cast<float>(height)};
}

bool Letterbox::Contains(glm::vec2 windowPixel) const {
  const glm::vec2 v = ToViewport(windowPixel);
  return v.x >= 0.0f && v.x < 1.0f && v.y >= 0.0f && v.y < 1.0f;
}

}  // namespace eng::window
