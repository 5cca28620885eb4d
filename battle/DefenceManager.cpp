/*
 * Runs the card offer of a battle and keeps track of what was taken. Awake publishes the manager
 * through global hooks, and Start brings back pieces whose saved countdown is still above zero.
 * ShowCard stores a continuation and starts a coroutine that builds the offer; the pick comes back
 * through SelectCard to ActivateCard, which writes the saved keys, applies the card and finally
 * lets RunComplete hand control back to the flow. In the wave-level mode the offer is drawn at
 * random from two pools and the saved picks are zeroed at each Start; in the other modes it is
 * read in Id order from a sorted list and picks last across levels.
 */
#include "battle/DefenceManager.h"

#include <algorithm>
#include <utility>

#include "battle/CardSoldierGroup.h"
#include "battle/SoldierUpgradation.h"
#include "cards/Card.h"
#include "cards/CardScriptable.h"
#include "cards/DeckManager.h"
#include "cards/DefenceHooks.h"
#include "core/BattleHooks.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/RemoteConfigLoader.h"
#include "core/UIEvents.h"
#include "core/UIManager.h"
#include "core/UsefulExtensions.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Reset.h"
#include "platform/data/KeyValueStore.h"
#include "platform/device/Input.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace {

eng::Handle<DefenceManager> g_instance;
eng::ResetHook g_reset{[] { g_instance.Reset(); }};

constexpr float kDimAlpha = 0.39f;
constexpr float kDropHeight = 5.0f;   // units above the placed position
constexpr float kDropSeconds = 0.7f;  // in-out-quart
constexpr float kRevampDropDelay = 0.9f;
// With 0.1 the third view (k = 2) starts 0.2 s after the first.
constexpr float kStagger = 0.1f;  // seconds between one view and the next

bool WaveLevel() { return RemoteConfigLoader::IsWaveLevelMode(); }
// A key that was never written reads as 0, the same as a card that is not in play.
int Saved(int id) { return eng::Store().GetInt(DefenceManager::SelectedKey(id), 0); }
bool Removed(int id) {
  const std::vector<int>& removed = RemoteConfigLoader::CardsConfig.RemovedIds;
  return std::find(removed.begin(), removed.end(), id) != removed.end();
}
// The base card, when set, must have been taken with its value exactly 1.
bool BaseAllows(const CardScriptable& card) { return !card.baseCard || Saved(card.baseCard->Id) == 1; }

// Removes every occurrence and keeps the order of the rest; a card that is not in the list changes
// nothing.
void Erase(std::vector<CardScriptable*>& list, CardScriptable* card) {
  list.erase(std::remove(list.begin(), list.end(), card), list.end());
}

// Slots for n views: 3 -> 0, 1, 2; 2 -> 0, 2; 1 -> 1.
int SlotOf(std::size_t views, std::size_t k) {
  if (views == 1) return 1;
  if (views == 2) return k == 0 ? 0 : 2;
  // BuildRevampViews leaves at most three views, so k stays within 0 to 2 here.
  return static_cast<int>(k);
}

}  // namespace

DefenceManager* DefenceManager::Instance() { return g_instance.Get(); }

// The hooks look the manager up on each call and do not capture `this`, so a call made without a
// live manager does nothing, or just runs its continuation.
void DefenceManager::Awake() {
  g_instance = this;
  BattleHooks::showCard = [](const std::function<void()>& onFinished) {
    if (DefenceManager* manager = Instance()) {
      manager->ShowCard(onFinished);
    } else if (onFinished) {
      // Without a manager there is no offer, and the caller's flow would wait forever if its
      // continuation were dropped.
      onFinished();
    }
  };
  BattleHooks::defenceCardIds = [] { return Instance() ? Instance()->AllCardIds() : std::vector<int>{}; };
  DefenceHooks::selectCard = [](CardScriptable* card, eng::GameObject* object) {
    if (DefenceManager* manager = Instance()) manager->SelectCard(card, object);
  };
  DefenceHooks::activateCard = [](CardScriptable* card) {
    if (DefenceManager* manager = Instance()) manager->ActivateCard(card);
  };
  DefenceHooks::activateRangedCard = [] {
    if (DefenceManager* manager = Instance()) manager->ActivateRangedCard();
  };
  DefenceHooks::activateMeleeCard = [] {
    if (DefenceManager* manager = Instance()) manager->ActivateMeleeCard();
  };
}

