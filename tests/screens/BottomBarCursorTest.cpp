// The bottom bar's cursor: a square-root slide to the tapped tab on real time, restarted by a tab
// tapped mid-slide, and taps it cannot follow.
#include <gtest/gtest.h>

#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "screens/BottomBarCursor.h"

namespace {

namespace ui = eng::ui;

class BottomBarCursorTest : public ::testing::Test {
 protected:
  static constexpr float kHomeX = 200.0f;
  static constexpr float kDeckX = 800.0f;
  BottomBarCursor* cursor = nullptr;
  ui::RectTransform* rect = nullptr;

  void SetUp() override {
    eng::log::SetConsoleEnabled(false);
    eng::Engine::Reset();
    eng::GameObject* canvas = eng::CreateGameObject("Bar");
    canvas->AddComponent<ui::Canvas>();
    canvas->AddComponent<ui::RectTransform>()->Stretch();
    ui::RectTransform* home = Marker("Home", canvas, kHomeX);
    ui::RectTransform* deck = Marker("Deck", canvas, kDeckX);
    rect = Marker("Cursor", canvas, kHomeX);
    rect->anchoredPosition.y = 20.0f;
    cursor = rect->gameObject()->AddComponent<BottomBarCursor>();
    cursor->positions = {home, deck};
    eng::Engine::Frame();
  }
  void TearDown() override { eng::Engine::Reset(); }

  static ui::RectTransform* Marker(const char* name, eng::GameObject* parent, float x) {
    auto* r = eng::CreateGameObject(name, parent)->AddComponent<ui::RectTransform>();
    r->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    r->anchoredPosition = {x, 100.0f};
    return r;
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) eng::Engine::Frame();
  }
  float X() const { return rect->position().x; }
};

TEST_F(BottomBarCursorTest, ReachesTheTabAfterAThirdOfASecondAndEndsAfterTwoThirdsEvenWhilePaused) {
  eng::Time::SetTimeScale(0.0f);  // the bars' motion runs on real time
  const float y = rect->position().y;
  cursor->OnButtonClicked(1);
  Frames(5);  // 1/12 s: elapsed 0.25, half way along the square root
  EXPECT_NEAR(X(), kHomeX + (kDeckX - kHomeX) * 0.5f, 1.0f);
  Frames(14);
  EXPECT_LT(X(), kDeckX - 1.0f);
  Frames(1);  // 1/3 s
  EXPECT_NEAR(X(), kDeckX, 0.01f);
  EXPECT_FLOAT_EQ(rect->position().y, y);
  Frames(19);
  EXPECT_TRUE(cursor->sliding());
  // 2/3 s, give or take the float sum of the frame times, and the end of the frame after it,
  // where the slide sees it is done.
  Frames(3);
  EXPECT_FALSE(cursor->sliding());
  EXPECT_NEAR(X(), kDeckX, 0.01f);
}

TEST_F(BottomBarCursorTest, ATabTappedMidSlideRestartsFromWhereTheCursorIs) {
  cursor->OnButtonClicked(1);
  Frames(5);
  const float mid = X();
  cursor->OnButtonClicked(0);
  Frames(5);
  EXPECT_NEAR(X(), mid + (kHomeX - mid) * 0.5f, 1.0f);
  Frames(15);
  EXPECT_NEAR(X(), kHomeX, 0.01f);
}

TEST_F(BottomBarCursorTest, TapsItCannotFollowLeaveTheCursorWhereItIs) {
  struct Case {
    int index;
    bool withPositions;
  };
  for (const Case c : {Case{-1, true}, Case{2, true}, Case{0, false}}) {
    if (!c.withPositions) cursor->positions.clear();
    cursor->OnButtonClicked(c.index);
    Frames(25);
    EXPECT_FALSE(cursor->sliding()) << c.index;
    EXPECT_FLOAT_EQ(X(), kHomeX) << c.index;
  }
}

}  // namespace
