/*
 * Tests how a booster offer is shown, chosen and passed on to the battle. Cards and the screen are
 * assembled by hand, driven through ShowBoosterSelection and OnClick, and judged by widget state
 * and by the calls list, to which the stubbed defence hooks append in order. The wave-level flag
 * and the battle state decide which path a choice takes, so tests set them before acting. A choice
 * made on the screen is checked only after frames have run, because it is not finished inside the
 * click.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cards/Card.h"
#include "cards/CardScriptable.h"
#include "cards/ChooseBoosterScreen.h"
#include "cards/DefenceHooks.h"
#include "core/BattleHooks.h"
#include "core/GameManager.h"
#include "core/RemoteConfigLoader.h"
#include "core/UIEvents.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/World.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using eng::GameObject;
namespace ui = eng::ui;

// A card view with every widget, as the content builds it.
Card* MakeCard(const char* name, GameObject* parent) {
  GameObject* go = eng::CreateGameObject(name, parent);
  go->AddComponent<ui::RectTransform>();
  auto* card = go->AddComponent<Card>();
  card->_backgroundImage = go->AddComponent<ui::Image>();
  card->_nameText = eng::CreateGameObject("Name", go)->AddComponent<ui::Text>();
  card->_icon = eng::CreateGameObject("Icon", go)->AddComponent<ui::Image>();
  GameObject* frame = eng::CreateGameObject("Frame", go);
  // The additional text is a child of this frame, so hiding the frame hides the text with it.
  card->_levelObject = frame;
  card->_additionalText = eng::CreateGameObject("Text", frame)->AddComponent<ui::Text>();
  card->_rvObject = eng::CreateGameObject("Badge", go);
  // The two backgrounds have different names so that a swap by SetRv shows in the sprite.
  card->_RVBackground = "Special";
  card->_NormalBackground = "Normal";
  return card;
}

class BoosterTest : public ::testing::Test {
 protected:
  std::vector<std::string> calls;  // the defence manager's calls and the battle start, in order

  // The routing test also calls this by hand for each of its cases. It does not empty the calls
  // list, so that test clears the list itself.
  void SetUp() override {
    eng::log::SetConsoleEnabled(false);
    eng::Engine::Reset();
    // A null card is logged as "select null", so a wrong call fails the comparison instead of
    // crashing the test.
    DefenceHooks::selectCard = [this](CardScriptable* c, GameObject*) {
      calls.push_back(std::string("select ").append(c ? c->CardName : "null"));
    };
    DefenceHooks::activateCard = [this](CardScriptable* c) {
      calls.push_back(std::string("activate ").append(c ? c->CardName : "null"));
    };
    DefenceHooks::activateRangedCard = [this] { calls.push_back("ranged"); };
    DefenceHooks::activateMeleeCard = [this] { calls.push_back("melee"); };
  }
  void TearDown() override { eng::Engine::Reset(); }

  // The booster screen with three slots under its layout, and a deck-card area.
  ChooseBoosterScreen* MakeScreen() {
    GameObject* go = eng::CreateGameObject("ChooseBoosterScreen");
    go->AddComponent<ui::RectTransform>();
    auto* screen = go->AddComponent<ChooseBoosterScreen>();
    GameObject* row = eng::CreateGameObject("Boosters", go);
    row->AddComponent<ui::RectTransform>();
    screen->_boosterLayout = row->AddComponent<ui::HorizontalLayoutGroup>();
    // Slots are added in child order, so at first a slot's index in _boosterCards equals its
    // sibling index. The placement test relies on this.
    for (const char* name : {"Booster0", "Booster1", "Booster2"})
      screen->_boosterCards.emplace_back(MakeCard(name, row));
    screen->_cardArea = eng::CreateGameObject("CardArea", go);
    eng::Engine::Frame();  // Start hides it
    return screen;
  }

  // Returned by value, while a card keeps only the address of its data. The result must therefore
  // sit in a local that outlives the card's use of it.
  static CardScriptable Named(const char* name, bool good = false) {
    CardScriptable c;
    c.CardName = name;
    c.IsGood = good;
    return c;
  }
};

TEST_F(BoosterTest, InitFillsTheAdditionalTextByTheFirstFlagThatApplies) {
  struct Case {
    bool multiplier, upgrade;
    int level;
    const char* description;
    const char* text;
    bool frame;
  };
  const Case cases[] = {
      {true, true, 3, "ignored", "+", true},  // a multiplier wins over an upgrade
      {false, true, 3, "ignored", "等级 3", true},
      {false, false, 3, "Slows the line", "Slows the line", true},
      {false, false, 3, "", "", false},
  };
  // One card serves all the cases, so each Init also has to overwrite what the case before it
  // left.
  Card* card = MakeCard("Card", nullptr);
  for (const Case& c : cases) {
    // Without this marker the last case, which expects an empty text, could pass on a field that
    // Init never touched.
    card->_additionalText->text = "stale";
    CardScriptable data = Named("Spikes");
    data.IsMultiplier = c.multiplier;
    data.IsUpgrade = c.upgrade;
    data.UpgradeLevel = c.level;
    data.Description = c.description;
    data.Icon = "SpikesIcon";
    data.Background = "SpikesBack";
    card->Init(&data, nullptr);
    EXPECT_EQ(card->_additionalText->text, c.text) << c.description;
    EXPECT_EQ(card->_levelObject->activeSelf(), c.frame) << c.description;
    EXPECT_EQ(card->_nameText->text, "Spikes");
    EXPECT_EQ(card->_icon->sprite, "SpikesIcon");
    EXPECT_EQ(card->_backgroundImage->sprite, "SpikesBack");
    EXPECT_EQ(card->cardData, &data);
  }
}

TEST_F(BoosterTest, WaveLevelCardsKeepTheirBackgroundAndSetRvSwapsIt) {
  RemoteConfigLoader::SkardenLevels.IsEnabled = true;
  Card* card = MakeCard("Card", nullptr);
  // Set by hand because Init is expected to leave the background alone in this mode. "Revamp" from
  // the data must not appear.
  card->_backgroundImage->sprite = "Normal";
  CardScriptable data = Named("Boost");
  data.Background = "Revamp";
  card->Init(&data, nullptr);
  EXPECT_EQ(card->_backgroundImage->sprite, "Normal");
  card->SetRv(true);
  EXPECT_TRUE(card->_isRv);
  EXPECT_TRUE(card->_rvObject->activeSelf());
  EXPECT_EQ(card->_backgroundImage->sprite, "Special");
  card->SetRv(false);
  EXPECT_FALSE(card->_rvObject->activeSelf());
  EXPECT_EQ(card->_backgroundImage->sprite, "Normal");
}

TEST_F(BoosterTest, ClickOutsideTheWaveLevelModeSelectsThenRunsTheAction) {
  Card* card = MakeCard("Card", nullptr);
  CardScriptable data = Named("Wall");
  // The action receives the clicked card itself and reads the data through it, so the log also
  // proves that the right card was passed.
  card->Init(&data,
             [this](Card* c) { calls.push_back(std::string("action ").append(c->cardData->CardName)); });
  card->OnClick();
  EXPECT_EQ(calls, (std::vector<std::string>{"select Wall", "action Wall"}));

  calls.clear();
  RemoteConfigLoader::SkardenLevels.IsEnabled = true;  // the booster screen applies it instead
  // The card is not initialised again after the flag changes, so this passes only if the mode is
  // read at the click and not stored by Init.
  card->OnClick();
  EXPECT_EQ(calls, (std::vector<std::string>{"action Wall"}));
}

TEST_F(BoosterTest, OnlyTheFirstBestCardIsSpecialAndPlacedLast) {
  RemoteConfigLoader::SkardenLevels.IsEnabled = true;
  ChooseBoosterScreen* screen = MakeScreen();
  EXPECT_FALSE(screen->gameObject()->activeSelf());
  // Two good cards are offered, so the test can tell "the first good one" from "each good one".
  CardScriptable plain = Named("Plain"), best = Named("Best", true), second = Named("Second", true);
  screen->ShowBoosterSelection({&plain, &best, &second});

  EXPECT_TRUE(screen->gameObject()->activeSelf());
  Card* slot0 = screen->_boosterCards[0].Get();
  Card* slot1 = screen->_boosterCards[1].Get();
  Card* slot2 = screen->_boosterCards[2].Get();
  // Only the order among siblings changes. The offer still fills slots by index, so slot 1 holds
  // the best card but moves from position 1 to 2, which shifts slot 2 down to position 1.
  EXPECT_EQ(slot1->gameObject()->GetSiblingIndex(), 2);
  EXPECT_EQ(slot2->gameObject()->GetSiblingIndex(), 1);
  EXPECT_TRUE(slot1->_isRv);
  EXPECT_FALSE(slot0->_isRv);
  EXPECT_FALSE(slot2->_isRv);
  EXPECT_FALSE(slot2->_rvObject->activeSelf());
  EXPECT_EQ(slot2->cardData, &second);

  // A smaller offer hides the slots beyond it; no best card, no special one.
  screen->ShowBoosterSelection({&plain});
  // One card for three slots: slot 0 stays, slots 1 and 2 hide. Slot 1 was special in the previous
  // offer, so the screen is reused here with old state in it.
  EXPECT_TRUE(slot0->gameObject()->activeSelf());
  EXPECT_FALSE(slot1->gameObject()->activeSelf());
  EXPECT_FALSE(slot2->gameObject()->activeSelf());
  EXPECT_FALSE(slot0->_isRv);
}

TEST_F(BoosterTest, TheChoiceIsRoutedByWhetherTheBattleHasStarted) {
  struct Case {
    bool started, onboarding, animationListens;
    std::vector<std::string> calls;
    bool cardArea;
    int animationRaises;  // with a listener
  };
  // The card area opens only when neither flag is set. Either flag alone, or both together, sends
  // the choice to a plain select.
  const Case cases[] = {
      // Before the battle, nothing listening: applied as an animation skipped at once would.
      {false, false, false, {"ranged", "melee", "activate Chosen"}, true, 1},
      {false, false, true, {}, true, 1},  // the animation screen applies it
      {true, false, false, {"select Chosen"}, false, 0},
      {false, true, false, {"select Chosen"}, false, 0},
      {true, true, false, {"select Chosen"}, false, 0},
  };
  RemoteConfigLoader::SkardenLevels.IsEnabled = true;
  for (const Case& c : cases) {
    SetUp();
    calls.clear();
    ChooseBoosterScreen* screen = MakeScreen();
    // Set before the offer is shown, because the card area is checked right after showing and
    // already depends on it.
    GameManager::IsGameStart = c.started;
    // Set again because SetUp has reset the engine since the assignment before the loop.
    RemoteConfigLoader::SkardenLevels.IsEnabled = true;
    BattleHooks::isOnBoarding = [&c] { return c.onboarding; };
    // A list of three adds 1 and a list of any other size adds 100, so one wrong list cannot pass
    // for one right one. Three is also the number of calls expected when nothing listens.
    int raises = 0;
    if (c.animationListens)
      UIEvents::OnShowCardAnimationScreen.Subscribe(
          nullptr,
          [&raises](const std::vector<CardOrBooster>& list) { raises += list.size() == 3 ? 1 : 100; },
          &raises);
    CardScriptable other = Named("Other"), chosen = Named("Chosen");
    screen->ShowBoosterSelection({&other, &chosen});
    EXPECT_EQ(screen->_cardArea->activeSelf(), c.cardArea);
    // The second card is clicked, so code that always took the first one would log "Other" and
    // fail.
    screen->_boosterCards[1]->OnClick();
    eng::Engine::Frame();
    eng::Engine::Frame();
    EXPECT_EQ(calls, c.calls) << c.started << c.onboarding << c.animationListens;
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    // Without a listener nothing is counted, so the animationRaises value of those rows is not
    // checked.
    if (c.animationListens) {
      EXPECT_EQ(raises, c.animationRaises);
    }
  }
}

TEST_F(BoosterTest, TapsAfterTheFirstChoiceAreIgnored) {
  RemoteConfigLoader::SkardenLevels.IsEnabled = true;
  GameManager::IsGameStart = true;
  ChooseBoosterScreen* screen = MakeScreen();
  CardScriptable a = Named("A"), b = Named("B");
  screen->ShowBoosterSelection({&a, &b});
  // Both clicks land in the same frame, while the slots are still active. The second can be
  // refused only by remembering that a choice was made, not by hidden slots.
  screen->_boosterCards[0]->OnClick();
  screen->_boosterCards[1]->OnClick();  // before the slots hide
  eng::Engine::Frame();
  screen->_boosterCards[0]->OnClick();  // hidden by now
  eng::Engine::Frame();
  eng::Engine::Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"select A"}));
  EXPECT_FALSE(screen->_boosterCards[1]->gameObject()->activeSelf());

  // The next offer takes a choice again, its slots at their own size though the last choice's
  // growth was still running.
  screen->ShowBoosterSelection({&a, &b});
  Card* slot0 = screen->_boosterCards[0].Get();
  eng::Engine::Frame();
  EXPECT_FLOAT_EQ(slot0->transform().localScale.x, 1.0f);
  // Slot 1 was refused in the last round. Its click counting now shows that a new offer lifts the
  // block.
  screen->_boosterCards[1]->OnClick();
  eng::Engine::Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"select A", "select B"}));
}

TEST_F(BoosterTest, HideBoosterHidesTheScreen) {
  ChooseBoosterScreen* screen = MakeScreen();
  CardScriptable a = Named("A");
  // Raised through the event and not on the screen directly. MakeScreen leaves the screen hidden,
  // so its subscription has to work while it is inactive.
  UIEvents::ShowBoosterSelection({&a});
  EXPECT_TRUE(screen->gameObject()->activeSelf());
  UIEvents::HideBoosterSelect();
  EXPECT_FALSE(screen->gameObject()->activeSelf());
}

}  // namespace
