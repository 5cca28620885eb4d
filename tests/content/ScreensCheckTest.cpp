// The screen templates' rules on a small creator that breaks each of them once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensCheck.h"
#include "core/BaseScreen.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "screens/BottomBarCursor.h"
#include "screens/BottomBarScreen.h"
#include "screens/GamePlayScreen.h"
#include "screens/TopBarScreen.h"
#include "screens/UICreator.h"
#include "screens/WinScreen.h"

namespace {

using enum ::ScreenType;

// `type` is what the list entry claims and `carried` what the built screen says, so a test can
// make the two disagree. `carried` is captured by value because the builder runs only when the
// template is instantiated, long after this function has returned.
ScreenTemplate Bare(::ScreenType type, const char* name, ::ScreenType carried) {
  return {type, {name, [carried](eng::GameObject& root) {
                   root.AddComponent<BaseScreen>()->ScreenType = carried;
                 }}};
}

// A template of a screen of class T, named `name`, whose screen carries `carried`.
template <class T>
ScreenTemplate Of(::ScreenType type, const char* name, ::ScreenType carried) {
  return {type, {name, [carried](eng::GameObject& root) { root.AddComponent<T>()->ScreenType = carried; }}};
}

// Sets no ScreenType, so the sound lists pass only if a fresh TopBarScreen already carries TopBar.
// The bottom bar below relies on the same.
ScreenTemplate TopBarOf(const char* name) {
  return {::ScreenType::TopBar, {name, [](eng::GameObject& root) { root.AddComponent<TopBarScreen>(); }}};
}

// A bottom bar with two tabs and a cursor of `positions` positions (the tabs, in order).
ScreenTemplate BottomBarOf(int positions) {
  return {::ScreenType::BottomBar,
          {"BottomBarScreen", [positions](eng::GameObject& root) {
             auto* bar = root.AddComponent<BottomBarScreen>();
             // Both buttons have to be set, because the checker counts set buttons as tabs. The
             // names of these child objects are not checked.
             bar->_homeButton =
                 eng::CreateGameObject("HomeButton", &root)->AddComponent<eng::ui::RectTransform>();
             bar->_shopButton =
                 eng::CreateGameObject("DeckButton", &root)->AddComponent<eng::ui::RectTransform>();
             auto* cursor = eng::CreateGameObject("Cursor", &root)->AddComponent<BottomBarCursor>();
             // Position 0 is the home button and later ones are the shop button. With 2 the cursor
             // matches the tabs; with 1 it holds only the home button and falls one short.
             for (int i = 0; i < positions; ++i)
               cursor->positions.emplace_back(i == 0 ? bar->_homeButton : bar->_shopButton);
           }}};
}

class ScreensCheckTest : public ::testing::Test {
 protected:
  // Belongs to the world, so it is good only until TearDown resets the engine.
  UICreator* creator = nullptr;

  void SetUp() override {
    eng::log::SetConsoleEnabled(false);
    eng::Engine::Reset();
    creator = eng::CreateGameObject("UICreator")->AddComponent<UICreator>();
    // Both tests lean on what is here and what is not: HomeScreen has no template in either of
    // them, and BoosterSelectScreen is absent so that a template for it breaks the order rule.
    creator->_screenTypeOrder = {HomeScreen, GamePlayScreen, TopBar, BottomBar, WinScreen};
  }
  void TearDown() override { eng::Engine::Reset(); }
};

TEST_F(ScreensCheckTest, SoundListsBreakNoRule) {
  // The home screen is still to come.
  creator->_screenTemplates = {Of<::GamePlayScreen>(GamePlayScreen, "GamePlayScreen", GamePlayScreen),
                               TopBarOf("TopBarScreen"), BottomBarOf(2),
                               Of<::WinScreen>(WinScreen, "WinScreen", WinScreen)};
  // The second list is held against the same order. Left empty, it would be reported for the four
  // kinds that are not still to come.
  creator->_waveLevelScreenTemplates = creator->_screenTemplates;
  EXPECT_EQ(contentcheck::CheckScreens(*creator), std::vector<std::string>{});
}

// The problems are compared as a whole vector, so their order counts: by list index, within an
// entry in the order of the checks, then the kinds that lack a template. A change to the sequence
// in ListChecker shows up here even if the same problems are found.
TEST_F(ScreensCheckTest, NamesEachBrokenRule) {
  // The top bar at index 2 would be sound by itself, but it comes second and is reported only as a
  // repeat, while the bare one at index 1 is the one built. Entry 4 breaks two rules and entry 5
  // two as well, which shows that one problem does not hide the next.
  creator->_screenTemplates = {
      Of<::GamePlayScreen>(GamePlayScreen, "GamePlayScreen", GamePlayScreen),
      Bare(TopBar, "TopBarScreen", TopBar),  // a bare screen where a top bar is needed
      TopBarOf("TopBarScreen"),              // twice
      BottomBarOf(1),
      Of<::WinScreen>(WinScreen, "Win", LoseScreen),  // another kind on the screen, a wrong root name
      Bare(BoosterSelectScreen, "ChooseBoosterScreen", BoosterSelectScreen),  // not in the order
  };
  // With no entries only the pass over the order has something to say. HomeScreen is excused,
  // which leaves GamePlayScreen, TopBar, BottomBar and WinScreen.
  creator->_waveLevelScreenTemplates = {};
  const std::vector<std::string> expected = {
      "content/Screens.cpp: screen templates[1] \"TopBarScreen\": builds a BaseScreen, but TopBar is carried "
      "by "
      "TopBarScreen",
      "content/Screens.cpp: screen templates[2] \"TopBarScreen\": TopBar is listed twice; only the first "
      "template is made",
      "content/Screens.cpp: screen templates[3] \"BottomBarScreen\": the cursor has 1 positions for 2 tabs",
      "content/Screens.cpp: screen templates[4] \"Win\": its screen's ScreenType is LoseScreen, not the "
      "template's WinScreen",
      "content/Screens.cpp: screen templates[4] \"Win\": the root is named \"Win\", not after its screen "
      "class "
      "WinScreen",
      "content/Screens.cpp: screen templates[5] \"ChooseBoosterScreen\": BoosterSelectScreen is not in "
      "_screenTypeOrder, so it is never made",
      "content/Screens.cpp: screen templates[5] \"ChooseBoosterScreen\": builds a BaseScreen, but "
      "BoosterSelectScreen is carried by ChooseBoosterScreen",
      "content/Screens.cpp: _screenTypeOrder: GamePlayScreen has no template in wave-level screen templates "
      "and "
      "is not a screen still to come",
      "content/Screens.cpp: _screenTypeOrder: TopBar has no template in wave-level screen templates and is "
      "not "
      "a screen still to come",
      "content/Screens.cpp: _screenTypeOrder: BottomBar has no template in wave-level screen templates and "
      "is "
      "not a screen still to come",
      "content/Screens.cpp: _screenTypeOrder: WinScreen has no template in wave-level screen templates and "
      "is "
      "not a screen still to come",
  };
  EXPECT_EQ(contentcheck::CheckScreens(*creator), expected);
}

}  // namespace
