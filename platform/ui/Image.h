#pragma once
// A sprite drawn in the widget's rectangle, tinted by its colour, optionally filled part way
// (horizontal, vertical or radial over 360 degrees, by fillAmount 0..1). The mask mode is read by
// the renderer only; the hit test ignores it.
#include <algorithm>
#include <string>

#include "platform/ui/Graphic.h"

namespace eng::ui {

class Image : public Graphic {
 public:
  enum class FillMethod { None, Horizontal, Vertical, Radial360 };
  enum class MaskMode { Normal, Hole, Inverted };

  std::string sprite;  // a sprite name; empty draws a plain rectangle of the colour
  FillMethod fillMethod = FillMethod::None;
  MaskMode maskMode = MaskMode::Normal;

  float fillAmount() const { return fillAmount_; }  // 0..1 of the image drawn
  // Clamped to 0..1.
  void SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace eng::ui
