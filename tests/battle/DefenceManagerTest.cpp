// The defence manager on a small world: cards owned by the test, a card view template, three
// slots, and the flow controller as the parent of placed pieces.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "battle/DefenceManager.h"
#include "battle/Soldier.h"
#include "battle/SoldierUpgradation.h"
#include "cards/Card.h"
#include "cards/CardScriptable.h"
#include "cards/DefenceHooks.h"
#include "core/BattleHooks.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/RemoteConfigLoader.h"
#include "core/UIEvents.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/data/KeyValueStore.h"
#include "platform/engine/Driver.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

// One card of a test's table. The base is a position in the same table, not an Id. The template
// name picks the case: "Piece" is registered, "Later" is on the manager's list of templates to
// come, "Nowhere" is unknown, and an empty name means the card places nothing.
struct CardRow {
  int id;
  bool good = false;
  int base = -1;  // index of the base card among the specs
  std::string tmpl = "Piece";
};

// Builds the scene in two stages: SetUp gives an empty store, the templates and the flow
// controller, and NewManager adds a manager for the cards a test wants. Tests may call NewManager
// again to play a later scene start, since the store and the cards outlive the manager.
class DefenceTest : public ::testing::Test {
 protected:
  // Owns the cards, which managers and views refer to by plain pointer. Growing the vector moves
  // the unique_ptrs but not the cards, so pointers returned earlier stay valid.
  std::vector<std::unique_ptr<CardScriptable>> owned;
  DefenceManager* dm = nullptr;
  GameManager* gm = nullptr;
  int completions = 0;

  void SetUp() override {
    eng::log::SetConsoleEnabled(false);
    eng::Engine::Reset();
    eng::Store().OpenInMemory();
    RemoteConfigLoader::RevampConfig.IsEnabled = true;
    DataManager::SetCurrentLevel(0);  // no special cards
    eng::Templates::Register({"Piece", [](eng::GameObject&) {}});
    eng::Templates::Register({"View", [](eng::GameObject& root) {
                                root.AddComponent<eng::ui::RectTransform>()->sizeDelta = {100, 100};
                                root.AddComponent<Card>();
                              }});
    gm = eng::CreateGameObject("GameManager")->AddComponent<GameManager>();
    completions = 0;
    dm = nullptr;
    // Dropped after the engine reset, so no manager or view from the previous scene is left
    // holding a pointer to a freed card.
    owned.clear();
  }
  void TearDown() override { eng::Engine::Reset(); }

  CardScriptable* Make(const CardRow& s) {
    auto card = std::make_unique<CardScriptable>();
    card->Id = s.id;
    card->CardName = std::string("Card").append(std::to_string(s.id));
    card->IsGood = s.good;
    card->Template = s.tmpl;
    owned.push_back(std::move(card));
    return owned.back().get();
  }
  // Works in two passes because a base is given by position and may stand later in the table. In
  // {{0}, {1}, {5, false, 0}} card 5 gets card 0 as its base.
  std::vector<CardScriptable*> MakeAll(const std::vector<CardRow>& specs) {
    std::vector<CardScriptable*> cards;
    cards.reserve(specs.size());
    for (const CardRow& s : specs) cards.push_back(Make(s));
    for (std::size_t i = 0; i < specs.size(); ++i)
      if (specs[i].base >= 0) cards[i]->baseCard = cards[static_cast<std::size_t>(specs[i].base)];
    return cards;
  }

  // A fresh manager (a scene start): Awake and Start run in the frame.
  DefenceManager* NewManager(std::vector<CardScriptable*> cards) {
    // The old manager goes before the new one is made. The store is left alone, so saved card
    // values carry over as they would between two levels.
    if (dm) eng::Destroy(dm->gameObject());
    eng::GameObject* root = eng::CreateGameObject("DefenceManager");
    root->AddComponent<eng::ui::RectTransform>()->Stretch();
    root->AddComponent<eng::ui::Canvas>();
    auto* dim = root->AddComponent<eng::ui::Image>();
    dim->color = {0.0f, 0.0f, 0.0f, 0.0f};
    dm = root->AddComponent<DefenceManager>();
    dm->Dim = dim;
    dm->_cardTemplate = "View";
    dm->TemplatesToCome = {"Later"};
    for (int i = 0; i < 3; ++i) {
      auto* slot = eng::CreateGameObject("Slot", root)->AddComponent<eng::ui::RectTransform>();
      // Puts the three slots at x -300, 0 and 300, distinct places by which the tests can tell
      // where a view came to rest.
      slot->anchoredPosition = {-300.0f + 300.0f * static_cast<float>(i), 0.0f};
      dm->RefPosition.push_back(slot);
    }
    dm->_cardsData = std::move(cards);
    eng::Engine::Frame();
    return dm;
  }

