/*
 * Steps a loading bar through 90 s of real time and checks its counter, label and fill at four
 * moments, then hides and shows its canvas group to see the count start over.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/engine/Engine.h"
#include "platform/scene/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/FakeSliderProgress.h"

namespace {

TEST(LoadingBarTest, EasesTowardsTheEndWhileShownAndStartsAgainWhenHidden) {
  eng::log::SetConsoleEnabled(false);
  eng::Engine::Reset();
  eng::GameObject* overlay = eng::CreateGameObject("Loading");
  auto* group = overlay->AddComponent<eng::ui::CanvasGroup>();
  group->alpha = 1.0f;
  auto* bar = overlay->AddComponent<FakeSliderProgress>();
  auto* fill = eng::CreateGameObject("Fill", overlay)->AddComponent<eng::ui::Image>();
  auto* text = eng::CreateGameObject("Text", overlay)->AddComponent<eng::ui::Text>();
  bar->Fill = fill;
  bar->Text = text;
  bar->parentCanvas = group;
  eng::Time::SetTimeScale(0.0f);  // real time: a paused restart's overlay still fills

  struct Case {
    int seconds;
    const char* text;
  };
  int shown = 0;
  for (const Case c :
       {Case{1, "加载中  75%"}, Case{10, "加载中  95%"}, Case{40, "加载中  99%"}, Case{90, "加载中  99%"}}) {
    SCOPED_TRACE(c.seconds);
    // The seconds are totals since the start: shown carries over between cases, so the 10 s case
    // adds 540 frames to the 60 already run.
    for (; shown < c.seconds * 60; ++shown) eng::Engine::Frame();
    EXPECT_EQ(bar->_progress, static_cast<float>(c.seconds));
    EXPECT_EQ(text->text, c.text);
    EXPECT_FLOAT_EQ(fill->fillAmount(), FakeSliderProgress::FillAt(static_cast<float>(c.seconds)));
  }
  // However long the wait, the bar stays short of full, which is why the label holds at 99% from
  // 40 s to 90 s.
  EXPECT_LT(fill->fillAmount(), 1.0f);

  group->alpha = 0.0f;
  eng::Engine::Frame();
  EXPECT_EQ(bar->_progress, 0.0f);
  group->alpha = 0.5f;  // fading in again: counts from 0
  for (int i = 0; i < 30; ++i) eng::Engine::Frame();
  EXPECT_EQ(bar->_progress, 0.5f);
  // The product is 0.1875 and the label reads 18, so the percentage is cut down, not rounded.
  EXPECT_EQ(text->text, "加载中  18%");  // 0.25 x 0.75
  eng::Engine::Reset();
}

}  // namespace
