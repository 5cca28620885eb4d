#pragma once
// A decoration of one battle theme (3 or 4): kept across scene loads while the battle's theme is
// its own, at most one of each number, gone as soon as the theme differs.
#include "platform/scene/Component.h"

class ThemeDecoration : public eng::Component {
 public:
  int Number = 3;  // content: the theme this decoration belongs to

  // The live decoration of that theme number, or nullptr.
  static ThemeDecoration* Find(int number);

  void Awake() override;
  // Destroys this decoration when the loaded battle's theme is not its number.
  void Recheck();
};
