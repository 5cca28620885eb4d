// The battle's screens: the gameplay overlay (banner, pause and its overlay, coins, the level
// progress bar), the win screen and the lose screen, for both template lists. Widget paths are
// fixed: "UICreator/GamePlayScreen/PauseButton", ".../PauseScreen/ResumeButton" and
// ".../PauseScreen/RestartButton", "UICreator/WinScreen/OnboardingView/ContinueButton",
// "UICreator/LoseScreen/RestartButton" and "UICreator/LoseScreen/RVButton".
#include <string>

#include "content/BoosterScreen.h"
#include "content/Motion.h"
#include "content/Screens.h"
#include "content/Widgets.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "screens/CoinCounter.h"
#include "screens/GamePlayScreen.h"
#include "screens/LevelProgressBar.h"
#include "screens/LevelProgressInfo.h"
#include "screens/LoseScreen.h"
#include "screens/WinScreen.h"

namespace content {
namespace {

using eng::GameObject;
namespace ui = eng::ui;

constexpr glm::vec4 kGold{1.0f, 0.82f, 0.25f, 1.0f};
// Alpha 0.7 keeps the battle faintly visible behind a modal screen.
constexpr glm::vec4 kModalDim{0.0f, 0.0f, 0.0f, 0.7f};
constexpr glm::vec4 kPanel{0.13f, 0.16f, 0.25f, 0.96f};
constexpr glm::vec4 kTrack{0.05f, 0.06f, 0.1f, 0.85f};
constexpr glm::vec4 kGreen{0.25f, 0.75f, 0.35f, 1.0f};
constexpr glm::vec4 kBlue{0.25f, 0.5f, 0.9f, 1.0f};
constexpr glm::vec4 kRed{0.85f, 0.3f, 0.25f, 1.0f};

// Rows of card tiles on the win screen: as many as the wave-level pools can fill, four a row.
constexpr int kCardRows = 3;
// Used both between tiles in a row and between the rows, so the grid has equal gaps both ways.
constexpr float kCardRowSpacing = 20.0f;
// The level progress bar's boss markers: up to 5 waves, 6 to 10, more than 10.
constexpr int kIndicatorGroups = 3;
// Sizes the track and the fill and places the boss markers; the moving progress marker reads the
// bar's own width at run time instead.
constexpr float kBarWidth = 520.0f;

// A picture that lets touches through.
ui::Image* Picture(const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                   glm::vec4 color) {
  auto* image = Widget(name, parent, anchor, pos, size)->gameObject()->AddComponent<ui::Image>();
  image->color = color;
  image->raycastTarget = false;
  return image;
}

// A control: its background is the touch target, its caption lets touches through.
ui::Button* Control(const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                    glm::vec4 color, const char* caption) {
  GameObject* go = Widget(name, parent, anchor, pos, size)->gameObject();
  go->AddComponent<ui::Image>()->color = color;
  Label("Caption", go, {0.5f, 0.5f}, {0.0f, 0.0f}, size, 44, caption);
  return go->AddComponent<ui::Button>();
}

// A modal screen: its dim takes every touch that misses the controls, so the battle under it
// gets none.
void ModalRoot(GameObject& root) {
  // The dim catches touches only inside its own rectangle, so the root has to fill its parent.
  root.AddComponent<ui::RectTransform>()->Stretch();
  root.AddComponent<ui::Image>()->color = kModalDim;
}

// ---- gameplay screen ---------------------------------------------------------------------

void BuildProgressBar(GameObject* parent) {
  // The slider is given no visuals of its own: its value listener below fills the green picture
  // and moves the gold marker. LevelProgressBar receives the slider, the marker, the two level
  // labels and the boss groups through its fields.
  GameObject* barObject =
      Widget("LevelProgressBar", parent, {0.5f, 1.0f}, {0.0f, -175.0f}, {kBarWidth, 28.0f})->gameObject();
  auto* bar = barObject->AddComponent<LevelProgressBar>();
  bar->_barParent = barObject->GetComponent<ui::RectTransform>();
  // The bar object itself carries the track, so Picture, which makes a new object, is not used and
  // the touch flag is cleared by hand.
  auto* track = barObject->AddComponent<ui::Image>();
  track->color = kTrack;
  track->raycastTarget = false;
  // The slider shows, never takes a touch: the bar has no touch target.
  auto* slider = barObject->AddComponent<ui::Slider>();
  slider->interactable = false;
  bar->_slider = slider;

  auto* fill = Picture("Fill", barObject, {0.5f, 0.5f}, {0.0f, 0.0f}, {kBarWidth, 28.0f}, kGreen);
  fill->fillMethod = ui::Image::FillMethod::Horizontal;
  // The listener below runs only when the value changes, so the fill has to start at the slider's
  // empty state by itself.
  fill->SetFillAmount(0.0f);
  // Anchored to the bar's left edge, so its x offset is the distance travelled along the bar.
  auto* marker = Picture("ProgressIndicator", barObject, {0.0f, 0.5f}, {0.0f, 0.0f}, {36.0f, 36.0f}, kGold);
  marker->sprite = "ProgressMarker";
  bar->_progressIndicator = marker->gameObject()->GetComponent<ui::RectTransform>();
  const eng::Handle<ui::Image> fillHandle = fill;
  const eng::Handle<ui::RectTransform> markerHandle = bar->_progressIndicator;
  const eng::Handle<ui::RectTransform> barHandle = bar->_barParent;
  // The marker's x is the value times the bar's width: 0.5 on a bar 520 wide gives 260, the
  // middle. The parts are held by handles and looked up on each call, so one that no longer exists
  // is skipped.
  slider->onValueChanged.AddListener(
      [fillHandle, markerHandle, barHandle](float value) {
        if (ui::Image* image = fillHandle.Get()) image->SetFillAmount(value);
        if (ui::RectTransform* rect = markerHandle.Get())
          if (const ui::RectTransform* whole = barHandle.Get())
            rect->anchoredPosition.x = value * whole->sizeDelta.x;
      },
      bar);

  // The two level numbers flank the bar: they are anchored to its left and right ends and sit 50
  // outside them.
  bar->_currentLevel = Label("CurrentLevel", barObject, {0.0f, 0.5f}, {-50.0f, 0.0f}, {80.0f, 60.0f}, 38);
  bar->_nextLevel = Label("NextLevel", barObject, {1.0f, 0.5f}, {50.0f, 0.0f}, {80.0f, 60.0f}, 38);

  // Boss markers for each layout: the last wave of each fifth of the level.
  const int markersPerGroup[kIndicatorGroups] = {1, 2, 3};
  // The groups are pushed in the order of the wave ranges listed at kIndicatorGroups, so g is also
  // the group's index in `_bossIndicators`; reordering the marker counts would change which range
  // gets which layout.
  for (int g = 0; g < kIndicatorGroups; ++g) {
    const std::string name = std::string("Indicators").append(std::to_string(g));
    GameObject* groupObject = eng::CreateGameObject(name, barObject);
    groupObject->AddComponent<ui::RectTransform>()->Stretch();
    IndicatorGroup group;
    for (int m = 0; m < markersPerGroup[g]; ++m) {
      const std::string markerName = std::string("Boss").append(std::to_string(m));
      // Splits the bar evenly with the last marker at its right end: one marker stands at 520,
      // three stand at about 173, 347 and 520.
      const float x = kBarWidth * static_cast<float>(m + 1) / static_cast<float>(markersPerGroup[g]);
      ui::Image* boss =
          Picture(markerName.c_str(), groupObject, {0.0f, 0.5f}, {x, 30.0f}, {40.0f, 40.0f}, kRed);
      boss->sprite = "BossMarker";
      // Each marker is hidden singly while its group object is left active, so a marker appears
      // through its own flag alone.
      boss->gameObject()->SetActive(false);
      group._indicators.emplace_back(boss->gameObject());
    }
    bar->_bossIndicators.push_back(std::move(group));
  }
}

// Builds the overlay and hands its parts to GamePlayScreen through fields. The banner, the pause
// button and the pause overlay start inactive; the coin area and the progress bar are left active.
void BuildGamePlayScreen(GameObject& root) {
  // No image on the screen itself: only its controls take touches, the battle gets the rest.
  root.AddComponent<ui::RectTransform>()->Stretch();
  auto* screen = root.AddComponent<GamePlayScreen>();
  screen->ScreenType = ::ScreenType::GamePlayScreen;

  GameObject* banner = Picture("EnemiesComing", &root, {0.5f, 0.62f}, {0.0f, 0.0f}, {900.0f, 140.0f},
                               {0.6f, 0.1f, 0.1f, 0.85f})
                           ->gameObject();
  screen->_EnemiesComing = banner;
  screen->_messageText = Label("Message", banner, {0.5f, 0.5f}, {0.0f, 0.0f}, {880.0f, 120.0f}, 56);
  AddEntryPop(*banner, 0.0f);  // each message pops in anew
  banner->SetActive(false);

  // Anchored to the top right corner, so the negative offsets move it left and down into the
  // screen.
  GameObject* coins =
      Picture("CurrencyArea", &root, {1.0f, 1.0f}, {-150.0f, -270.0f}, {240.0f, 70.0f}, kTrack)->gameObject();
  Picture("Icon", coins, {0.0f, 0.5f}, {30.0f, 0.0f}, {56.0f, 56.0f}, kGold)->sprite = "Coin";
  auto* counter = coins->AddComponent<CoinCounter>();
  counter->_counter = Label("Counter", coins, {0.5f, 0.5f}, {25.0f, 0.0f}, {170.0f, 60.0f}, 40);
  screen->_CurrencyArea = coins;

  BuildProgressBar(&root);

  // The click handlers capture this handle rather than the raw pointer, and a click does nothing
  // once the screen is gone.
  const eng::Handle<GamePlayScreen> self = screen;
  ui::Button* pause =
      Control("PauseButton", &root, {0.0f, 1.0f}, {80.0f, -270.0f}, {110.0f, 110.0f}, kBlue, "II");
  AddButtonFeedback(*pause->gameObject());
  // Pausing and resuming share PauseClicked; the flag tells them apart, true here and false on the
  // resume button.
  pause->onClick.AddListener(
      [self] {
        if (GamePlayScreen* s = self.Get()) s->PauseClicked(true);
      },
      screen);
  screen->_PauseButton = pause->gameObject();
  // No pause can be asked for by touch until the button is activated through `_PauseButton`.
  pause->gameObject()->SetActive(false);

  // The pause overlay is modal: its dim keeps taps off the battle.
  GameObject* overlay = eng::CreateGameObject("PauseScreen", &root);
  // The same stretch and dim as ModalRoot, but on a child, since the gameplay screen's root must
  // let touches through.
  overlay->AddComponent<ui::RectTransform>()->Stretch();
  overlay->AddComponent<ui::Image>()->color = kModalDim;
  AddEntryPop(
      *Label("Title", overlay, {0.5f, 0.5f}, {0.0f, 300.0f}, {800.0f, 120.0f}, 72, "暂停")->gameObject(),
      0.0f);
  ui::Button* resume =
      Control("ResumeButton", overlay, {0.5f, 0.5f}, {0.0f, 60.0f}, {520.0f, 150.0f}, kGreen, "继续");
  AddButtonFeedback(*resume->gameObject());
  resume->onClick.AddListener(
      [self] {
        if (GamePlayScreen* s = self.Get()) s->PauseClicked(false);
      },
      screen);
  // The two buttons are placed 200 apart and are 150 high, which leaves a gap of 50 between them.
  ui::Button* restart =
      Control("RestartButton", overlay, {0.5f, 0.5f}, {0.0f, -140.0f}, {520.0f, 150.0f}, kRed, "重新开始");
  AddButtonFeedback(*restart->gameObject());
  restart->onClick.AddListener(
      [self] {
        if (GamePlayScreen* s = self.Get()) s->RestartLevel();
      },
      screen);
  screen->_PauseScreen = overlay;
  // While the overlay is inactive its dim catches nothing, so the battle gets its touches again.
  overlay->SetActive(false);
}

// ---- win screen --------------------------------------------------------------------------

void BuildWinScreen(GameObject& root) {
  // The chest block and the card area overlap around the panel's centre, as each belongs to a
  // different mode. Both are built and left active here, so showing the right one is up to the
  // code that uses `_chestprogression` and `_usedCrds`.
  ModalRoot(root);
  auto* screen = root.AddComponent<WinScreen>();
  screen->ScreenType = ::ScreenType::WinScreen;
  GameObject* panel =
      Picture("Panel", &root, {0.5f, 0.5f}, {0.0f, 0.0f}, {960.0f, 1400.0f}, kPanel)->gameObject();
  AddEntryPop(*panel);
  ui::Text* title = Label("Title", panel, {0.5f, 1.0f}, {0.0f, -110.0f}, {900.0f, 140.0f}, 96, "胜利!");
  title->color = kGold;
  AddEntryPop(*title->gameObject(), 0.3f);
  Picture("CoinIcon", panel, {0.5f, 1.0f}, {-180.0f, -290.0f}, {90.0f, 90.0f}, kGold)->sprite = "Coin";
  // The amount is not known while the screen is built, so the label gets no caption and is kept in
  // a field.
  screen->_coinsWon = Label("CoinsWon", panel, {0.5f, 1.0f}, {20.0f, -290.0f}, {300.0f, 100.0f}, 72);
  screen->_multiplyCoins = Label("MultiplyCoins", panel, {0.5f, 1.0f}, {0.0f, -400.0f}, {500.0f, 80.0f}, 52);
  screen->_multiplyCoins->color = kGold;

  // The block of ten levels (outside the wave-level mode).
  GameObject* chests =
      Widget("ChestProgression", panel, {0.5f, 0.5f}, {0.0f, 40.0f}, {800.0f, 200.0f})->gameObject();
  Label("Caption", chests, {0.5f, 1.0f}, {0.0f, -30.0f}, {800.0f, 60.0f}, 40, "宝箱进度");
  Picture("Track", chests, {0.5f, 0.5f}, {0.0f, -10.0f}, {720.0f, 50.0f}, kTrack);
  // Track and fill share position and size, so a fill amount of 1 covers the track exactly.
  auto* fill = Picture("Fill", chests, {0.5f, 0.5f}, {0.0f, -10.0f}, {720.0f, 50.0f}, kGreen);
  fill->fillMethod = ui::Image::FillMethod::Horizontal;
  fill->SetFillAmount(0.0f);
  screen->_fillImage = fill;
  // The number ends where the sign begins.
  screen->_unlockPercentage =
      Label("UnlockPercentage", chests, {0.5f, 0.0f}, {-60.0f, 30.0f}, {120.0f, 60.0f}, 44);
  // The number's box ends at x = 0 (-60 + 120 / 2) and the sign's box begins there (30 - 60 / 2).
  // Aligning the number right and the sign left keeps them together, whether the number is 7 or
  // 100.
  screen->_unlockPercentage->alignment = ui::Alignment::MiddleRight;
  Label("Percent", chests, {0.5f, 0.0f}, {30.0f, 30.0f}, {60.0f, 60.0f}, 44, "%")->alignment =
      ui::Alignment::MiddleLeft;
  screen->_chestprogression = chests;

  // The cards used (wave-level mode), four to a row.
  const float rowWidth =
      WinScreen::kTilesPerRow * WinScreen::kTileWidth + (WinScreen::kTilesPerRow - 1) * kCardRowSpacing;
  // The width counts one gap fewer than tiles, so a full row laid out with the same spacing fits
  // it exactly.
  GameObject* used = Widget("UsedCards", panel, {0.5f, 0.5f}, {0.0f, 0.0f}, {rowWidth, 900.0f})->gameObject();
  for (int r = 0; r < kCardRows; ++r) {
    const std::string name = std::string("Row").append(std::to_string(r));
    // Rows go down from y = 300 by a tile height plus the gap: row 0 is at 300, row 2 at 300 - 2 *
    // (kTileHeight + 20).
    const float y = 300.0f - static_cast<float>(r) * (WinScreen::kTileHeight + kCardRowSpacing);
    ui::RectTransform* row =
        Widget(name.c_str(), used, {0.5f, 0.5f}, {0.0f, y}, {rowWidth, WinScreen::kTileHeight});
    auto* layout = row->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
    layout->spacing = kCardRowSpacing;
    // Centring keeps a row that is not full, say two tiles, in the middle.
    layout->childAlignment = ui::Alignment::MiddleCenter;
    // Pushed from top to bottom, so index 0 is the top row.
    screen->_layoutGroups.emplace_back(row);
  }
  screen->_usedCrds = used;
  // Only a recipe is stored; no tile exists yet. It sizes a tile with the constants that sized the
  // rows, so the two stay in step, and it captures nothing, so it can run long after this builder
  // has returned.
  screen->_cardTemplate = {
      "Card", [](GameObject& tile) {
        tile.AddComponent<ui::RectTransform>()->sizeDelta = {WinScreen::kTileWidth, WinScreen::kTileHeight};
        BuildCardView(tile);
        AddEntryPop(tile, 0.3f);
      }};

  // The plain continue view; its continue takes the reward with multiplier 1.
  GameObject* view =
      Widget("OnboardingView", &root, {0.5f, 0.5f}, {0.0f, -530.0f}, {900.0f, 240.0f})->gameObject();
  const eng::Handle<WinScreen> self = screen;
  ui::Button* next =
      Control("ContinueButton", view, {0.5f, 0.5f}, {0.0f, 0.0f}, {560.0f, 170.0f}, kGreen, "继续");
  next->onClick.AddListener(
      [self] {
        if (WinScreen* s = self.Get()) s->RewardAndClose(1.0f);
      },
      screen);
  AddButtonFeedback(*next->gameObject());
  // Though a child of the root, the view lies over the panel's lower part: it spans y -650 to
  // -410, and the panel ends at -700.
  screen->_onboardingView = view;
}

// ---- lose screen -------------------------------------------------------------------------

void BuildLoseScreen(GameObject& root, bool waveLevel) {
  // `waveLevel` decides two things: whether the block of cleared waves is built, and the caption
  // of the restart button. The button's click calls ReturnToLevelMap in both modes.
  ModalRoot(root);
  auto* screen = root.AddComponent<LoseScreen>();
  screen->ScreenType = ::ScreenType::LoseScreen;
  GameObject* panel =
      Picture("Panel", &root, {0.5f, 0.5f}, {0.0f, 0.0f}, {960.0f, 1200.0f}, kPanel)->gameObject();
  AddEntryPop(*panel);
  ui::Text* title = Label("Title", panel, {0.5f, 1.0f}, {0.0f, -110.0f}, {900.0f, 140.0f}, 96, "城堡失守");
  title->color = kRed;
  AddShake(*title->gameObject());
  Label("LevelCaption", panel, {0.5f, 1.0f}, {-60.0f, -250.0f}, {300.0f, 80.0f}, 48, "关卡");
  screen->_progressText = Label("ProgressText", panel, {0.5f, 1.0f}, {120.0f, -250.0f}, {200.0f, 80.0f}, 56);
  Picture("CoinIcon", panel, {0.5f, 1.0f}, {-180.0f, -370.0f}, {90.0f, 90.0f}, kGold)->sprite = "Coin";
  screen->_coinsText = Label("CoinsText", panel, {0.5f, 1.0f}, {20.0f, -370.0f}, {300.0f, 100.0f}, 72);

  // In the other mode the screen has no LevelProgressInfo at all, so code that looks for one must
  // cope with finding none.
  if (waveLevel) {
    GameObject* info =
        Widget("WavesCleared", panel, {0.5f, 0.5f}, {0.0f, 40.0f}, {760.0f, 160.0f})->gameObject();
    auto* progress = info->AddComponent<LevelProgressInfo>();
    Picture("Track", info, {0.5f, 0.5f}, {0.0f, -30.0f}, {720.0f, 44.0f}, kTrack);
    auto* fill = Picture("Fill", info, {0.5f, 0.5f}, {0.0f, -30.0f}, {720.0f, 44.0f}, kGreen);
    fill->fillMethod = ui::Image::FillMethod::Horizontal;
    fill->SetFillAmount(0.0f);
    progress->_progressBar = fill;
    progress->_WavesCompleted = Label("Text", info, {0.5f, 1.0f}, {0.0f, -30.0f}, {720.0f, 60.0f}, 44);
  }

  // One handle serves both buttons; as on the other screens, a click after the screen is gone does
  // nothing.
  const eng::Handle<LoseScreen> self = screen;
  // Both buttons hang on the root rather than on the panel, which keeps the fixed paths listed at
  // the top: under the panel, each path would gain a "Panel" step.
  ui::Button* rv =
      Control("RVButton", &root, {0.5f, 0.5f}, {0.0f, -260.0f}, {600.0f, 170.0f}, kGreen, "复活");
  AddButtonFeedback(*rv->gameObject());
  rv->onClick.AddListener(
      [self] {
        if (LoseScreen* s = self.Get()) s->RVClicked();
      },
      screen);
  screen->_RVButton = rv->gameObject();
  ui::Button* restart = Control("RestartButton", &root, {0.5f, 0.5f}, {0.0f, -460.0f}, {600.0f, 150.0f},
                                kBlue, waveLevel ? "重新开始" : "继续");
  AddButtonFeedback(*restart->gameObject());
  restart->onClick.AddListener(
      [self] {
        if (LoseScreen* s = self.Get()) s->ReturnToLevelMap();
      },
      screen);
  screen->_RestartButton = restart->gameObject();
}

}  // namespace

// The flag is ignored: both template lists get the same gameplay screen.
ScreenTemplate GamePlayScreenTemplate(bool) {
  return {::ScreenType::GamePlayScreen,
          {"GamePlayScreen", [](GameObject& root) { BuildGamePlayScreen(root); }}};
}

// The flag is ignored here too, because the win screen is built with the blocks of both modes.
ScreenTemplate WinScreenTemplate(bool) {
  return {::ScreenType::WinScreen, {"WinScreen", [](GameObject& root) { BuildWinScreen(root); }}};
}

// The flag is captured by value, so the builder still has it when it runs after this call has
// returned.
ScreenTemplate LoseScreenTemplate(bool waveLevel) {
  return {::ScreenType::LoseScreen,
          {"LoseScreen", [waveLevel](GameObject& root) { BuildLoseScreen(root, waveLevel); }}};
}

}  // namespace content
