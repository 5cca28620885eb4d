/*
 * Funnels each change of value, limits or rounding through Set, which rounds, clamps, stores and
 * then notifies. Pointer positions arrive as a fraction of the track and take the same path.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Ui.h"

namespace eng::ui {

float Slider::normalizedValue() const { return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_); }

void Slider::SetMinValue(float min) {
  min_ = min;
  Set(value_, true);
}

void Slider::SetMaxValue(float max) {
  max_ = max;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
}

void Slider::SetNormalizedValue(float normalized) {
  // Also works with swapped limits: min 10, max 0 and 0.25 give 7.5.
  Set(min_ + (max_ - min_) * std::clamp(normalized, 0.0f, 1.0f), true);
}

void Slider::Set(float value, bool notify) {
  if (wholeNumbers_) value = std::round(value);
  // std::clamp needs its bounds in order, so swapped limits are sorted here. Clamping comes after
  // rounding: with limits 0 to 2.5, 2.6 rounds to 3 and ends at 2.5.
  value = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
  // An unchanged value stops here, so a pointer held still does not notify on each frame.
  if (value == value_) return;
  value_ = value;
  if (notify) onValueChanged.Invoke(*this, value_);
}

void Slider::SetValueFromPoint(glm::vec2 canvasPoint) {
  const Rect track = WorldRectOf(gameObject());
  const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  const float length = horizontal ? track.width : track.height;
  if (length <= 0.0f) return;
  float t = horizontal ? (canvasPoint.x - track.x) / length : (canvasPoint.y - track.y) / length;
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.0f - t;
  SetNormalizedValue(t);
}

}  // namespace eng::ui
