/*
 * Feeds synthetic presses, moves and releases to the UI and checks which widget the pointer
 * reaches and which listeners run. Input is queued through the driver in viewport fractions and is
 * handled as frames run, so a test feeds events, steps frames and then reads its counters. Direct
 * hit queries use canvas units instead, with y upwards. Tests that need a clean world per case
 * call Engine::Reset and then Build, which replaces the fixture's pointers.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "UiFixture.h"
#include "platform/base/Log.h"
#include "platform/device/Input.h"
#include "platform/device/Screen.h"
#include "platform/engine/Driver.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerDownTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Ui.h"

using namespace eng;
using namespace eng::ui;

namespace {

using ui_fixture::ScreenCanvas;
using ui_fixture::Widget;

// A full-screen image over everything before it in its parent.
GameObject* Blocker(GameObject* parent) {
  RectTransform* rt = Widget("Blocker", parent);
  rt->Stretch();
  rt->gameObject()->AddComponent<Image>()->color = {0, 0, 0, 0};  // clear, and still blocking
  return rt->gameObject();
}

// A screen canvas with a 400 x 200 button at its centre, counting clicks.
class UiHit : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Build();
  }
  // Kept apart from SetUp because tests that reset the engine between cases must rebuild the
  // scene; pointers taken before a reset must not be used after it.
  void Build() {
    clicks = 0;
    canvas = ScreenCanvas("Canvas");
    play = Widget("Play", canvas, {400, 200});
    play->gameObject()->AddComponent<Image>();
    button = play->gameObject()->AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
  }
  // Runs two frames because the queued pair is spread over them: the down lands in the first and
  // the up, with its click, in the second.
  static void Tap(glm::vec2 viewport) {
    driver::FeedPress(viewport);
    driver::FeedRelease();
    Frames(2);
  }
  GameObject* canvas = nullptr;
  RectTransform* play = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

}  // namespace

// Follows a tap frame by frame: the hit is the topmost widget, the icon, while the click belongs
// to the control found above it.
TEST_F(UiHit, ATapClicksOnTheReleaseOverTheSameButton) {
  GameObject* icon = Widget("Icon", play->gameObject(), {50, 50})->gameObject();
  icon->AddComponent<Image>();
  EXPECT_EQ(HitTest({540, 1170}), icon);  // children are drawn over their parents
  EXPECT_EQ(ControlOf(icon), play->gameObject());
  // The button spans x 340 to 740 and y 1070 to 1270, so 339 is one unit outside.
  EXPECT_EQ(HitTest({339, 1170}), nullptr);
  EXPECT_EQ(HitTest({340, 1070}), play->gameObject());  // edges: left and bottom in, right and top out
  EXPECT_EQ(HitTest({740, 1170}), nullptr);

  driver::FeedPress(CentreOf(play));
  driver::FeedRelease();
  Frames(1);
  EXPECT_EQ(clicks, 0);
  // The pressed widget is the raw hit, not the control that will get the click.
  EXPECT_EQ(PressedWidget(), icon);
  Frames(1);
  EXPECT_EQ(clicks, 1);
  Frames(1);
  EXPECT_EQ(PressedWidget(), nullptr);
  EXPECT_EQ(clicks, 1);
}

// Each case taps the button's centre and expects one click or none. In front means drawn later: a
// higher canvas sorting order wins, then the later canvas, then the later sibling within one
// canvas.
TEST_F(UiHit, WhatIsInFrontDecidesWhetherATapReachesTheButton) {
  struct Case {
    const char* what;
    std::function<void(GameObject* canvas)> build;
    bool clicked;
    bool beforeTheButton = false;  // built before the button's canvas (which gets nullptr)
  };
  const Case cases[] = {
      {"nothing in front", [](GameObject*) {}, true},
      {"a clear full-screen image in front", [](GameObject* c) { Blocker(c); }, false},
      {"the image under a group not blocking raycasts",
       [](GameObject* c) {
         RectTransform* g = Widget("Overlay", c);
         g->Stretch();
         g->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         Blocker(g->gameObject());
       },
       true},
      {"the image not a raycast target",
       [](GameObject* c) { Blocker(c)->GetComponent<Image>()->raycastTarget = false; }, true},
      {"the image inactive", [](GameObject* c) { Blocker(c)->SetActive(false); }, true},
      {"the image's component disabled",
       [](GameObject* c) { Blocker(c)->GetComponent<Image>()->SetEnabled(false); }, true},
      {"the image drawn behind (an earlier sibling)", [](GameObject* c) { Blocker(c)->SetAsFirstSibling(); },
       true},
      {"a text in front",
       [](GameObject* c) {
         // A text lets the tap through unless its raycast flag is set, unlike an image, which
         // blocks by default; the next case sets the flag.
         RectTransform* t = Widget("Label", c);
         t->Stretch();
         t->gameObject()->AddComponent<Text>()->text = "Tap to start";
       },
       true},
      {"a raycast-target text in front",
       [](GameObject* c) {
         RectTransform* t = Widget("Label", c);
         t->Stretch();
         t->gameObject()->AddComponent<Text>()->raycastTarget = true;
       },
       false},
      {"an image on a canvas sorted above, made first",
       [](GameObject*) { Blocker(ScreenCanvas("Popup", 1)); }, false, true},
      {"an image on a canvas sorted below, made later",
       [](GameObject*) { Blocker(ScreenCanvas("Backdrop", -1)); }, true},
      {"an image on a later canvas of the same order", [](GameObject*) { Blocker(ScreenCanvas("Later")); },
       false},
      {"an image on a disabled canvas",
       [](GameObject*) {
         // Order 1 would put this canvas in front, so the click gets through only because the
         // canvas is disabled.
         GameObject* c = ScreenCanvas("Off", 1);
         Blocker(c);
         c->GetComponent<Canvas>()->SetEnabled(false);
       },
       true},
      {"an image kept across loads",
       [](GameObject*) {
         GameObject* c = ScreenCanvas("Loading");
         Blocker(c);
         DontDestroyOnLoad(c);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::Reset();
    // Creation order breaks ties between canvases of equal order, so a case must be able to build
    // on either side of Build. Passing `canvas` here would hand over the pointer from before the
    // reset.
    if (c.beforeTheButton) c.build(nullptr);
    Build();
    if (!c.beforeTheButton) c.build(canvas);
    Tap(CentreOf(play));
    EXPECT_EQ(clicks, c.clicked ? 1 : 0);
  }
}

// Turning interaction off does not make a control transparent to the pointer: the press ends at
// the play button and is not passed on to what lies behind.
TEST_F(UiHit, AControlThatIsNotInteractableSwallowsThePress) {
  // A full-screen back button behind the play button: a swallowed press must not reach it.
  int backClicks = 0;
  RectTransform* back = Widget("Back", canvas);
  back->Stretch();
  back->gameObject()->AddComponent<Image>();
  back->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++backClicks; });
  // Created after the play button, the back button would be drawn over it and take the taps;
  // moving it first puts it behind.
  back->gameObject()->SetAsFirstSibling();

  struct Case {
    const char* what;
    std::function<void()> make;
  };
  // The stretched holder fills the canvas, so play keeps its place while gaining a group one level
  // up. The holder has no image, which lets the last tap pass it and reach the back button.
  RectTransform* holder = Widget("Holder", canvas);
  holder->Stretch();
  auto* group = holder->gameObject()->AddComponent<CanvasGroup>();
  play->gameObject()->SetParent(holder->gameObject(), false);
  const Case cases[] = {
      {"own flag off", [&] { button->interactable = false; }},
      {"a group above not interactable", [&] { group->interactable = false; }},
      {"a group two levels up not interactable",
       [&] { canvas->AddComponent<CanvasGroup>()->interactable = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    EXPECT_FALSE(IsInteractable(play->gameObject()));
    EXPECT_FALSE(button->Click());
    Tap(CentreOf(play));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(backClicks, 0);
    // Undoes whichever change the case made, so the next case tests one cause alone and the
    // closing taps meet working buttons.
    button->interactable = true;
    group->interactable = true;
    if (auto* top = canvas->GetComponent<CanvasGroup>()) Destroy(top);
  }
  Tap(CentreOf(play));
  EXPECT_EQ(clicks, 1);
  // Viewport y runs down from the top: 0.05 of 2340 is 117 units below the top edge, far above
  // play's upper edge at 1270.
  Tap({0.5f, 0.05f});  // away from play: the back button
  EXPECT_EQ(backClicks, 1);
}

// A click needs the press and the release on the same control, which must also stay active in
// between.
TEST_F(UiHit, AReleaseAwayFromThePressedButtonDoesNotClick) {
  const glm::vec2 away{0.5f, 0.1f};
  driver::FeedPress(CentreOf(play));
  driver::FeedMove(away);
  driver::FeedRelease();
  Frames(3);
  driver::FeedPress(away);
  driver::FeedMove(CentreOf(play));
  driver::FeedRelease();
  Frames(3);
  EXPECT_EQ(clicks, 0);
  // Deactivated while held.
  driver::FeedPress(CentreOf(play));
  // This frame lets the press land on the active button before it is switched off.
  Frames(1);
  play->gameObject()->SetActive(false);
  driver::FeedRelease();
  Frames(1);
  play->gameObject()->SetActive(true);
  Frames(1);
  EXPECT_EQ(clicks, 0);
  // A move fed after the release does not move the release off the button.
  driver::FeedPress(CentreOf(play));
  driver::FeedRelease();
  driver::FeedMove(away);
  Frames(3);
  EXPECT_EQ(clicks, 1);
  // Moving off and back before the release still clicks.
  driver::FeedPress(CentreOf(play));
  driver::FeedMove(away);
  Frames(1);
  driver::FeedMove(CentreOf(play));
  driver::FeedRelease();
  Frames(2);
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiHit, PointerDownTriggersFireOnTheDownEdge) {
  RectTransform* card = Widget("Card", canvas, {200, 300});
  // 600 units below the canvas centre the card spans y 420 to 720, clear of the play button, which
  // starts at 1070.
  card->anchoredPosition = {0, -600};
  card->gameObject()->AddComponent<Image>();
  auto* trigger = card->gameObject()->AddComponent<PointerDownTrigger>();
  int downs = 0;
  trigger->onPointerDown.AddListener([&] { ++downs; });
  driver::FeedPress(CentreOf(card));
  Frames(1);
  EXPECT_EQ(downs, 1);
  // Holding for three more frames and then releasing must add no call.
  Frames(3);
  driver::FeedRelease();
  Frames(2);
  EXPECT_EQ(downs, 1);
  // Under a non-interactable group the press is swallowed: no trigger.
  card->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
  Tap(CentreOf(card));
  EXPECT_EQ(downs, 1);
}

TEST_F(UiHit, AThrowingListenerIsLoggedAndSkippedAndTheOthersAreCalled) {
  // A listener before and one after the one that throws.
  auto around = [](auto& event, std::string& calls) {
    event.AddListener([&calls](auto...) { calls += 'a'; });
    event.AddListener([](auto...) { throw std::runtime_error("boom"); });
    event.AddListener([&calls](auto...) { calls += 'b'; });
  };
  struct Case {
    // Serves both as the trace label and as the start of the expected log line, so its wording
    // must match the logged text exactly.
    const char* where;
    std::function<void(GameObject& widget, std::string& calls)> listen;
  };
  const Case cases[] = {
      {"A listener of Button on \"PlayButton\"",
       [&](GameObject& w, std::string& calls) { around(w.AddComponent<Button>()->onClick, calls); }},
      {"A listener of Toggle on \"PlayButton\"",
       [&](GameObject& w, std::string& calls) { around(w.AddComponent<Toggle>()->onValueChanged, calls); }},
      {"A listener of Slider on \"PlayButton\"",  // the press moves it to the middle
       [&](GameObject& w, std::string& calls) { around(w.AddComponent<Slider>()->onValueChanged, calls); }},
      {"A listener of PointerDownTrigger on \"PlayButton\"",
       [&](GameObject& w, std::string& calls) {
         around(w.AddComponent<PointerDownTrigger>()->onPointerDown, calls);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Engine::Reset();
    Build();
    RectTransform* widget = Widget("PlayButton", canvas, {400, 200});
    widget->anchoredPosition = {0, -600};
    widget->gameObject()->AddComponent<Image>();
    std::string calls;
    c.listen(*widget->gameObject(), calls);
    log::Capture log;
    Tap(CentreOf(widget));
    EXPECT_EQ(calls, "ab");
    // Asserted, not just expected, because the next line reads the last entry and needs one to
    // exist.
    ASSERT_EQ(log.Count(log::Level::Error), 1);
    EXPECT_EQ(log.Entries().back().text, std::string(c.where) + " failed: boom");
    Tap(CentreOf(play));  // and the pointer goes on working
    EXPECT_EQ(clicks, 1);
  }
}

TEST_F(UiHit, TogglesFlipOnATapAndSlidersFollowTheDrag) {
  auto* toggle = Widget("Sound", canvas, {100, 100})->gameObject();
  toggle->GetComponent<RectTransform>()->anchoredPosition = {0, 500};
  toggle->AddComponent<Image>();
  Toggle* t = toggle->AddComponent<Toggle>();
  std::vector<bool> heard;
  t->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
  Tap(CentreOf(toggle->GetComponent<RectTransform>()));
  Tap(CentreOf(toggle->GetComponent<RectTransform>()));
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));

  // The play button becomes a 400-unit slider track: x 340..740.
  Destroy(button);
  Frames(1);
  Slider* s = play->gameObject()->AddComponent<Slider>();
  s->SetMaxValue(10);
  s->SetWholeNumbers(true);
  std::vector<float> values;
  s->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  const float y = CentreOf(play).y;
  driver::FeedPress(450.0f / 1080.0f, y);  // 110 of 400 along: 2.75 rounds to 3
  Frames(1);
  driver::FeedMove(650.0f / 1080.0f, y);  // 7.75 rounds to 8
  Frames(1);
  // At x 1080 the pointer is 740 units along a 400-unit track, and the value is held at the
  // maximum of 10. The move is queued together with the release and still counts.
  driver::FeedMove(1.0f, y);  // past the end
  driver::FeedRelease();
  Frames(2);
  EXPECT_EQ(values, (std::vector<float>{3, 8, 10}));
  EXPECT_EQ(s->value(), 10);
}
