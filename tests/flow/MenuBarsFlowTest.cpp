// The menu bars on the real start-up content: they follow the menu and battle events, show the
// coins and the mode's level display, and take touches only on their tabs.
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "content/Hud.h"
#include "core/CardEvents.h"
#include "core/DataManager.h"
#include "core/LevelMapController.h"
#include "core/RemoteConfigLoader.h"
#include "platform/device/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "screens/BottomBarCursor.h"

namespace {

namespace ui = eng::ui;

// Remote config that switches the wave-level mode on; a battle started without it runs in the
// level-map mode.
const nlohmann::json kWaveLevel = {{"SkardenLevelsConfig", {{"IsEnabled", true}}}};

class MenuBarsFlowTest : public FlowTest {
 protected:
  // A missing widget fails the test as well as returning false, so an expectation that something
  // is hidden cannot pass on a mistyped path. The active state includes the parents, so a widget
  // under a hidden bar counts as hidden.
  static bool Shown(const char* path) {
    ui::RectTransform* widget = ui::FindWidget(path);
    EXPECT_NE(widget, nullptr) << path;
    return widget && widget->gameObject()->activeInHierarchy();
  }
  static std::string TextOf(const char* path) {
    ui::RectTransform* widget = ui::FindWidget(path);
    const ui::Text* text = widget ? widget->gameObject()->GetComponent<ui::Text>() : nullptr;
    return text ? text->text : "<none>";
  }
  // Press and release are both fed before the two frames that let the UI handle them. The ASSERT
  // leaves only this helper, so the calling test goes on after a missing widget.
  static void Tap(const char* path) {
    ui::RectTransform* widget = ui::FindWidget(path);
    ASSERT_NE(widget, nullptr) << path;
    eng::driver::FeedPress(ui::CentreOf(widget));
    eng::driver::FeedRelease();
    Frames(2);
  }
  // What the hit test finds at the widget's centre.
  static std::string HitAt(const char* path) {
    // CentreOf gives viewport coordinates, the kind FeedPress takes, while the hit test works in
    // canvas ones, hence the conversion.
    const glm::vec2 at = ui::CentreOf(ui::FindWidget(path));
    return ui::PathOf(ui::HitTest(eng::Screen::ViewportToCanvas(at)));
  }
};

TEST_F(MenuBarsFlowTest, InTheWaveLevelModeTheBarsFrameTheMenuAndLeaveThePlayButtonTappable) {
  DataManager::SetCurrentLevel(3);
  ASSERT_NE(StartBattle(kWaveLevel), nullptr);
  // This mode stops at the menu instead of starting a battle. The loop waits at most 120 frames
  // for the menu event, and the two frames after it let the bars react.
  for (int i = 0; i < 120 && Count("OnMainMenuShow") == 0; ++i) Frames(1);
  Frames(2);
  EXPECT_TRUE(Shown("UICreator/TopBarScreen"));
  EXPECT_TRUE(Shown("UICreator/BottomBarScreen"));
  EXPECT_EQ(TextOf("UICreator/TopBarScreen/LevelIndicator/Text"), "Raid 3");
  EXPECT_EQ(ui::FindWidget("UICreator/TopBarScreen/AreaHeader"), nullptr) << "the level map's header";
  DataManager::SetCoins(120);
  Frames(1);
  EXPECT_EQ(TextOf("UICreator/TopBarScreen/Coins/Value"), "120");
  // The bars frame the whole menu, so this makes sure that no part of them catches the touch meant
  // for Play.
  EXPECT_EQ(HitAt(content::kPlayButtonPath), content::kPlayButtonPath);

  std::vector<bool> deckEvents;
  // Subscribed only now, so the list holds what the two taps below raise and nothing from the
  // start-up.
  CardEvents::OnDeckScreen.Subscribe(
      nullptr, [&deckEvents](bool deck) { deckEvents.push_back(deck); }, &kKey);
  EXPECT_EQ(HitAt("UICreator/BottomBarScreen/DeckButton"), "UICreator/BottomBarScreen/DeckButton");
  Tap("UICreator/BottomBarScreen/DeckButton");
  // The cursor slides to the tapped tab over several frames; its position is compared only after
  // it has had time to arrive, to within half a unit.
  Frames(20);
  const float deckX = ui::FindWidget("UICreator/BottomBarScreen/DeckButton")->position().x;
  EXPECT_NEAR(ui::FindWidget("UICreator/BottomBarScreen/Cursor")->position().x, deckX, 0.5f);
  Tap("UICreator/BottomBarScreen/HomeButton");
  // One event for each tap: true on opening the deck, false on going home.
  EXPECT_EQ(deckEvents, (std::vector<bool>{true, false}));

  Tap(content::kPlayButtonPath);
  EXPECT_FALSE(Shown("UICreator/TopBarScreen"));
  EXPECT_FALSE(Shown("UICreator/BottomBarScreen"));
  UIEvents::ShowOnboarding();
  EXPECT_TRUE(Shown("UICreator/TopBarScreen"));
  EXPECT_TRUE(Shown("UICreator/BottomBarScreen"));
}

TEST_F(MenuBarsFlowTest, TheLevelMapModeShowsTheAreaHeaderOverTheMapAndHidesTheBarsInBattle) {
  DataManager::SetCurrentLevel(23);
  StartBattle();  // a player who has played waits on the map's main menu
  EXPECT_TRUE(Shown("UICreator/TopBarScreen"));
  EXPECT_TRUE(Shown("UICreator/BottomBarScreen"));
  // The two modes swap their level display: here the indicator is absent, not merely hidden, and
  // the area header takes its place.
  EXPECT_EQ(ui::FindWidget("UICreator/TopBarScreen/LevelIndicator"), nullptr);
  EXPECT_EQ(TextOf("UICreator/TopBarScreen/AreaHeader/AreaCounter"), "4/10");
  EXPECT_EQ(TextOf("UICreator/TopBarScreen/AreaHeader/AreaName"),
            RemoteConfigLoader::LevelMapConfig._areaNames.at(0));
  // No battle exists while the map waits, so the result of StartBattle is not used. LoadLevel
  // starts the battle, and the GameManager's appearance within 120 frames marks that it has
  // loaded.
  ASSERT_NE(LevelMapController::Instance(), nullptr);
  LevelMapController::Instance()->LoadLevel();
  for (int i = 0; i < 120 && !GameManager::Instance(); ++i) Frames(1);
  EXPECT_FALSE(Shown("UICreator/TopBarScreen"));
  EXPECT_FALSE(Shown("UICreator/BottomBarScreen"));
}

}  // namespace
