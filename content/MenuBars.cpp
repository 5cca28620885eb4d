// The menu bars: the top bar (coins, and the area header or the wave-level mode's indicator) and
// the bottom bar with its home and deck tabs and the cursor under the selected tab. The bars'
// strips let touches through, so only their tab buttons take touches and the battle HUD's play
// button below them stays tappable.
#include <string>

#include "content/Motion.h"
#include "content/Screens.h"
#include "content/Widgets.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/BottomBarCursor.h"
#include "screens/BottomBarScreen.h"
#include "screens/LevelIndicatorSkarden.h"
#include "screens/LevelMapHeader.h"
#include "screens/MoneyBarView.h"
#include "screens/TopBarScreen.h"

namespace content {
namespace {

using eng::GameObject;
namespace ui = eng::ui;

constexpr glm::vec4 kStrip{0.08f, 0.1f, 0.16f, 1.0f};
constexpr glm::vec4 kTab{0.22f, 0.3f, 0.45f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.8f, 0.2f, 1.0f};
// The top bar's contents sit at y -85, half of this height, written out as a number; change those
// offsets along with it.
constexpr float kTopBarHeight = 170.0f;
constexpr float kBottomBarHeight = 200.0f;
constexpr glm::vec2 kTabSize{420.0f, 150.0f};

// A strip of the bar's colour across the parent's full width at its top (y 1) or bottom (y 0);
// drawn only, never a touch target.
void Strip(GameObject* parent, float y, float height) {
  GameObject* go = eng::CreateGameObject("Bar", parent);
  auto* rect = go->AddComponent<ui::RectTransform>();
  // The anchors span the parent's width at a single height, so a sizeDelta x of 0 means exactly
  // full width, while the height is absolute.
  rect->SetAnchors({0.0f, y}, {1.0f, y});
  // Using the anchor's own y as the pivot keeps the strip on the screen: with y 1 it hangs down
  // from the top edge, with y 0 it rises from the bottom.
  rect->pivot = {0.5f, y};
  rect->sizeDelta = {0.0f, height};
  auto* image = go->AddComponent<ui::Image>();
  image->sprite = "BarBackground";
  image->color = kStrip;
  image->raycastTarget = false;
}

// Stretches the template's root over its parent, which the fractional anchors of the bars rely on,
// and returns the same object as the pointer the helpers take.
GameObject* ScreenRoot(GameObject& root) {
  root.AddComponent<ui::RectTransform>()->Stretch();
  return &root;
}

ui::RectTransform* Tab(const char* name, const char* sprite, const char* label, GameObject* bar, float x) {
  // The centre is at 200 / 2 + 10 = 110 and the tab is 150 high, so it spans 35 to 185 above the
  // bottom edge, leaving room below for the cursor.
  ui::RectTransform* tab = Widget(name, bar, {x, 0.0f}, {0.0f, kBottomBarHeight / 2.0f + 10.0f}, kTabSize);
  // Unlike the decorative images, this one doesn't turn raycastTarget off, because the tab has to
  // take touches.
  auto* image = tab->gameObject()->AddComponent<ui::Image>();
  image->sprite = sprite;
  image->color = kTab;
  Label("Text", tab->gameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, kTabSize, 52)->text = label;
  return tab;
}

}  // namespace

// The mode is captured by value, so it is fixed when the template is made and stays valid when the
// builder runs after this function has returned.
ScreenTemplate TopBarScreenTemplate(bool waveLevel) {
  return {::ScreenType::TopBar,
          {"TopBarScreen", [waveLevel](GameObject& root) {
             GameObject* screen = ScreenRoot(root);
             root.AddComponent<TopBarScreen>();
             Strip(screen, 1.0f, kTopBarHeight);

             GameObject* coins =
                 Widget("Coins", screen, {0.0f, 1.0f}, {190.0f, -85.0f}, {300.0f, 100.0f})->gameObject();
             // The icon covers 5 to 95 of the panel's width and the number's box 100 to 300, so
             // left-aligned digits start just after the icon.
             auto* icon = Widget("Icon", coins, {0.0f, 0.5f}, {50.0f, 0.0f}, {90.0f, 90.0f})
                              ->gameObject()
                              ->AddComponent<ui::Image>();
             icon->sprite = "Coin";
             icon->color = kGold;
             icon->raycastTarget = false;
             ui::Text* value = Label("Value", coins, {0.5f, 0.5f}, {50.0f, 0.0f}, {200.0f, 80.0f}, 56, "",
                                     ui::Alignment::MiddleLeft);
             // The view sits on the label's own object and is given that label, whose text is left
             // empty here.
             value->gameObject()->AddComponent<MoneyBarView>()->Text = value;

             // Just one of the two is built, so code that looks for the other finds nothing in
             // this bar. Both are shifted 60 right of the middle, away from the coins on the left.
             if (waveLevel) {
               auto* indicator =
                   Widget("LevelIndicator", screen, {0.5f, 1.0f}, {60.0f, -85.0f}, {420.0f, 100.0f})
                       ->gameObject()
                       ->AddComponent<LevelIndicatorSkarden>();
               indicator->_levelText =
                   Label("Text", indicator->gameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {420.0f, 100.0f}, 60);
             } else {
               auto* header = Widget("AreaHeader", screen, {0.5f, 1.0f}, {60.0f, -85.0f}, {480.0f, 150.0f})
                                  ->gameObject()
                                  ->AddComponent<LevelMapHeader>();
               // The name hangs from the header's top and the counter stands on its bottom. In the
               // 150 units of height the name takes 5 to 75 from the top and the counter 85 to
               // 145, so they don't overlap.
               header->_areaName =
                   Label("AreaName", header->gameObject(), {0.5f, 1.0f}, {0.0f, -40.0f}, {480.0f, 70.0f}, 52);
               header->_areaCounter = Label("AreaCounter", header->gameObject(), {0.5f, 0.0f}, {0.0f, 35.0f},
                                            {480.0f, 60.0f}, 40);
             }
           }}};
}

// The mode is ignored: the bottom bar is the same in both, and the parameter only matches the
// signature of TopBarScreenTemplate.
ScreenTemplate BottomBarScreenTemplate(bool) {
  return {
      ::ScreenType::BottomBar,
      {"BottomBarScreen", [](GameObject& root) {
         GameObject* screen = ScreenRoot(root);
         auto* bar = root.AddComponent<BottomBarScreen>();
         Strip(screen, 0.0f, kBottomBarHeight);

         ui::RectTransform* home = Tab("HomeButton", "HomeTabButton", "主页", screen, 0.25f);
         ui::RectTransform* deck = Tab("DeckButton", "DeckTabButton", "卡组", screen, 0.75f);
         bar->_homeButton = home;
         // The deck tab is stored in the field named _shopButton.
         bar->_shopButton = deck;

         // Under the home tab at first; one position per tab, in tab order.
         ui::RectTransform* marker = Widget("Cursor", screen, {0.25f, 0.0f}, {0.0f, 18.0f}, {320.0f, 14.0f});
         auto* markerImage = marker->gameObject()->AddComponent<ui::Image>();
         markerImage->color = kGold;
         markerImage->raycastTarget = false;
         auto* cursor = marker->gameObject()->AddComponent<BottomBarCursor>();
         // The order must match the numbers passed to OnButtonClicked below: 0 for home, 1 for
         // deck. A new tab needs an entry here and the matching index in its callback.
         cursor->positions = {home, deck};

         // The screen handles the tap first, then the cursor moves. The callback holds raw
         // pointers to both components, which live under the same root as the button.
         home->gameObject()->AddComponent<ui::Button>()->onClick.AddListener(
             [bar, cursor] {
               bar->OnHomeClicked();
               cursor->OnButtonClicked(0);
             },
             bar);
         deck->gameObject()->AddComponent<ui::Button>()->onClick.AddListener(
             [bar, cursor] {
               bar->OnDeckClicked();
               cursor->OnButtonClicked(1);
             },
             bar);
         AddButtonFeedback(*home->gameObject());
         AddButtonFeedback(*deck->gameObject());
       }}};
}

}  // namespace content