void DefenceManager::Start() {
  // BuildRevampViews walks this list from the front, so lower Ids are offered first. The stable
  // sort keeps the content's order among equal Ids.
  std::stable_sort(_cardsData.begin(), _cardsData.end(),
                   [](const CardScriptable* a, const CardScriptable* b) { return a->Id < b->Id; });
  // The copy is needed because the wave-level mode overwrites _cardsData with each offer, while
  // AllCardIds must still report the full list.
  allCards_ = _cardsData;
  ReportUnknownTemplates();
  if (WaveLevel()) {
    // Nothing carries over between levels.
    for (const CardScriptable* card : _cardsData) eng::Store().SetInt(SelectedKey(card->Id), 0);
    return;
  }
  const int removeAfter = RemoteConfigLoader::CardsConfig.RemoveCardAfterXLevel;
  // Each start uses up one level of the countdown. With removeAfter 3 a pick saves 3; the next
  // three starts place the piece and leave 2, 1 and 0, and the fourth places nothing. With
  // removeAfter 0 the saved 1 is never lowered, so the piece comes back each time.
  for (const CardScriptable* card : _cardsData) {
    const int v = Saved(card->Id);
    // A card without an existing template is skipped before the countdown, so its saved value
    // stays as it is.
    if (v <= 0 || PlacedTemplate(*card).empty()) continue;
    PlacePiece(*card);
    _activatedCard.push_back(card->Id);
    if (removeAfter > 0) eng::Store().SetInt(SelectedKey(card->Id), v - 1);
  }
}

void DefenceManager::Update() {
  if (eng::Input::GetKeyDown("b")) TakeEveryCard();
}

void DefenceManager::OnDestroy() {
  // The handles are tested because a piece may already have been destroyed during the battle.
  for (const H<eng::GameObject>& piece : _activatedCards)
    if (piece) eng::Destroy(piece.Get());
  // The deck groups have no parent: they would outlive the battle.
  if (_rangedGroup) eng::Destroy(_rangedGroup->gameObject());
  if (_meleeGroup) eng::Destroy(_meleeGroup->gameObject());
  // Only the registered manager clears the hooks. If another one has taken over in its Awake, the
  // hooks now serve that one and must stay.
  if (g_instance.Get() != this) return;
  g_instance.Reset();
  BattleHooks::showCard = nullptr;
  BattleHooks::defenceCardIds = nullptr;
  DefenceHooks::selectCard = nullptr;
  DefenceHooks::activateCard = nullptr;
  DefenceHooks::activateRangedCard = nullptr;
  DefenceHooks::activateMeleeCard = nullptr;
}

// ---- templates -------------------------------------------------------------------------------

bool DefenceManager::IsPending(const CardScriptable& card) const {
  // The existence test comes first, so a name left in TemplatesToCome stops mattering once its
  // template exists.
  if (card.Template.empty() || eng::Templates::Find(card.Template)) return false;
  return std::find(TemplatesToCome.begin(), TemplatesToCome.end(), card.Template) != TemplatesToCome.end();
}

std::string DefenceManager::PlacedTemplate(const CardScriptable& card) const {
  if (card.Template.empty() || !eng::Templates::Find(card.Template)) return {};
  return card.Template;
}

// A card can sit in several lists; `seen` makes sure it is reported once.
void DefenceManager::ReportUnknownTemplates() const {
  std::vector<const CardScriptable*> seen;
  auto check = [&](const CardScriptable* card) {
    if (!card || std::find(seen.begin(), seen.end(), card) != seen.end()) return;
    seen.push_back(card);
    if (card->Template.empty() || eng::Templates::Find(card->Template) || IsPending(*card)) return;
    eng::log::Error(std::string("Defence card ")
                        .append(std::to_string(card->Id))
                        .append(" \"")
                        .append(card->CardName)
                        .append("\" names the template \"")
                        .append(card->Template)
                        .append("\", which does not exist: it places nothing"));
  };
  for (const CardScriptable* card : _cardsData) check(card);
  for (const CardScriptable* card : _defaultObstacles) check(card);
  for (const CardScriptable* card : _bestObstacles) check(card);
  check(_OnboardingCard);
}

