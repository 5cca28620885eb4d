#pragma once
// A label: UTF-8 text kept as the bytes given (CJK included), drawn in the widget's rectangle.
// Unlike images, texts are not touch targets unless raycastTarget is set.
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/UiTypes.h"

namespace eng::ui {

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  int fontSize = 14;
  Alignment alignment = Alignment::UpperLeft;
};

}  // namespace eng::ui