  // Each run of the continuation adds one to completions, which is how the tests see both a
  // missing and a repeated call.
  void Offer() {
    dm->ShowCard([this] { ++completions; });
  }
  // Reads the cards behind the views in view order, so a comparison checks the order as well as
  // the choice.
  std::vector<int> OfferedIds() const {
    std::vector<int> ids;
    for (const auto& view : dm->_cardsObject) ids.push_back(view->GetComponent<Card>()->cardData->Id);
    return ids;
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) eng::Engine::Frame();
  }
  static void Save(int id, int value) { eng::Store().SetInt(DefenceManager::SelectedKey(id), value); }
  // The default of -99 tells a key that was never written from a saved 0 or -1.
  static int Saved(int id) { return eng::Store().GetInt(DefenceManager::SelectedKey(id), -99); }
};

TEST_F(DefenceTest, TheRevampOfferFollowsTheCardRules) {
  struct Case {
    const char* name;
    std::vector<CardRow> cards;
    std::vector<std::pair<int, int>> saved;  // id, "DefenceSelected" value
    std::vector<int> removed;
    bool rv;
    std::vector<int> offered;  // ids, in view order
    int special;               // id of the special view, -1 none
  };
  // Saved values and the base decide most rows. A value above 0 means in play and keeps a card out
  // of the offer; a card with a base needs that base at exactly 1 here, as 2 or no value holds it
  // back. With rv on, the good card takes the last of three places, or follows when there are two
  // others. The removed Id 7 matches no card and changes nothing.
  const Case cases[] = {
      {"sorted by Id", {{3}, {1}, {4}, {0}, {2}}, {}, {}, false, {0, 1, 2}, -1},
      {"in play is not offered", {{0}, {1}, {2}, {3}}, {{1, 2}}, {}, false, {0, 2, 3}, -1},
      {"negative is not in play", {{0}, {1}}, {{0, -1}}, {}, false, {0, 1}, -1},
      {"withdrawn remotely", {{0}, {1}, {2}, {3}}, {}, {0, 7}, false, {1, 2, 3}, -1},
      {"base at 1 allows", {{0}, {1}, {5, false, 0}}, {{0, 1}}, {}, false, {1, 5}, -1},
      {"base at 2 holds back", {{0}, {1}, {5, false, 0}}, {{0, 2}}, {}, false, {1}, -1},
      {"special displaces the third", {{0}, {1}, {2}, {3}, {9, true}}, {}, {}, true, {0, 1, 9}, 9},
      {"special after two", {{0}, {1}, {9, true}}, {}, {}, true, {0, 1, 9}, 9},
      {"special withdrawn", {{0}, {1}, {2}, {9, true}}, {}, {9}, true, {0, 1, 2}, -1},
      {"special needs its base", {{0}, {1}, {9, true, 0}}, {}, {}, true, {0, 1}, -1},
      {"good is plain without rv", {{0}, {9, true}}, {}, {}, false, {0, 9}, -1},
      {"template to come waits", {{0}, {1, false, -1, "Later"}, {2}}, {}, {}, false, {0, 2}, -1},
      {"unknown template offered", {{0, false, -1, "Nowhere"}}, {}, {}, false, {0}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already run SetUp once, so every row first tears that scene down and
    // starts from an empty store.
    TearDown();
    SetUp();
    // Level 5 turns the special card on and level 0 keeps it off.
    DataManager::SetCurrentLevel(c.rv ? 5 : 0);
    for (auto [id, v] : c.saved) Save(id, v);
    RemoteConfigLoader::CardsConfig.RemovedIds = c.removed;
    NewManager(MakeAll(c.cards));
    for (auto [id, v] : c.saved) Save(id, v);  // the scene start counted nothing down (N <= 0)
    // Starts after the manager is up, so what it holds was logged by the offer.
    eng::log::Capture log;
    Offer();
    EXPECT_EQ(OfferedIds(), c.offered);
    for (std::size_t k = 0; k < dm->_cardsObject.size(); ++k) {
      const Card* view = dm->_cardsObject[k]->GetComponent<Card>();
      EXPECT_EQ(dm->_cardsObject[k]->name, std::string("Card").append(std::to_string(k)));
      // The flag must be set on the special card's view and clear on the others; -1 matches no Id,
      // so in those rows it is clear throughout.
      EXPECT_EQ(view->_isRv, view->cardData->Id == c.special) << k;
    }
    bool anyGood = false;
    for (const CardRow& s : c.cards) anyGood = anyGood || s.good;
    // The message is expected whenever rv is on and the table holds a good card, whether that card
    // is then offered, withdrawn or held back by its base.
    EXPECT_EQ(log.Contains(eng::log::Level::Error, "Ignoring Card"), c.rv && anyGood);
    EXPECT_EQ(completions, 0);
  }
}

TEST_F(DefenceTest, ViewsComeToRestOnTheSlotsForTheirNumber) {
  // Three views fill the slots in order, two take the outer ones (0 and 2) and a single one takes
  // the middle (1).
  const std::pair<int, std::vector<int>> cases[] = {{3, {0, 1, 2}}, {2, {0, 2}}, {1, {1}}};
  for (const auto& [count, slots] : cases) {
    SCOPED_TRACE(count);
    TearDown();
    SetUp();
    std::vector<CardRow> specs;
    specs.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) specs.push_back({i});
    NewManager(MakeAll(specs));
    Offer();
    // The longest path is 0.2 + 0.5 + 0.7 + 0.2 = 1.6 s, and 120 frames are 2 s.
    Frames(120);  // 0.2 + 0.5 s, then 0.7 s of flight after up to 0.2 s of stagger
    ASSERT_EQ(dm->_cardsObject.size(), slots.size());
    for (std::size_t k = 0; k < slots.size(); ++k) {
      const auto* rect = dm->_cardsObject[k]->GetComponent<eng::ui::RectTransform>();
      EXPECT_EQ(rect->anchoredPosition,
                dm->RefPosition[static_cast<std::size_t>(slots[k])]->anchoredPosition);
      EXPECT_FLOAT_EQ(dm->_cardsObject[k]->transform().localScale.x, 1.0f);
    }
  }
}