std::vector<int> DefenceManager::AllCardIds() const {
  std::vector<int> ids;
  auto add = [&ids](const CardScriptable* card) {
    if (card && std::find(ids.begin(), ids.end(), card->Id) == ids.end()) ids.push_back(card->Id);
  };
  // Before Start has run allCards_ is still empty, so _cardsData stands in for it. Ids shared by
  // several lists are added once.
  for (const CardScriptable* card : allCards_.empty() ? _cardsData : allCards_) add(card);
  for (const CardScriptable* card : _defaultObstacles) add(card);
  for (const CardScriptable* card : _bestObstacles) add(card);
  for (const CardScriptable* card : _selectedCards) add(card);
  add(_OnboardingCard);
  return ids;
}

// ---- the offer -------------------------------------------------------------------------------

void DefenceManager::ShowCard(std::function<void()> onFinished) {
  IsCardSelected = false;
  onComplete = std::move(onFinished);
  ClearViews();
  StartCoroutine([this]() -> eng::Sequence { return ShowCardSequence(); });
}

void DefenceManager::ClearViews() {
  for (const H<eng::GameObject>& view : _cardsObject)
    if (view) eng::Destroy(view.Get());
  _cardsObject.clear();
}

// Runs the continuation once: it is cleared before it runs, so a later activation (the developer
// key, the card animation) never runs it again.
void DefenceManager::RunComplete() {
  // Moving it into a local also lets the continuation call ShowCard itself: the new continuation
  // it stores is not wiped afterwards.
  std::function<void()> next = std::move(onComplete);
  onComplete = nullptr;
  if (next) next();
}

// A card with no template passes, since upgrades and boosters need no piece; only a template still
// to come holds a card back. Values of 0 and below both count as not in play.
bool DefenceManager::Offerable(const CardScriptable& card) const {
  return Saved(card.Id) <= 0 && !Removed(card.Id) && BaseAllows(card) && !IsPending(card);
}

eng::Sequence DefenceManager::ShowCardSequence() {
  if (WaveLevel()) {
    // In this mode _cardsData is the current offer, rebuilt each time, and is what CardData
    // returns.
    _cardsData.clear();
    // A card whose piece is still to come stays in its pool but is not drawn.
    const auto ready = [this](std::vector<CardScriptable*> list) {
      std::erase_if(list, [this](const CardScriptable* c) { return !c || IsPending(*c); });
      return list;
    };
    if (const std::vector<CardScriptable*> best = ready(_bestObstacles);
        DataManager::CanDisplayRV() && !best.empty())
      _cardsData.push_back(UsefulExtensions::GetRandom(best));
    // The draw works on a filtered copy: an erased entry cannot be drawn again in this offer, yet
    // the real pool shrinks only when a card is taken. A best card already in the offer leaves two
    // places to fill, and a short pool simply gives a smaller offer.
    std::vector<CardScriptable*> pool = ready(_defaultObstacles);
    while (!pool.empty() && _cardsData.size() < 3) {
      const int index = eng::SharedRandom().Range(0, static_cast<int>(pool.size()));
      _cardsData.push_back(pool[static_cast<std::size_t>(index)]);
      pool.erase(pool.begin() + index);
    }
    // Onboarding replaces whatever was drawn. If no onboarding card is set, the null is removed by
    // the next step and the empty offer ends at once.
    if (BattleHooks::IsOnBoarding()) _cardsData = {_OnboardingCard};
    std::erase(_cardsData, nullptr);
    if (_cardsData.empty()) {
      RunComplete();
    } else {
      UIEvents::ShowBoosterSelection(_cardsData);
    }
    co_return;
  }
  BuildRevampViews();
  // Without any view there is nothing to pick, so the continuation has to run here.
  if (_cardsObject.empty()) {
    RunComplete();
    co_return;
  }
  co_await FlyIn();
}

