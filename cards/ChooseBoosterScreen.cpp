/*
 * Runs the booster choice from the offer to the hand-over. ShowBoosterSelection fills the slots
 * and shows the screen; a tapped slot calls OnSelectedCard, which starts the Choose sequence.
 * Choose hides the screen and sends the card to DefenceHooks or, before the battle, to the card
 * animation event, with ApplySkippedAnimation taking over when nothing listens. offered_ tells
 * Start that an offer has already come, while chosen_ is cleared by each offer and set by its
 * first tap.
 */
#include "cards/ChooseBoosterScreen.h"

#include <cstddef>
#include <string_view>

#include "cards/CardScriptable.h"
#include "cards/DeckManager.h"
#include "cards/DefenceHooks.h"
#include "core/BattleHooks.h"
#include "core/CardOrBooster.h"
#include "core/GameManager.h"
#include "core/UIEvents.h"
#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace {
eng::Handle<ChooseBoosterScreen> g_instance;
// Clears the static handle on a reset, so the next world does not begin with the last one's
// screen.
eng::ResetHook g_reset{[] { g_instance = nullptr; }};

constexpr float kChosenScale = 2.0f;
constexpr float kChosenGrowSeconds = 1.0f;

void ShowOnly(const eng::Handle<eng::GameObject>& view, bool shown) {
  if (view) view->SetActive(shown);
}
}  // namespace

ChooseBoosterScreen* ChooseBoosterScreen::Instance() { return g_instance.Get(); }

void ChooseBoosterScreen::Awake() {
  g_instance = this;
  UIEvents::OnShowBoosterSelection.Subscribe(this, &ChooseBoosterScreen::ShowBoosterSelection);
  UIEvents::OnHideBooster.Subscribe(this, &BaseScreen::Hide);
}

void ChooseBoosterScreen::Start() {
  // Awake has already subscribed, so an offer may arrive before Start; hiding without this test
  // would close it.
  if (!offered_) Hide();
}

void ChooseBoosterScreen::OnDestroy() {
  UIEvents::OnShowBoosterSelection.Unsubscribe(this, &ChooseBoosterScreen::ShowBoosterSelection);
  UIEvents::OnHideBooster.Unsubscribe(this, &BaseScreen::Hide);
  // Another screen may have registered itself in its own Awake since, and its entry must stay.
  if (g_instance.Get() == this) g_instance = nullptr;
}

void ChooseBoosterScreen::Show() {
  transform().localScale = glm::vec3(1.0f);
  BaseScreen::Show();
}

bool ChooseBoosterScreen::ChoiceGoesToAnimation() {
  // Before the battle starts: a later choice (between waves, whatever the pop-up rate) is applied
  // at once, so the deck's groups are never fielded twice.
  return !GameManager::IsGameStart && !BattleHooks::IsOnBoarding();
}

void ChooseBoosterScreen::ShowBoosterSelection(const std::vector<CardScriptable*>& boosterObjects) {
  offered_ = true;
  chosen_ = false;
  ShowOnly(_cardArea, ChoiceGoesToAnimation());
  // The deck-card views show the selected card of their type; none exist yet (left unset).
  const std::pair<const eng::Handle<eng::GameObject>*, std::string_view> views[] = {
      {&_RangeCard, "DeckCardRangeConfig"},
      {&_MeleeCard, "DeckCardMeleeConfig"},
      {&_WeaponCard, "DeckCardWeaponConfig"},
  };
  DeckManager* deck = DeckManager::Instance();
  for (const auto& [view, type] : views) {
    if (!*view) continue;
    ShowOnly(*view, deck && deck->GetSelectedCardInstance(type).has_value());
  }
  // Choose switches the layout off after a tap, so each offer has to switch it on again.
  if (_boosterLayout) _boosterLayout->SetEnabled(true);

  bool special = false;
  for (std::size_t i = 0; i < _boosterCards.size(); ++i) {
    Card* slot = _boosterCards[i].Get();
    if (!slot) continue;
    // With three slots and two offered cards, slot 2 gets nullptr and is hidden silently. An empty
    // card inside the offer hides its slot too, but is logged.
    CardScriptable* card = i < boosterObjects.size() ? boosterObjects[i] : nullptr;
    if (!card) {
      if (i < boosterObjects.size())
        eng::log::Warning(
            std::string("The booster offer's card ").append(std::to_string(i)).append(" is empty"));
      slot->gameObject()->SetActive(false);
      continue;
    }
    slot->gameObject()->SetActive(true);
    slot->Init(card, [this](Card* chosen) { OnSelectedCard(chosen); });
    eng::Tweens::KillOf(slot->gameObject());  // the last choice's growth, if still running
    slot->transform().localScale = glm::vec3(1.0f);
    // For an offer of good, good, normal, the first card becomes the special one and the second is
    // shown as a normal card. Moving the slot changes its sibling order but not _boosterCards, so
    // index i still matches the offer.
    if (card->IsGood && !special) {
      special = true;
      slot->gameObject()->SetAsLastSibling();
      slot->SetRv(true);
    } else {
      // Needed on reused slots: it removes the badge of an earlier offer and, in the wave-level
      // mode, restores the normal background, which Init does not set there.
      slot->SetRv(false);
    }
  }
  Show();
}