TEST_F(DefenceTest, FewerSlotsTakeTheViewsWithAWarning) {
  NewManager(MakeAll({{0}, {1}, {2}}));
  // Cut down after the manager's start, so the offer has to cope with the slots present when it is
  // made. All three views end on the one that is left.
  dm->RefPosition.resize(1);
  eng::log::Capture log;
  Offer();
  Frames(120);
  EXPECT_TRUE(log.Contains(eng::log::Level::Warning, "1 of its 3 card slots"));
  for (const auto& view : dm->_cardsObject)
    EXPECT_EQ(view->GetComponent<eng::ui::RectTransform>()->anchoredPosition,
              dm->RefPosition[0]->anchoredPosition);
}

// An empty offer leaves nothing to tap, so the continuation has to be run by the offer itself. The
// second call repeats this with the SkardenLevels setting on.
TEST_F(DefenceTest, AnEmptyOfferCompletesAtOnce) {
  NewManager({});
  Offer();
  EXPECT_EQ(completions, 1);
  RemoteConfigLoader::SkardenLevels.IsEnabled = true;
  Offer();
  EXPECT_EQ(completions, 2);
}

TEST_F(DefenceTest, APickIsTakenOnceAndItsKeysAreFlushedTogether) {
  RemoteConfigLoader::CardsConfig.RemoveCardAfterXLevel = 3;
  DataManager::SetCurrentLevel(6);  // level number 7, rv on: no good card here
  NewManager(MakeAll({{0}, {1}}));
  Offer();
  // 1.5 s is enough for the dim to reach its full 0.39.
  Frames(90);
  EXPECT_FLOAT_EQ(dm->Dim->color.a, 0.39f);
  eng::GameObject* first = dm->_cardsObject[0].Get();
  first->GetComponent<Card>()->OnClick();
  // Checked right after the tap, with no frame in between: the level's key and the card's value
  // are already flushed. Level 6 is saved under the number 7, and the card's value starts at the
  // configured 3.
  EXPECT_FALSE(eng::Store().HasUnsavedChanges());
  EXPECT_EQ(eng::Store().GetInt("LevelAttemp7"), 1);
  EXPECT_EQ(Saved(0), 3);
  dm->_cardsObject[1]->GetComponent<Card>()->OnClick();  // a second tap while the first drops
  EXPECT_EQ(Saved(1), -99);
  EXPECT_EQ(dm->PlacedIds(), std::vector<int>{0});
  // One second is short of the 1.6 s the delay and the drop take together; the next 60 frames
  // bring it to 2 s, past the end.
  Frames(60);  // 0.9 s delay + 0.7 s drop
  EXPECT_EQ(completions, 0);
  Frames(60);
  EXPECT_EQ(completions, 1);
  // Nothing runs the continuation again: a later activation, the developer key.
  dm->ActivateCard(owned[1].get());
  dm->TakeEveryCard();
  Frames(120);
  EXPECT_EQ(completions, 1);
  // The piece came down 5 units onto its place; the dim is faded back out.
  EXPECT_FLOAT_EQ(dm->Dim->color.a, 0.0f);
  ASSERT_FALSE(dm->_activatedCards.empty());
  EXPECT_FLOAT_EQ(dm->_activatedCards[0]->transform().position().y, 0.0f);
  EXPECT_EQ(dm->_activatedCards[0]->parent(), gm->gameObject());
}

