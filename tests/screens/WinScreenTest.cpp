/*
 * Drives the win screen headlessly: each test builds one, raises the game-won event and reads back
 * labels, fill amounts, active flags and spawned tiles. The first frame has to run before the win
 * is raised, since the tests expect the screen to have settled by then. One test follows the coin
 * grant through repeated takes and a second showing, another the progress bar over its 1.5 s, and
 * the last the tiles laid out for the cards used in a wave battle. Coins, level and the selected
 * cards live outside the screen, so they are set before the win that reads them.
 */
#include <cstdint>

#include "BattleScreensFixture.h"
#include "battle/DefenceManager.h"
#include "cards/Card.h"
#include "cards/CardScriptable.h"
#include "core/DataManager.h"
#include "core/GameEvents.h"
#include "core/UIEvents.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "screens/WinScreen.h"

namespace {

// Wires only the parts every test needs. The multiplier callback, card rows and card template stay
// unset, so a test that wants them assigns them before its first frame.
WinScreen* MakeWinScreen() {
  eng::GameObject* root = eng::CreateGameObject("WinScreen");
  auto* screen = root->AddComponent<WinScreen>();
  screen->_coinsWon = BattleScreensTest::AddText(root, "CoinsWon");
  screen->_multiplyCoins = BattleScreensTest::AddText(root, "MultiplyCoins");
  screen->_unlockPercentage = BattleScreensTest::AddText(root, "UnlockPercentage");
  screen->_fillImage = BattleScreensTest::AddImage(root, "Fill");
  screen->_onboardingView = BattleScreensTest::AddObject(root, "OnboardingView");
  screen->_chestprogression = BattleScreensTest::AddObject(root, "ChestProgression");
  screen->_usedCrds = BattleScreensTest::AddObject(root, "UsedCards");
  return screen;
}

TEST_F(BattleScreensTest, TheWinLabelAndGrantFollowTheMultiplierAndAreTakenOncePerShowing) {
  struct Case {
    float multiplier;  // 0: no multiplier bar (the interim reading of 1)
    const char* label;
    int grant;
  };
  // The battle earns 40, so a multiplier of 1.1 gives 40 * 1.1 = 44, shown as "+44" and added to
  // the starting 100 for 144 coins.
  for (const Case c : {Case{0.0f, "+40", 40}, Case{1.0f, "+40", 40}, Case{1.1f, "+44", 44},
                       Case{1.5f, "+60", 60}, Case{2.0f, "+80", 80}}) {
    SCOPED_TRACE(c.multiplier);
    Fresh();
    DataManager::SetCoins(100);
    Battle(40);
    WinScreen* screen = MakeWinScreen();
    // The init-capture copies the multiplier, so the callback holds no reference to the loop's
    // case.
    if (c.multiplier > 0.0f) screen->_gamifiedRV = [m = c.multiplier] { return m; };
    Frames(1);
    ASSERT_FALSE(screen->gameObject()->activeSelf());  // hidden at creation

    GameEvents::GameWon();
    Frames(1);
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    EXPECT_TRUE(screen->_onboardingView->activeSelf());
    // The base amount stays 40 whatever the multiplier; only the second label is scaled.
    EXPECT_EQ(TextOf(screen->_coinsWon), "40");
    EXPECT_EQ(TextOf(screen->_multiplyCoins), c.label);

    // Two takes, then the continue again during the loading overlay's fade: one grant.
    screen->RewardAndClose(screen->Multiplier());
    screen->RewardAndClose(screen->Multiplier());
    Frames(3);
    screen->RewardAndClose(1.0f);
    EXPECT_EQ(DataManager::Coins(), 100 + c.grant);
    Frames(9);  // 0.15 s of real time
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    EXPECT_EQ(DataManager::CurrentLevel(), 0);  // on to the next level: -1 + 1

    // A new showing grants again.
    GameEvents::GameWon();
    // Taken at a plain 1, so this showing adds 40 in every case: with 1.5 the total is 100 + 60 +
    // 40 = 200.
    screen->RewardAndClose(1.0f);
    EXPECT_EQ(DataManager::Coins(), 100 + c.grant + 40);
  }
}

TEST_F(BattleScreensTest, TheTenLevelBarRunsOnRealTimeAcrossTheBlockOfTheLevel) {
  struct Case {
    int level;
    int start, end;
  };
  // Level 9 ends at 100 rather than wrapping to 0, and level 10 opens the next block at 0.
  // Negative levels run from 0 to 5.
  for (const Case c : {Case{3, 30, 40}, Case{9, 90, 100}, Case{10, 0, 10}, Case{-1, 0, 5}, Case{-11, 0, 5}}) {
    SCOPED_TRACE(c.level);
    Fresh();
    DataManager::SetCurrentLevel(c.level);
    WinScreen* screen = MakeWinScreen();
    Frames(1);
    eng::Time::SetTimeScale(0.0f);  // the bar ignores a pause
    GameEvents::GameWon();
    EXPECT_TRUE(screen->_chestprogression->activeSelf());
    EXPECT_FALSE(screen->_usedCrds->activeSelf());
    // Read before any frame runs, so the starting percentage must be set by the event itself.
    EXPECT_EQ(TextOf(screen->_unlockPercentage), std::to_string(c.start));
    Frames(45);  // half of 1.5 s
    // Dividing by 200 averages the two percentages and turns them into a fraction: for level 3,
    // (30 + 40) / 200 = 0.35.
    EXPECT_NEAR(screen->_fillImage->fillAmount(), (c.start + c.end) / 200.0f, 0.002f);
    Frames(45);
    EXPECT_EQ(TextOf(screen->_unlockPercentage), std::to_string(c.end));
    EXPECT_FLOAT_EQ(screen->_fillImage->fillAmount(), c.end / 100.0f);
  }
}

TEST_F(BattleScreensTest, UsedCardsFillRowsOfFourAndOverflowIntoTheLastRow) {
  WaveLevelMode(true);
  Battle();
  auto* defence = eng::CreateGameObject("DefenceManager")->AddComponent<DefenceManager>();
  // Sized once and never grown, because the defence manager and the tiles keep pointers to these
  // elements.
  std::vector<CardScriptable> cards(13);
  for (std::size_t i = 0; i < cards.size(); ++i) {
    cards[i].CardName = std::string("Card").append(std::to_string(i));
    cards[i].IsGood = i == 1;
  }
  WinScreen* screen = MakeWinScreen();
  // Three rows of four hold 12 cards, one fewer than the 13 used in the second showing.
  for (int r = 0; r < 3; ++r)
    screen->_layoutGroups.emplace_back(
        AddObject(screen->gameObject(), "Row")->AddComponent<eng::ui::RectTransform>());
  screen->_cardTemplate = {"Card", [](eng::GameObject& tile) {
                             tile.AddComponent<eng::ui::RectTransform>();
                             tile.AddComponent<Card>();
                             tile.AddComponent<eng::ui::Button>();
                           }};
  Frames(1);
  // Counts the children present at the moment of the call, so tiles still waiting for destruction
  // would be included.
  auto rows = [screen] {
    std::vector<int> counts;
    for (const auto& row : screen->_layoutGroups) counts.push_back(row->gameObject()->childCount());
    return counts;
  };

  for (std::size_t i = 0; i < 9; ++i) defence->_selectedCards.push_back(&cards[i]);
  GameEvents::GameWon();
  EXPECT_TRUE(screen->_usedCrds->activeSelf());
  EXPECT_FALSE(screen->_chestprogression->activeSelf());
  EXPECT_EQ(rows(), (std::vector<int>{4, 4, 1}));
  // Asserted rather than expected, since the next line indexes the list.
  ASSERT_EQ(screen->_spawnedCards.size(), 9u);
  Card* second = screen->_spawnedCards[1].Get();
  EXPECT_EQ(second->cardData, &cards[1]);
  EXPECT_FALSE(second->gameObject()->GetComponent<eng::ui::Button>()->interactable);
  EXPECT_EQ(second->gameObject()->GetComponent<eng::ui::RectTransform>()->sizeDelta,
            glm::vec2(200.0f, 250.0f));

  // The next showing replaces the tiles; beyond the rows authored the last one takes the rest.
  for (std::size_t i = 9; i < cards.size(); ++i) defence->_selectedCards.push_back(&cards[i]);
  UIEvents::ShowMainMenu();
  // Starts capturing just before the second win, so only messages from here on are counted.
  eng::log::Capture log;
  GameEvents::GameWon();
  Frames(1);  // the old tiles go in the frame's destruction phase
  EXPECT_EQ(rows(), (std::vector<int>{4, 4, 5}));
  // Only card 12 asks for a row that does not exist (12 / 4 = 3), hence a single warning and a
  // fifth tile in row 2.
  EXPECT_EQ(log.Count(eng::log::Level::Warning), 1);
  EXPECT_TRUE(log.Contains(eng::log::Level::Warning, "no card row 3"));
}

}  // namespace
