/*
 * Sets up the one root object that carries the UICreator and gives it the data it works from: the
 * drawing order of the screen kinds and two lists of screen templates. BuildUICreator only fills
 * in these fields and makes no screen itself.
 */
#include "content/Screens.h"

#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace content {
namespace {
// Above the battle's HUD (10), below the loading overlay (1000).
constexpr int kScreensSortingOrder = 100;
}  // namespace

std::vector<::ScreenType> ScreenDrawingOrder() {
  using enum ::ScreenType;
  return {HomeScreen,
          GamePlayScreen,
          DeckGlobalView,
          TopBar,
          BottomBar,
          WinScreen,
          LoseScreen,
          BoosterSelectScreen,
          CardAnimationScreen,
          LevelUpPopup,
          ExtendedCardStatsPopup,
          ExtendedChestPopup,
          HasChestToOpenPopup,
          MysteryLootPopup,
          ChestOpeningView,
          SettingsScreen};
}

void BuildUICreator() {
  // Checked before anything is created, so a repeated call leaves the existing root, its order and
  // its lists as they are.
  if (eng::FindObjectOfType<UICreator>(true)) return;  // built by an earlier start-up
  eng::GameObject* root = eng::CreateGameObject("UICreator");
  root->AddComponent<eng::ui::RectTransform>()->Stretch();
  root->AddComponent<eng::ui::Canvas>()->sortingOrder = kScreensSortingOrder;
  auto* creator = root->AddComponent<UICreator>();
  creator->_screenTypeOrder = ScreenDrawingOrder();
  // The first pass fills the normal list, the second the wave-level one. The booster screen takes
  // no flag, so both lists get it from the same call.
  for (const bool waveLevel : {false, true}) {
    // This has to be a reference: the assignment below must replace the creator's own list, not a
    // copy.
    std::vector<ScreenTemplate>& list =
        waveLevel ? creator->_waveLevelScreenTemplates : creator->_screenTemplates;
    list = {TopBarScreenTemplate(waveLevel),   BottomBarScreenTemplate(waveLevel),
            GamePlayScreenTemplate(waveLevel), WinScreenTemplate(waveLevel),
            LoseScreenTemplate(waveLevel),     ChooseBoosterScreenTemplate()};
  }
}

}  // namespace content