void DefenceManager::BuildRevampViews() {
  const bool rv = DataManager::CanDisplayRV();
  // An IsGood card is held back for the special place only while `rv` is true; otherwise it
  // competes as an ordinary card.
  for (CardScriptable* card : _cardsData) {
    if (card->IsGood && rv) {
      eng::log::Error("Ignoring Card");
      continue;
    }
    if (_cardsObject.size() >= 3 || !Offerable(*card)) continue;
    AddView(card, false);
  }
  if (rv) {
    // The special card honours the same skips as the others (withdrawn remotely, base not taken).
    for (CardScriptable* card : _cardsData) {
      if (!card->IsGood || Saved(card->Id) >= 1 || !Offerable(*card)) continue;
      AddView(card, true);
      // The special view is added last and takes the third ordinary one's place. With views 0, 1,
      // 2 and the special at 3, index 2 is removed and the special moves down to 2. The view is
      // destroyed first because erasing drops the handle to it.
      if (_cardsObject.size() == 4) {
        eng::Destroy(_cardsObject[2].Get());
        _cardsObject.erase(_cardsObject.begin() + 2);
      }
      // One special card per offer, even if several qualify.
      break;
    }
  }
  // Naming waits until the set is final, so the numbers follow the positions that SlotOf uses.
  for (std::size_t k = 0; k < _cardsObject.size(); ++k)
    if (_cardsObject[k]) _cardsObject[k]->name = std::string("Card").append(std::to_string(k));
}

void DefenceManager::AddView(CardScriptable* card, bool special) {
  eng::GameObject* view = eng::Instantiate(_cardTemplate, gameObject());
  // A view that could not be built is not added, so it does not count towards the limit of three.
  if (!view || eng::IsDestroyed(view)) return;  // logged
  if (Card* shown = view->GetComponent<Card>()) {
    shown->Init(card, nullptr);
    if (special) shown->SetRv(true);
  }
  // Starts at zero size so that FlyIn can grow it.
  view->transform().localScale = glm::vec3(0.0f);
  _cardsObject.push_back(view);
}

// The label opens after 0.2 s while the views grow for 0.5 s each, then the views travel to their
// slots for 0.7 s. Both steps use the same stagger, so a view sets off about when it has finished
// growing: the third grows from 0.4 to 0.9 s and travels from 0.9 to 1.6 s.
eng::Sequence DefenceManager::FlyIn() {
  if (LabelText) {  // hidden by the last pick
    LabelText->gameObject()->SetActive(true);
    // Flat and transparent, ready for the ScaleY and Fade that open it after the wait.
    LabelText->transform().localScale = {1.0f, 0.0f, 1.0f};
    eng::ui::UiTweens::Fade(LabelText.Get(), 0.0f, 0.0f);
  }
  if (Dim) eng::ui::UiTweens::Fade(Dim.Get(), kDimAlpha, 0.3f);
  co_await eng::WaitGameSeconds{0.2f};
  if (LabelText) {
    eng::Tweens::ScaleY(LabelText->transform(), 1.0f, 0.35f);
    eng::ui::UiTweens::Fade(LabelText.Get(), 1.0f, 0.25f);
  }
  for (std::size_t k = 0; k < _cardsObject.size(); ++k)
    if (_cardsObject[k])
      eng::Tweens::Scale(_cardsObject[k]->transform(), 1.0f, 0.5f)
          .SetEase(eng::Ease::InBounce)
          .SetDelay(kStagger * static_cast<float>(k));
  co_await eng::WaitGameSeconds{0.5f};
  if (RefPosition.size() < 3 && !_cardsObject.empty())
    eng::log::Warning(std::string("DefenceManager has ")
                          .append(std::to_string(RefPosition.size()))
                          .append(" of its 3 card slots: the views go to the slots there are"));
  for (std::size_t k = 0; k < _cardsObject.size(); ++k) {
    // The handles are read again after the waits, as a view may have been destroyed in between.
    eng::GameObject* view = _cardsObject[k].Get();
    if (!view || RefPosition.empty()) continue;
    // The clamp sends surplus views to the last slot: with only two slots, the third view's slot 2
    // becomes 1.
    const std::size_t slot = std::min<std::size_t>(static_cast<std::size_t>(SlotOf(_cardsObject.size(), k)),
                                                   RefPosition.size() - 1);
    eng::ui::RectTransform* target = RefPosition[slot].Get();
    auto* rect = view->GetComponent<eng::ui::RectTransform>();
    if (!target || !rect) continue;
    view->SetActive(true);
    const float delay = kStagger * static_cast<float>(k);
    eng::ui::UiTweens::AnchorPos(rect, target->anchoredPosition, 0.7f).SetDelay(delay);
    eng::Tweens::LocalRotate(view->transform(), target->transform().localEulerAngles(), 0.7f).SetDelay(delay);
  }
}

