#pragma once
// A value between min and max. The value is always kept inside [min, max] (with whole numbers,
// rounded first, then kept inside); onValueChanged hears every change except the
// *WithoutNotify ones, including a change forced by new limits. A press on an interactable
// slider moves the value to the pointer, and it follows the pointer until the release; the track
// is the slider's own rectangle, along its direction.
#include <glm/glm.hpp>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace eng::ui {

class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  UiEvent<float> onValueChanged;
  Direction direction = Direction::LeftToRight;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  float value() const { return value_; }  // always inside the limits
  float normalizedValue() const;          // 0 at min, 1 at max; 0 when min == max

  // New limits or rounding keep the value inside (notifying a forced change); min above max
  // reads as the limits swapped.
  void SetMinValue(float min);
  void SetMaxValue(float max);
  void SetWholeNumbers(bool whole);
  void SetValue(float value) { Set(value, true); }                // kept inside, then notified if changed
  void SetValueWithoutNotify(float value) { Set(value, false); }  // kept inside, nobody notified
  void SetNormalizedValue(float normalized);                      // 0..1 (clamped) of the way from min to max

  // Moves the value to the point of the track under a canvas point (clamped to the ends).
  void SetValueFromPoint(glm::vec2 canvasPoint);

 private:
  void Set(float value, bool notify);

  float min_ = 0.0f;
  float max_ = 1.0f;
  float value_ = 0.0f;
  bool wholeNumbers_ = false;
};

}  // namespace eng::ui