void ChooseBoosterScreen::OnSelectedCard(Card* card) {
  // One choice per offer: a second tap before the slots hide would start a second presentation.
  if (!card || chosen_) return;
  chosen_ = true;
  // Free-running: Hide deactivates this object while the choice goes on.
  eng::Sequences::StartFree(Choose(eng::Handle<Card>(card)));
}

eng::Sequence ChooseBoosterScreen::Choose(eng::Handle<Card> chosen) {
  // The screen or the card may be gone after the wait, so both are kept as handles and looked up
  // again before use.
  const eng::Handle<ChooseBoosterScreen> self(this);
  // With the layout on, hiding the other slots and moving the chosen one last could shift the card
  // while it grows.
  if (_boosterLayout) _boosterLayout->SetEnabled(false);
  co_await eng::WaitFrames{1};
  ChooseBoosterScreen* screen = self.Get();
  Card* card = chosen.Get();
  if (!screen || !card) co_return;
  CardScriptable* data = card->cardData;
  for (const eng::Handle<Card>& slot : screen->_boosterCards) {
    if (!slot) continue;
    if (slot.Get() != card) {
      slot->gameObject()->SetActive(false);
    } else {
      card->gameObject()->SetAsLastSibling();
      eng::Tweens::Scale(card->transform(), kChosenScale, kChosenGrowSeconds);
    }
  }
  screen->Hide();
  // Asked again instead of remembered from the offer, because the battle may have started in
  // between.
  if (!ChoiceGoesToAnimation()) {
    DefenceHooks::SelectCard(data, screen->gameObject());
    screen->Hide();
    co_return;
  }
  DeckManager* deck = DeckManager::Instance();
  // Kept in members because the list below holds pointers into them, and those must stay valid
  // after this sequence ends. The next choice overwrites them.
  screen->ranged_ = deck ? deck->GetSelectedCardInstance("DeckCardRangeConfig") : std::nullopt;
  screen->melee_ = deck ? deck->GetSelectedCardInstance("DeckCardMeleeConfig") : std::nullopt;
  // The order is ranged, melee, chosen card. A missing deck card keeps its place as a null entry,
  // so the list has three entries in either case.
  const std::vector<CardOrBooster> cards{
      screen->ranged_ ? &*screen->ranged_ : static_cast<DeckCardInstance*>(nullptr),
      screen->melee_ ? &*screen->melee_ : static_cast<DeckCardInstance*>(nullptr),
      data,
  };
  // The card animation applies the list and starts the battle. Counted before the raise: while no
  // listener exists the list is applied here instead.
  const bool animated = UIEvents::OnShowCardAnimationScreen.Count() > 0;
  UIEvents::ShowCardAnimationScreen(cards);
  if (!animated) ApplySkippedAnimation(data);
}

void ChooseBoosterScreen::ApplySkippedAnimation(CardScriptable* chosen) {
  DefenceHooks::ActivateRangedCard();
  DefenceHooks::ActivateMeleeCard();
  DefenceHooks::ActivateCard(chosen);
  // Comes last, so the groups and the card are already activated when the battle starts. Without a
  // GameManager they are still activated, but nothing is started.
  if (GameManager* manager = GameManager::Instance()) manager->OnGameStart();
}
