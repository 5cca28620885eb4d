/*
 * Builds the battle's on-screen controls in code: one canvas object, with widgets created under
 * it, styled, and handed to a UIManager through its fields. BuildHud is the way in; it adds the
 * sounds, registers the templates and then creates the widgets from back to front, so the order of
 * its blocks is also the drawing order. The helpers before it create an object or a component and
 * return it for the caller to configure further. The turret controls and the castle's health
 * display come from other builders, which receive the same root.
 */
#include "content/Hud.h"

#include <memory>
#include <string>

#include "content/Castle.h"
#include "content/Motion.h"
#include "content/Turret.h"
#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "core/UIManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioClips.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace content {
namespace {

using eng::GameObject;
namespace ui = eng::ui;

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// Translucent (alpha 0.75), so the battlefield shows through the panels behind the level bar and
// the coin counter.
constexpr glm::vec4 kPanel{0.08f, 0.1f, 0.16f, 0.75f};
constexpr glm::vec4 kGold{1.0f, 0.8f, 0.2f, 1.0f};

// A widget at an anchor point of its parent (fractions, y up), offset by pos, of that size.
ui::RectTransform* Widget(const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 pos,
                          glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f}) {
  GameObject* go = eng::CreateGameObject(name, parent);
  auto* rect = go->AddComponent<ui::RectTransform>();
  // Both anchors are the same point, so sizeDelta below is the widget's real size, not a margin
  // added to the parent's size.
  rect->SetAnchors(anchor, anchor);
  rect->pivot = pivot;
  rect->anchoredPosition = pos;
  rect->sizeDelta = size;
  return rect;
}

ui::RectTransform* Stretched(const char* name, GameObject* parent) {
  GameObject* go = eng::CreateGameObject(name, parent);
  auto* rect = go->AddComponent<ui::RectTransform>();
  rect->Stretch();
  return rect;
}

// The text goes on a stretched child, which leaves the parent free to carry its own Image. It
// starts white; a caller can recolour it through the returned pointer, as AlertText does.
ui::Text* Label(GameObject* parent, std::string text, int fontSize,
                ui::Alignment alignment = ui::Alignment::MiddleCenter) {
  auto* label = Stretched("Text", parent)->gameObject()->AddComponent<ui::Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->color = kWhite;
  return label;
}

// Clips that play once, with these lengths in seconds at speed 1.
std::shared_ptr<const eng::AnimatorController> Clips(
    std::initializer_list<std::pair<const char*, float>> states) {
  auto controller = std::make_shared<eng::AnimatorController>();
  for (const auto& [name, length] : states) controller->states.push_back({name, length, false, 1.0f, {}});
  return controller;
}

// Pairs names with functions that fill in a root object. The functions capture nothing, so they
// don't depend on BuildHud's locals or on a HUD that already exists.
void RegisterTemplates() {
  // A banner across the upper screen; the HUD sets its colours and text.
  eng::Templates::Register({"HighlightedText", [](GameObject& root) {
                              auto* rect = root.AddComponent<ui::RectTransform>();
                              rect->sizeDelta = {920.0f, 130.0f};
                              auto* image = root.AddComponent<ui::Image>();
                              image->sprite = "BannerRibbon";
                              // Keeps the wide banner from taking touches meant for the controls
                              // it covers.
                              image->raycastTarget = false;
                              Label(&root, "", 64);
                            }});
  eng::Templates::Register({"AlertText", [](GameObject& root) {
                              auto* rect = root.AddComponent<ui::RectTransform>();
                              rect->anchoredPosition = {0.0f, 260.0f};
                              rect->sizeDelta = {900.0f, 110.0f};
                              Label(&root, "", 52)->color = kGold;
                              root.AddComponent<eng::Animator>()->SetController(
                                  Clips({{"ShowAlertText", 0.3f}, {"HideAlertText", 0.3f}}));
                            }});
  // Anchored like the coin counter's icon, so it flies to the icon's spot.
  eng::Templates::Register({"CoinImage", [](GameObject& root) {
                              auto* rect = root.AddComponent<ui::RectTransform>();
                              // Must stay equal to the anchor of "Icon" in BuildHud. Anchors are
                              // fractions of the parent, so the two anchored positions can be
                              // compared only under the same parent.
                              rect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
                              rect->sizeDelta = {72.0f, 72.0f};
                              auto* image = root.AddComponent<ui::Image>();
                              image->sprite = "Coin";
                              image->color = kGold;
                              image->raycastTarget = false;
                            }});
}

