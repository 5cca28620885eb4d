#pragma once
// The loading overlay's progress bar. It knows nothing of what loads: it eases towards the end
// by the time the overlay has been shown (real time, so it moves during a pause too) and never
// reaches 100 %; it starts again from 0 each time the overlay is shown.
#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class FakeSliderProgress : public eng::Component {
 public:
  eng::Handle<eng::ui::Image> Fill;                // content: the bar's fill
  eng::Handle<eng::ui::Text> Text;                 // content: "加载中  " and the percent
  eng::Handle<eng::ui::CanvasGroup> parentCanvas;  // content: the overlay's fade group
  float _progress = 0.0f;                          // seconds shown so far

  // The fill after `seconds` shown: 0.75 t² up to 1 s, then on to 0.95 at 10 s and towards 0.99
  // over the next 30 s, held there.
  static float FillAt(float seconds);

  void Update() override;

 private:
  // Real time shown, in the clock's own units (1/60,000 s), so the bar reads exact seconds
  // however many frames added up to them.
  std::int64_t shownUnits_ = 0;
  int shownPercent_ = -1;  // the percent the text shows; -1 before the first write
};