// The second card has card 0 as its base and no template, so taking it changes the post's saved
// step instead of placing a piece. The three entries in each of the post's lists leave room for
// the step from 0 to 1.
TEST_F(DefenceTest, AnUpgradeCardRaisesItsPostAndIsSavedWithTheStep) {
  eng::GameObject* man = eng::CreateGameObject("SwordMan");
  man->AddComponent<Soldier>();
  auto* post = man->AddComponent<SoldierUpgradation>();
  post->PrefsName = "SwordManUpgradeLevel";
  post->Levels.resize(3);
  post->LocalScale.resize(3, glm::vec3(1.0f));
  post->MaterialsLevelVise.resize(3);
  NewManager(MakeAll({{0}, {1, false, 0, ""}}));
  CardScriptable* upgrade = owned[1].get();
  upgrade->IsUpgrade = true;
  upgrade->PrefsString = "SwordManUpgradeLevel";
  // The base at 1 is what lets the upgrade card be offered.
  Save(0, 1);
  Offer();
  dm->SelectCard(upgrade, nullptr);
  Frames(30);  // within the first second nothing is written: a kill now spends nothing
  EXPECT_EQ(Saved(1), -99);
  EXPECT_EQ(eng::Store().GetInt("SwordManUpgradeLevel"), 0);
  // 61 frames in all, just past one second. The card's value, the level's key and the post's step
  // appear together, so the card cannot be saved as spent without its upgrade.
  Frames(31);
  EXPECT_EQ(Saved(1), 1);
  EXPECT_EQ(eng::Store().GetInt("LevelAttemp1"), 1);
  EXPECT_EQ(eng::Store().GetInt("SwordManUpgradeLevel"), 1);
  EXPECT_FALSE(eng::Store().HasUnsavedChanges());
  EXPECT_EQ(completions, 0);
  // About two seconds after the pick the continuation runs, one second after the save.
  Frames(61);
  EXPECT_EQ(completions, 1);
}

// Level 1 has the number 2, so the keys for 2 and 3 are both marked.
TEST_F(DefenceTest, ShouldSkipCardMarksTheNextLevelToo) {
  DataManager::SetCurrentLevel(1);
  NewManager(MakeAll({{0, false, -1, ""}}));
  dm->ShouldSkipCard = true;
  Offer();
  dm->SelectCard(owned[0].get(), nullptr);
  EXPECT_EQ(eng::Store().GetInt("LevelAttemp2"), 1);
  EXPECT_EQ(eng::Store().GetInt("LevelAttemp3"), 1);
  EXPECT_EQ(completions, 1);  // no template: at once
}

