#pragma once
// The wave-level mode's booster choice: shows up to three offered defence cards (the first best
// card is the special one, placed last) beside the deck's selected cards, and hands the choice on.
// A choice made before the battle starts goes, with the deck's ranged and melee cards, to the card
// animation (UIEvents.ShowCardAnimationScreen); any later one goes to the defence manager at once.
//
// While no card animation screen exists (nothing listens to OnShowCardAnimationScreen), the
// screen applies a pre-battle list itself, as an animation skipped at once would: the deck's
// ranged group, its melee group, the chosen card, then the battle starts.
//
// The deck-card views (_RangeCard, _MeleeCard, _WeaponCard) and _cardArea are the deck screens'
// card item views, which do not exist yet; they stay empty handles and are skipped.
#include <optional>
#include <vector>

#include "cards/Card.h"
#include "cards/DeckCardInstance.h"
#include "core/BaseScreen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Sequence.h"
#include "platform/ui/HorizontalLayoutGroup.h"

class CardScriptable;

class ChooseBoosterScreen : public BaseScreen {
 public:
  template <class T>
  using H = eng::Handle<T>;

  ChooseBoosterScreen() { ScreenType = ::ScreenType::BoosterSelectScreen; }

  // The screen of the run, or nullptr.
  static ChooseBoosterScreen* Instance();

  // ---- content ---------------------------------------------------------------------------
  std::vector<H<Card>> _boosterCards;  // the slots, in sibling order
  H<eng::GameObject> _RangeCard;       // card item views of the deck screens: none yet
  H<eng::GameObject> _MeleeCard;
  H<eng::GameObject> _WeaponCard;
  H<eng::ui::HorizontalLayoutGroup> _boosterLayout;
  H<eng::GameObject> _cardArea;  // none yet

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Show() override;
  // Shows an offer (see the header comment); taps on it count once.
  void ShowBoosterSelection(const std::vector<CardScriptable*>& boosterObjects);
  // A slot's action: the first call of an offer starts the choice's sequence; later ones (a
  // second tap before the slots hide) are ignored.
  void OnSelectedCard(Card* card);

  // Whether a choice now goes to the card animation: before the battle starts and outside
  // onboarding.
  static bool ChoiceGoesToAnimation();
  // The pre-battle list applied as an animation skipped at once would, for while no card
  // animation screen exists.
  static void ApplySkippedAnimation(CardScriptable* chosen);

 private:
  eng::Sequence Choose(eng::Handle<Card> chosen);

  bool offered_ = false;  // an offer arrived (Start then leaves the screen shown)
  bool chosen_ = false;   // the running offer's card is taken
  // The deck cards named by the last list raised for the card animation; they outlive the raise.
  std::optional<DeckCardInstance> ranged_;
  std::optional<DeckCardInstance> melee_;
};