void DefenceManager::SelectCard(CardScriptable* card, eng::GameObject* cardObject) {
  if (IsCardSelected || !card) return;
  // This sets IsCardSelected, which blocks a second pick. For a card that places nothing and is no
  // upgrade, the continuation has already run when the call returns.
  ActivateCard(card);
  if (!WaveLevel()) {
    if (cardObject) eng::Tweens::Scale(cardObject->transform(), 0.0f, 0.2f);
    for (const H<eng::GameObject>& view : _cardsObject) {
      eng::GameObject* other = view.Get();
      if (!other || other == cardObject || !other->activeSelf()) continue;
      auto* rect = other->GetComponent<eng::ui::RectTransform>();
      if (!rect) continue;
      // The slide ends 1.2 s after the pick, and a new offer may have destroyed the view by then,
      // so the callback holds a handle and tests it.
      H<eng::GameObject> hide = other;
      eng::ui::UiTweens::AnchorPosX(rect, 600.0f, 0.5f).SetDelay(0.7f).OnComplete([hide] {
        if (hide) hide->SetActive(false);
      });
    }
    // The dim goes with the offer, or the whole battle would play under it.
    if (Dim) eng::ui::UiTweens::Fade(Dim.Get(), 0.0f, 0.3f);
  }
  if (LabelText) LabelText->gameObject()->SetActive(false);
}

// Also reached directly through the hook and from TakeEveryCard, so it does not rely on
// SelectCard's guard against a second pick.
void DefenceManager::ActivateCard(CardScriptable* card) {
  if (!card) return;
  IsCardSelected = true;
  // "LevelAttemp" + the level (and the next one with ShouldSkipCard) and the card's countdown.
  const int level = UIManager::CurrentLevelNumber();
  const bool skipNext = ShouldSkipCard;
  const int removeAfter = RemoteConfigLoader::CardsConfig.RemoveCardAfterXLevel;
  const int id = card->Id;
  // Everything is captured by value: the upgrade branch runs this a second later, perhaps without
  // the manager, and must write the level and settings as they were at the pick.
  auto writeKeys = [level, skipNext, removeAfter, id] {
    eng::Store().SetInt(AttemptKey(level), 1);
    if (skipNext) eng::Store().SetInt(AttemptKey(level + 1), 1);
    // With removeAfter 3 this saves 3, which Start counts down; with 0 it saves 1, which stays.
    eng::Store().SetInt(SelectedKey(id), removeAfter > 0 ? removeAfter : 1);
  };
  if (WaveLevel()) {
    // A taken card leaves both pools so later offers cannot draw it, and joins the list the
    // multipliers are computed from.
    Erase(_bestObstacles, card);
    Erase(_defaultObstacles, card);
    _selectedCards.push_back(card);
  }
  if (card->IsUpgrade) {
    // The pick's keys are written with the upgrade step, after the 1 s interval, and flushed
    // with it: any flush in between (coins, a step of another post) would otherwise save a card
    // spent without its upgrade. Free-running, so a battle unloaded meanwhile still keeps both.
    const std::string prefs = card->PrefsString;
    // The sequence may outlast the battle, so the continuation goes through a handle and is
    // skipped when the manager is gone. Otherwise it runs 2 s after the pick.
    const H<DefenceManager> self = this;
    eng::TweenSequence upgrade = eng::Tweens::Sequence();
    upgrade.AppendInterval(1.0f)
        .AppendCallback([writeKeys, prefs] {
          writeKeys();
          SoldierUpgradation::GenericUpgrade(prefs);
          eng::Store().Save();
        })
        .AppendInterval(1.0f)
        .OnComplete([self] {
          if (DefenceManager* manager = self.Get()) manager->RunComplete();
        });
    return;
  }
  // Saved before the piece is placed, so the card counts as taken even if its piece cannot be
  // built.
  writeKeys();
  eng::Store().Save();
  if (PlacedTemplate(*card).empty()) {
    RunComplete();
    return;
  }
  eng::GameObject* piece = PlacePiece(*card);
  // Each way out of this method must lead to RunComplete, or the flow that asked for the offer
  // would stay waiting.
  if (!piece) {
    RunComplete();
    return;
  }
  eng::Transform& tr = piece->transform();
  const glm::vec3 at = tr.position();
  // The piece is lifted and then dropped back to where its template put it: one resting at y = 2
  // starts at 7. The continuation runs when it lands, after 0.7 s in the wave-level mode and 0.9 +
  // 0.7 = 1.6 s in the others.
  tr.SetPosition(at + glm::vec3(0.0f, kDropHeight, 0.0f));
  eng::Tweens::MoveY(tr, at.y, kDropSeconds)
      .SetEase(eng::Ease::InOutQuart)
      .SetDelay(WaveLevel() ? 0.0f : kRevampDropDelay)
      .OnComplete([this] { RunComplete(); });
}

