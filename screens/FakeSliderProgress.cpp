/*
 * Turns the time the overlay has been visible into a bar fill and a percent text. Each Update adds
 * the frame's real time to an integer total, or clears it while the group is absent or fully
 * transparent, and FillAt maps the seconds to a fill.
 */
#include "screens/FakeSliderProgress.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Time.h"
#include "screens/ScreenText.h"

namespace {
constexpr const char* kLabel = "加载中  ";
}

float FakeSliderProgress::FillAt(float seconds) {
  const float t = seconds;
  if (t <= 1.0f) return std::min(t * t, 1.0f) * 0.75f;
  // The pieces meet at 0.75 and 0.95, so the bar never jumps; 5.5 s gives 0.75 + 0.2 * 0.5 = 0.85.
  if (t <= 10.0f) return 0.75f + (0.95f - 0.75f) * ((t - 1.0f) / 9.0f);
  return 0.95f + (0.99f - 0.95f) * std::min((t - 10.0f) / 30.0f, 1.0f);
}

void FakeSliderProgress::Update() {
  const eng::ui::CanvasGroup* group = parentCanvas.Get();
  if (!group || group->alpha <= 0.0f) {
    shownUnits_ = 0;
    _progress = 0.0f;
    return;
  }
  shownUnits_ +=
      std::llround(static_cast<double>(eng::Time::unscaledDeltaTime()) * eng::Time::kRealUnitsPerSecond);
  _progress = static_cast<float>(static_cast<double>(shownUnits_) / eng::Time::kRealUnitsPerSecond);
  const float fill = FillAt(_progress);
  if (eng::ui::Image* image = Fill.Get()) image->SetFillAmount(fill);
  const int percent = static_cast<int>(fill * 100.0f);
  eng::ui::Text* text = Text.Get();
  // The text changes only when the percent does; its buffer is reused, so a frame allocates nothing.
  if (!text || percent == shownPercent_) return;
  shownPercent_ = percent;
  screens::SetNumber(text, kLabel, percent);
  text->text.push_back('%');
}