// With N = 3 the saved value goes 3, 2, 1, 0. The piece is placed at starts 1 to 3, since the
// value read at the third is still 1, and is absent at the fourth. With N at 0 or -1 the value is
// 1 and stays there, so the piece returns at every start.
TEST_F(DefenceTest, APieceComesBackAsTheCountdownSays) {
  for (int n : {3, 0, -1}) {
    SCOPED_TRACE(n);
    TearDown();
    SetUp();
    RemoteConfigLoader::CardsConfig.RemoveCardAfterXLevel = n;
    std::vector<CardScriptable*> cards = MakeAll({{0}, {1}});
    NewManager(cards);
    Offer();
    dm->SelectCard(cards[0], nullptr);
    EXPECT_EQ(Saved(0), n > 0 ? n : 1);
    // Each scene start places it again while its value is above 0, counting down when N > 0.
    for (int start = 1; start <= 4; ++start) {
      // The same card objects go to each new manager, and the store keeps the count between them.
      NewManager(cards);
      const bool back = n <= 0 || start <= n;
      EXPECT_EQ(dm->_activatedCard, back ? std::vector<int>{0} : std::vector<int>{}) << start;
      EXPECT_EQ(Saved(0), n > 0 ? std::max(n - start, 0) : 1) << start;
      Offer();
      // Offered again once the count is spent, the last time it stands included.
      EXPECT_EQ(OfferedIds(), Saved(0) > 0 ? std::vector<int>{1} : std::vector<int>({0, 1})) << start;
    }
  }
}

// Runs the manager in the wave-level mode, where cards come from two pools and an offer is
// announced by an event instead of views. The event's Ids are collected in shown, one list per
// offer. Cards 10, 11 and 20 have no template and place nothing when taken.
class WaveDefenceTest : public DefenceTest {
 protected:
  std::vector<CardScriptable*> normal, best;
  std::vector<std::vector<int>> shown;

  void SetUp() override {
    DefenceTest::SetUp();
    RemoteConfigLoader::RevampConfig.IsEnabled = false;
    RemoteConfigLoader::SkardenLevels.IsEnabled = true;
    normal = MakeAll({{10, false, -1, ""}, {11, false, -1, ""}, {12}, {13}, {14}});
    best = MakeAll({{20, true, -1, ""}, {21, true}});
    shown.clear();
    UIEvents::OnShowBoosterSelection.Subscribe(
        nullptr,
        [this](const std::vector<CardScriptable*>& cards) {
          shown.emplace_back();
          for (const CardScriptable* card : cards) shown.back().push_back(card->Id);
        },
        this);
    // Made after the mode is switched, so the manager starts in it. The pools are filled
    // afterwards, and _cardsData stays empty.
    NewManager({});
    dm->_defaultObstacles = normal;
    dm->_bestObstacles = best;
  }
};

TEST_F(WaveDefenceTest, TheDrawTakesBestThenDistinctNormalCards) {
  DataManager::SetCurrentLevel(0);  // rv off in the wave-level mode below level 2
  // Each number is an index into what is left. From 10 to 14, index 4 gives 14; from 10, 11, 12,
  // 13, index 0 gives 10; from 11, 12, 13, index 2 gives 13.
  eng::SharedRandom().ScriptInts({4, 0, 2});
  Offer();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], (std::vector<int>{14, 10, 13}));  // taken out of the copy one by one
  DataManager::SetCurrentLevel(2);
  // With rv on, the first number draws from the best pool: index 1 is 21. The other two draw 10
  // and then 11 from the normal cards, which are all there again because an offer by itself uses
  // none up.
  eng::SharedRandom().ScriptInts({1, 0, 0});
  Offer();
  EXPECT_EQ(shown[1], (std::vector<int>{21, 10, 11}));
  EXPECT_EQ(completions, 0);
  // A chosen card leaves both pools and counts among the selected.
  dm->SelectCard(normal[0], nullptr);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(dm->_defaultObstacles.size(), 4u);
  EXPECT_EQ(dm->_selectedCards, std::vector<CardScriptable*>{normal[0]});
}

TEST_F(WaveDefenceTest, ACardStillToComeIsNotDrawn) {
  // Four of the five normal cards wait for a template; card 12 needs none and so can be drawn. The
  // offer shrinks to that one card, and the waiting ones stay in the pool.
  for (CardScriptable* card : normal) card->Template = "Later";
  normal[2]->Template = "";
  Offer();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], std::vector<int>{12});
  EXPECT_EQ(dm->_defaultObstacles.size(), 5u);
}