// Callers check PlacedTemplate first, so the name is not empty here. The piece goes under the flow
// controller's object when there is one; its handle is kept so that OnDestroy can remove it either
// way.
eng::GameObject* DefenceManager::PlacePiece(const CardScriptable& card) {
  GameManager* flow = GameManager::Instance();
  eng::GameObject* piece = eng::Instantiate(PlacedTemplate(card), flow ? flow->gameObject() : nullptr);
  if (!piece || eng::IsDestroyed(piece)) return nullptr;  // logged
  piece->SetActive(true);
  _activatedCards.push_back(piece);
  placed_.push_back(card.Id);
  return piece;
}

void DefenceManager::ActivateGroup(const char* type, H<CardSoldierGroup>& slot) {
  DeckManager* deck = DeckManager::Instance();
  if (!deck) return;
  std::optional<DeckCardInstance> instance = deck->GetSelectedCardInstance(type);
  if (!instance) return;
  // The cast gives null both for a missing config and for one that is not a soldier config;
  // neither places anything.
  const auto* config = dynamic_cast<const DeckCardSoldierConfig*>(instance->Config.get());
  if (!config || config->Template.empty()) return;
  eng::GameObject* group = eng::Instantiate(config->Template);
  if (!group || eng::IsDestroyed(group)) return;  // logged
  auto* soldiers = group->GetComponent<CardSoldierGroup>();
  if (!soldiers) {
    eng::log::Warning(std::string("The soldier group template \"")
                          .append(config->Template)
                          .append("\" has no CardSoldierGroup"));
    eng::Destroy(group);
    return;
  }
  // The old group goes only now that the new one is known to be usable, so a failure above leaves
  // the current group standing.
  if (slot) eng::Destroy(slot->gameObject());  // one group of each kind
  slot = soldiers;
  soldiers->Initialize(*instance);
}

void DefenceManager::ActivateRangedCard() { ActivateGroup("DeckCardRangeConfig", _rangedGroup); }
void DefenceManager::ActivateMeleeCard() { ActivateGroup("DeckCardMeleeConfig", _meleeGroup); }

namespace {
// Takes the largest power and does not multiply them: 1.5 and 2 give 2, while a lone 0.5 still
// gives 1.
float Strongest(const std::vector<CardScriptable*>& cards, BoosterType type) {
  float best = 1.0f;
  for (const CardScriptable* card : cards)
    if (card->BoostType == type) best = std::max(best, card->BoostPower);
  return best;
}
}  // namespace

float DefenceManager::DamageMultiplier() const {
  return WaveLevel() ? Strongest(_selectedCards, BoosterType::DamageBoost) : 1.0f;
}
float DefenceManager::SpeedMultiplier() const {
  return WaveLevel() ? Strongest(_selectedCards, BoosterType::SpeedBoost) : 1.0f;
}

void DefenceManager::TakeEveryCard() {
  // ActivateCard removes the card from both pools, which is what moves these loops forward. The
  // first card to finish runs the waiting continuation, and the later ones find it cleared.
  if (WaveLevel()) {
    while (!_bestObstacles.empty()) ActivateCard(_bestObstacles.front());
    while (!_defaultObstacles.empty()) ActivateCard(_defaultObstacles.front());
    return;
  }
  const int removeAfter = RemoteConfigLoader::CardsConfig.RemoveCardAfterXLevel;
  for (const CardScriptable* card : _cardsData) {
    const int v = Saved(card->Id);
    // Skipping cards in play avoids a second copy of their piece. The pieces are placed directly,
    // without the drop and without running a continuation.
    if (v > 0 || PlacedTemplate(*card).empty()) continue;
    PlacePiece(*card);
    eng::Store().SetInt(SelectedKey(card->Id), 1);
    if (removeAfter > 0) eng::Store().SetInt(SelectedKey(card->Id), v - 1);
  }
}