void AddSounds(GameObject& flowController) {
  // One clip stands for the whole file: while "Click" is present the file isn't read again, even
  // if another clip is missing.
  if (!eng::AudioClips::Has("Click")) eng::AudioClips::LoadFile(eng::AudioClips::kFile);
  auto* audio = flowController.AddComponent<AudioManager>();
  audio->sounds = {
      {"Click", 0.8f, 1.0f, false, "Click", {}},
      {"NewArmy", 1.0f, 1.0f, false, "NewArmy", {}},
      {"Win", 1.0f, 1.0f, false, "Win", {}},
      {"Purchase", 0.9f, 1.0f, false, "Purchase", {}},
      {"SuperModeOn", 1.0f, 1.0f, false, "SuperModeOn", {}},
  };
}

}  // namespace

void BuildHud(GameObject& flowController) {
  AddSounds(flowController);
  RegisterTemplates();

  GameObject* root = eng::CreateGameObject("HUD");
  root->AddComponent<ui::RectTransform>()->Stretch();
  root->AddComponent<ui::Canvas>()->sortingOrder = 10;
  // The fields are filled in as the widgets below are created, so nothing is wired yet at this
  // point.
  auto* hud = root->AddComponent<UIManager>();

  // Back to front: the red flash sits behind every control and lets touches through.
  auto* flash = Stretched("Flash", root)->gameObject()->AddComponent<ui::Image>();
  // Alpha 0 makes the flash invisible at first; raising the alpha alone brings up the red.
  flash->color = {0.9f, 0.05f, 0.05f, 0.0f};
  flash->raycastTarget = false;
  hud->HighlightImage = flash;

  // The joystick reads drags anywhere on the screen once the battle starts.
  GameObject* joystick = Stretched("Joystick", root)->gameObject();
  joystick->AddComponent<eng::Joystick>()->radius = 150.0f;
  // Inactive until then, because it covers the whole screen and would otherwise read drags before
  // the battle.
  joystick->SetActive(false);
  hud->Joystick = joystick;
  // Called here so that what it adds to the root lies in front of the joystick and behind the bars
  // and buttons created below.
  BuildTurretHud(*root);

  // Top bar: the level bar in the middle, the coin counter on the right.
  GameObject* bar = Widget("LevelBar", root, {0.5f, 1.0f}, {0.0f, -90.0f}, {560.0f, 44.0f})->gameObject();
  auto* back = bar->AddComponent<ui::Image>();
  back->color = kPanel;
  back->raycastTarget = false;
  auto* fill = Stretched("Fill", bar)->gameObject()->AddComponent<ui::Image>();
  fill->color = {0.35f, 0.8f, 0.35f, 1.0f};
  // The image keeps the bar's full size and the fill amount decides how much of it is drawn: 0.25
  // shows 140 of the 560 units.
  fill->fillMethod = ui::Image::FillMethod::Horizontal;
  fill->SetFillAmount(0.0f);
  fill->raycastTarget = false;
  hud->SliderFiller = fill;

  // The pivot is the panel's top right corner, so the offset is the gap to the screen's corner: 40
  // from the right edge and 50 from the top, whatever the panel's size.
  GameObject* coins =
      Widget("Coins", root, {1.0f, 1.0f}, {-40.0f, -50.0f}, {240.0f, 90.0f}, {1.0f, 1.0f})->gameObject();
  auto* coinsBack = coins->AddComponent<ui::Image>();
  coinsBack->color = kPanel;
  coinsBack->raycastTarget = false;
  // Centred 40 left of the panel's edge and 90 wide, the icon reaches from 85 outside the panel to
  // 5 inside it.
  ui::RectTransform* icon = Widget("Icon", coins, {0.0f, 0.5f}, {-40.0f, 0.0f}, {90.0f, 90.0f});
  auto* iconImage = icon->gameObject()->AddComponent<ui::Image>();
  iconImage->sprite = "Coin";
  iconImage->color = kGold;
  iconImage->raycastTarget = false;
  // The animator sits on the icon alone, so a pop leaves the panel and the number still.
  auto* pop = icon->gameObject()->AddComponent<eng::Animator>();
  pop->SetController(Clips({{"Idle", 1.0f}, {"CoinMeterPop", 0.25f}}));
  // The box covers 30 to 230 of the panel's 240 units, so right-aligned digits end 10 short of its
  // edge. The coin count is read once here; later changes have to be written to the label.
  ui::Text* value = Label(Widget("Value", coins, {0.5f, 0.5f}, {10.0f, 0.0f}, {200.0f, 80.0f})->gameObject(),
                          std::to_string(DataManager::Coins()), 56, ui::Alignment::MiddleRight);
  hud->CoinIndicaterImage = icon;
  hud->CoinAnim = pop;
  // Both fields point to the same label, so a write through one shows through the other.
  hud->CoinValue = value;
  hud->CoinText = value;
  // Coins fly in from the middle of the battlefield.
  GameObject* coinSpot = eng::CreateGameObject("Coin3d", root);
  // A plain object without a RectTransform, placed in world coordinates rather than on the canvas.
  coinSpot->transform().SetPosition({0.0f, 1.0f, 0.0f});
  hud->Coin3d = coinSpot;
  BuildCastleHealth(*root);

  // Banners stack in the upper third.
  GameObject* banners = Widget("Banners", root, {0.5f, 0.72f}, {0.0f, 0.0f}, {1000.0f, 400.0f})->gameObject();
  hud->HighlightedTextParent = banners;
  // Indices 0 to 3 are valid here, while TextColorType below has only index 0.
  hud->ImageColorType = {{0.85f, 0.18f, 0.18f, 0.95f},
                         {0.95f, 0.55f, 0.1f, 0.95f},
                         {0.25f, 0.7f, 0.3f, 0.95f},
                         {0.2f, 0.45f, 0.9f, 0.95f}};
  hud->TextColorType = {kWhite};

  // The turn-around warning, above the middle; a tap on it turns the weapon.
  ui::RectTransform* warning = Widget("Warning", root, {0.5f, 0.6f}, {0.0f, 0.0f}, {640.0f, 150.0f});
  auto* warningImage = warning->gameObject()->AddComponent<ui::Image>();
  warningImage->sprite = "TurnAroundArrow";
  warningImage->color = {0.95f, 0.55f, 0.1f, 0.95f};
  Label(warning->gameObject(), "Turn around!", 60);
  // The callback holds a raw pointer to the HUD component, so it must not run once that component
  // is gone; the button sits under the same root.
  warning->gameObject()->AddComponent<ui::Button>()->onClick.AddListener(
      [hud] { hud->OnWarningButtonClick(); }, hud);
  warning->gameObject()->SetActive(false);
  hud->WarningObject = warning;
  hud->CamOnWarning = {0.0f, 180.0f, 0.0f};

  // The play button near the bottom; it slides off the screen when the battle starts.
  ui::RectTransform* play = Widget("PlayButton", root, {0.5f, 0.0f}, {0.0f, 563.0f}, {560.0f, 180.0f});
  auto* playImage = play->gameObject()->AddComponent<ui::Image>();
  playImage->sprite = "PlayButton";
  playImage->color = {0.2f, 0.68f, 0.3f, 1.0f};
  Label(play->gameObject(), "PLAY", 84);
  play->gameObject()->AddComponent<ui::Button>()->onClick.AddListener([hud] { hud->PlayButton(); }, hud);
  AddButtonFeedback(*play->gameObject());
  hud->PlayButtonRect = play;

  // The screen fade, in front of everything; the HUD hides it when it starts.
  GameObject* fade = Stretched("Fade", root)->gameObject();
  auto* fadeImage = fade->AddComponent<ui::Image>();
  fadeImage->color = {0.0f, 0.0f, 0.0f, 1.0f};
  fadeImage->raycastTarget = false;
  fade->AddComponent<eng::Animator>()->SetController(Clips({{"FadeIn", 0.5f}}));
  hud->FadeObject = fade;
}

}  // namespace content