TEST_F(WaveDefenceTest, OnboardingOffersItsCardAlone) {
  // The onboarding card is also in the normal pool, but the other four are not offered beside it.
  dm->_OnboardingCard = normal[4];
  BattleHooks::isOnBoarding = [] { return true; };
  Offer();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], std::vector<int>{14});
}

TEST_F(WaveDefenceTest, BoostersRaiseTheMultipliersToTheStrongest) {
  struct Case {
    std::vector<std::pair<BoosterType, float>> taken;
    float damage, speed;
  };
  // The largest boost of a kind wins and boosts do not multiply: 1.5 and 2.0 give 2.0, not 3.0.
  // One below 1 does not weaken anything, and the power of 3 on an Obstacle card counts for
  // neither multiplier.
  const Case cases[] = {
      {{}, 1.0f, 1.0f},
      {{{BoosterType::DamageBoost, 1.5f}, {BoosterType::DamageBoost, 2.0f}}, 2.0f, 1.0f},
      {{{BoosterType::DamageBoost, 0.8f}}, 1.0f, 1.0f},
      {{{BoosterType::SpeedBoost, 1.5f}, {BoosterType::Obstacle, 3.0f}}, 1.0f, 1.5f},
  };
  for (const Case& c : cases) {
    // The rows share one manager, so the cards of the previous row must go first.
    dm->_selectedCards.clear();
    for (auto [type, power] : c.taken) {
      CardScriptable* card = Make({30, false, -1, ""});
      card->BoostType = type;
      card->BoostPower = power;
      dm->ActivateCard(card);
    }
    EXPECT_FLOAT_EQ(dm->DamageMultiplier(), c.damage);
    EXPECT_FLOAT_EQ(dm->SpeedMultiplier(), c.speed);
  }
  RemoteConfigLoader::SkardenLevels.IsEnabled = false;
  EXPECT_FLOAT_EQ(dm->DamageMultiplier(), 1.0f);  // outside the wave-level mode
}

TEST_F(WaveDefenceTest, TheDeveloperKeyTakesEveryPooledCardAndCompletesOnce) {
  Offer();
  eng::driver::FeedKey("b");
  // The key is read during a frame, so nothing is taken until one has run.
  Frames(1);
  EXPECT_TRUE(dm->_defaultObstacles.empty());
  EXPECT_TRUE(dm->_bestObstacles.empty());
  // Five normal and two best cards are selected, but the placed list has four: 10, 11 and 20 have
  // no template. The best card comes first.
  EXPECT_EQ(dm->_selectedCards.size(), 7u);
  EXPECT_EQ(dm->PlacedIds(), (std::vector<int>{21, 12, 13, 14}));
  Frames(60);
  EXPECT_EQ(completions, 1);
}

TEST_F(DefenceTest, TheSceneStartOfTheWaveLevelModeClearsEveryCard) {
  RemoteConfigLoader::RevampConfig.IsEnabled = false;
  RemoteConfigLoader::SkardenLevels.IsEnabled = true;
  // Card 0 is saved as in play and card 1 has no value; the start writes 0 for both and places
  // neither.
  Save(0, 2);
  NewManager(MakeAll({{0}, {1}}));
  EXPECT_EQ(Saved(0), 0);
  EXPECT_EQ(Saved(1), 0);
  EXPECT_TRUE(dm->_activatedCard.empty());
}

TEST_F(DefenceTest, TheHooksReachTheManagerOnlyWhileItLives) {
  NewManager(MakeAll({{0, false, -1, ""}}));
  BattleHooks::ShowCard([this] { ++completions; });
  // The card has no template, so the continuation given to ShowCard runs without a frame.
  DefenceHooks::SelectCard(owned[0].get(), nullptr);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(BattleHooks::DefenceCardIds(), std::vector<int>{0});
  eng::Destroy(dm->gameObject());
  dm = nullptr;
  Frames(1);
  // Without a manager the hook runs the continuation itself, so whoever waits for the card choice
  // still goes on.
  BattleHooks::ShowCard([this] { ++completions; });
  EXPECT_EQ(completions, 2);
  EXPECT_TRUE(BattleHooks::DefenceCardIds().empty());
}

}  // namespace
