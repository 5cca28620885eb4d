#pragma once
// The defence cards of one battle: offers up to three cards (flying card views in the revamp
// modes, the booster screen in the wave-level mode), puts the chosen card into play (a piece on
// the battlefield, a soldier upgrade or a booster), brings back the pieces still in play at each
// scene start, and places the deck's soldier groups.
//
// Saved keys (integers): "DefenceSelected" + Id (levels the card's piece stays in play; above 0:
// in play and not offered) and "LevelAttemp" + level number (1 once a card was taken there).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Sequence.h"

class CardScriptable;
class CardSoldierGroup;
namespace battle {
struct DefenceCards;
}
namespace eng::ui {
class Image;
class RectTransform;
class Text;
}  // namespace eng::ui

class DefenceManager : public eng::Component {
 public:
  template <class T>
  using H = eng::Handle<T>;

  // The manager of the loaded battle, or nullptr.
  static DefenceManager* Instance();

  // The content the card lists point into, kept alive with the manager.
  std::shared_ptr<battle::DefenceCards> Cards;
  // Content. The slots (left, middle, right) where offered views come to rest.
  std::vector<H<eng::ui::RectTransform>> RefPosition;
  std::vector<CardScriptable*> _cardsData;  // the cards are owned by the content
  CardScriptable* _OnboardingCard = nullptr;
  std::string _cardTemplate;  // template of a card view (a Card on its root)
  std::vector<int> _activatedCard;
  std::vector<H<eng::GameObject>> _cardsObject;
  std::vector<CardScriptable*> _defaultObstacles;
  std::vector<CardScriptable*> _bestObstacles;
  std::vector<CardScriptable*> _selectedCards;
  std::function<void()> onComplete;
  H<eng::ui::Text> LabelText;
  bool IsCardSelected = false;
  std::vector<H<eng::GameObject>> _activatedCards;
  H<CardSoldierGroup> _rangedGroup;
  H<CardSoldierGroup> _meleeGroup;
  bool ShouldSkipCard = false;
  // The dim behind the offered views (this object's image); it takes no touches.
  H<eng::ui::Image> Dim;
  // Template names that the game does not build yet: a card naming one is not offered (as a
  // card in play is not) until the template exists. Any other unknown template is an error and
  // the card counts as having none.
  std::vector<std::string> TemplatesToCome;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Makes an offer; onFinished runs once the offer is over (at once when nothing is offered).
  void ShowCard(std::function<void()> onFinished);
  // The player took `card`; `cardObject` is the chosen view (or the booster screen). A second
  // call in the same offer is ignored.
  void SelectCard(CardScriptable* card, eng::GameObject* cardObject);
  // Puts a card into play.
  void ActivateCard(CardScriptable* card);
  // Place the deck's selected ranged or melee soldier group; nothing without one.
  void ActivateRangedCard();
  void ActivateMeleeCard();

  const std::vector<CardScriptable*>& CardData() const { return _cardsData; }
  // Factors for the card weapons: the largest BoostPower taken in this battle, at least 1; 1
  // outside the wave-level mode.
  float DamageMultiplier() const;
  float SpeedMultiplier() const;
  // Ids of the pieces placed in this battle, in placing order.
  const std::vector<int>& PlacedIds() const { return placed_; }
  // Ids of every card the manager knows (revamp list, both pools, the onboarding card), for the
  // flow controller's reset every 40 levels.
  std::vector<int> AllCardIds() const;

  // The developer key B: take every pooled card (wave-level mode) or place every card not in
  // play (revamp modes).
  void TakeEveryCard();

  // A card's template when it exists; "" for none, one still to come or an unknown one.
  std::string PlacedTemplate(const CardScriptable& card) const;
  // The card names a template still to come.
  bool IsPending(const CardScriptable& card) const;

  static std::string SelectedKey(int id) { return std::string("DefenceSelected").append(std::to_string(id)); }
  static std::string AttemptKey(int level) {
    return std::string("LevelAttemp").append(std::to_string(level));
  }

 private:
  eng::Sequence ShowCardSequence();
  eng::Sequence FlyIn();
  void BuildRevampViews();
  void AddView(CardScriptable* card, bool special);
  void ClearViews();
  bool Offerable(const CardScriptable& card) const;
  eng::GameObject* PlacePiece(const CardScriptable& card);
  void ActivateGroup(const char* type, H<CardSoldierGroup>& slot);
  void RunComplete();
  void ReportUnknownTemplates() const;

  std::vector<int> placed_;
  std::vector<CardScriptable*> allCards_;  // the content's revamp list, sorted, kept as loaded
};
