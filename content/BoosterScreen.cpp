/*
 * Builds the wave-level booster choice as a screen template, plus the card view that the battle's
 * card offer reuses. The template's function fills a screen object from back to front: dim, title,
 * then a centred row of three slots. It hands the row's layout and each slot's Card to the
 * ChooseBoosterScreen component, and BuildCardView likewise stores the widgets it creates in the
 * Card's own fields. Code that fills a card later can therefore go through those pointers instead
 * of looking widgets up by name.
 */
#include "content/BoosterScreen.h"

#include "content/Motion.h"
#include "content/Screens.h"
#include "content/Widgets.h"

#include <string>

#include "cards/BoostSelectItem.h"
#include "cards/Card.h"
#include "cards/ChooseBoosterScreen.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace content {
namespace {

using eng::GameObject;
namespace ui = eng::ui;

constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr glm::vec4 kGold{1.0f, 0.8f, 0.2f, 1.0f};
constexpr glm::vec2 kCardSize{300.0f, 440.0f};
constexpr float kCardSpacing = 40.0f;
constexpr int kBoosterSlots = 3;
// The loop multiplies this by i + 1, so the three cards wait 0.1, 0.2 and 0.3 s; even the first
// one does not pop at once.
constexpr float kCardPopDelay = 0.1f;  // seconds between the cards' pops

}  // namespace

// Adds its own Card, Image and Button, so the root must not carry them yet. It leaves the root's
// size to the caller, while the child offsets below are laid out for 300 x 440.
Card* BuildCardView(GameObject& root) {
  auto* card = root.AddComponent<Card>();
  // The background is the card's touch target; the texts and pictures let touches through.
  auto* background = root.AddComponent<ui::Image>();
  background->sprite = "CardBackground";
  background->color = {0.2f, 0.25f, 0.38f, 1.0f};
  card->_backgroundImage = background;
  card->_NormalBackground = "CardBackground";
  card->_RVBackground = "CardBackgroundSpecial";

  card->_nameText = Label("Name", &root, {0.5f, 1.0f}, {0.0f, -50.0f}, {280.0f, 70.0f}, 40);

  auto* icon = Widget("Icon", &root, {0.5f, 0.5f}, {0.0f, 20.0f}, {200.0f, 200.0f})
                   ->gameObject()
                   ->AddComponent<ui::Image>();
  icon->raycastTarget = false;
  card->_icon = icon;

  GameObject* frame = Widget("LevelFrame", &root, {0.5f, 0.0f}, {0.0f, 60.0f}, {260.0f, 70.0f})->gameObject();
  auto* frameImage = frame->AddComponent<ui::Image>();
  frameImage->sprite = "CardTextFrame";
  frameImage->color = {0.05f, 0.07f, 0.12f, 0.85f};
  frameImage->raycastTarget = false;
  // The frame is stored rather than the text, so hiding the level object also hides the text
  // inside it.
  card->_levelObject = frame;
  card->_additionalText = Label("AdditionalText", frame, {0.5f, 0.5f}, {0.0f, 0.0f}, {250.0f, 60.0f}, 32);

  GameObject* badge =
      Widget("SpecialBadge", &root, {1.0f, 1.0f}, {-30.0f, -30.0f}, {90.0f, 90.0f})->gameObject();
  auto* badgeImage = badge->AddComponent<ui::Image>();
  badgeImage->sprite = "SpecialBadge";
  badgeImage->color = kGold;
  badgeImage->raycastTarget = false;
  // A new card starts as a normal one: the badge stays hidden until something activates it through
  // _rvObject.
  badge->SetActive(false);
  card->_rvObject = badge;

  root.AddComponent<ui::Button>()->onClick.AddListener([card] { card->OnClick(); }, card);
  return card;
}

ScreenTemplate ChooseBoosterScreenTemplate() {
  return {
      ::ScreenType::BoosterSelectScreen,
      {"ChooseBoosterScreen", [](GameObject& screenObject) {
         screenObject.AddComponent<ui::RectTransform>()->Stretch();
         // The dim behind the cards takes the touches that miss them.
         auto* dim = screenObject.AddComponent<ui::Image>();
         dim->color = kDim;
         auto* screen = screenObject.AddComponent<ChooseBoosterScreen>();
         screen->ScreenType = ::ScreenType::BoosterSelectScreen;

         Label("Title", &screenObject, {0.5f, 0.5f}, {0.0f, 330.0f}, {900.0f, 100.0f}, 56)->text =
             "选择一张卡牌";

         // Three cards and the two gaps between them: 3 * 300 + 2 * 40 = 980 units.
         const float rowWidth = kBoosterSlots * kCardSize.x + (kBoosterSlots - 1) * kCardSpacing;
         auto* row = Widget("Boosters", &screenObject, {0.5f, 0.5f}, {0.0f, -20.0f}, {rowWidth, kCardSize.y});
         auto* layout = row->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
         layout->spacing = kCardSpacing;
         layout->childAlignment = ui::Alignment::MiddleCenter;
         screen->_boosterLayout = layout;

         for (int i = 0; i < kBoosterSlots; ++i) {
           const std::string name = std::string("Booster").append(std::to_string(i));
           // The slots are all created at offset zero, because the layout group spreads them along
           // the row.
           GameObject* slot =
               Widget(name.c_str(), row->gameObject(), {0.0f, 1.0f}, {0.0f, 0.0f}, kCardSize)->gameObject();
           slot->AddComponent<BoostSelectItem>();
           screen->_boosterCards.emplace_back(BuildCardView(*slot));
           // The cards pop in one after another each time an offer shows them.
           AddEntryPop(*slot, kCardPopDelay * static_cast<float>(i + 1));
         }
       }}};
}

}  // namespace content
