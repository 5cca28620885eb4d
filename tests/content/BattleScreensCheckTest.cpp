/*
 * Runs the battle screen check on the game's own assets, then on a changed copy of the defence
 * file, and last on small hand-made templates. The first test shows that the authored rows suffice
 * for the authored pools and that the count follows the file. The second fixes the exact wording
 * and order of the lines: gameplay screen, card rows, card tile template.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "BattleScreensCheck.h"
#include "TempAssets.h"
#include "content/Screens.h"
#include "platform/data/Content.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "screens/LevelProgressBar.h"
#include "screens/WinScreen.h"

namespace {

using BattleScreensCheckTest = TempAssetsTest;

TEST_F(BattleScreensCheckTest, TheGamesBattleScreensHaveTheirGroupsAndRowsForThePools) {
  const std::vector<std::string> problems = contentcheck::CheckBattleScreens(eng::content::AssetsDir());
  EXPECT_TRUE(problems.empty()) << Lines(problems);

  // The pools the rows are counted for: a pool twice as long needs more rows than authored.
  nlohmann::json defence = *eng::content::LoadJson("defence/defence.json");
  nlohmann::json& pool = defence["_defaultObstacles"];
  // Every card's key goes into the default pool. Keys that were there already add no tiles,
  // because the check counts distinct cards, so the new total is the number of different cards in
  // the file.
  for (const nlohmann::json& card : defence["cards"]) pool.push_back(card["Key"]);
  Write("defence/defence.json", defence);
  const std::vector<std::string> more = contentcheck::CheckBattleScreens(dir_);
  // One line and no more: the normal list is checked for 0 tiles, so a longer pool cannot affect
  // it.
  ASSERT_EQ(more.size(), 1u) << Lines(more);
  // rfind from position 0 tests for a prefix, which leaves the number of wanted tiles open and
  // lets cards be added to the game without touching this test.
  EXPECT_EQ(more[0].rfind("screens: wave-level list: WinScreen: 3 card rows hold 12 tiles, ", 0), 0u)
      << more[0];
}

TEST_F(BattleScreensCheckTest, MissingGroupsRowsAndBarAreNamed) {
  const ScreenTemplate twoGroups{::ScreenType::GamePlayScreen,
                                 {"GamePlayScreen", [](eng::GameObject& root) {
                                    // The bar sits on a child object, so the check has to search
                                    // below the screen's root to find it.
                                    auto* bar =
                                        eng::CreateGameObject("Bar", &root)->AddComponent<LevelProgressBar>();
                                    bar->_bossIndicators.resize(2);
                                  }}};
  const ScreenTemplate noBar{::ScreenType::GamePlayScreen, {"GamePlayScreen", [](eng::GameObject&) {}}};
  const ScreenTemplate oneRow{::ScreenType::WinScreen,
                              {"WinScreen", [](eng::GameObject& root) {
                                 auto* win = root.AddComponent<WinScreen>();
                                 // One row group and no _cardTemplate, so this screen holds four
                                 // tiles and breaks the template rule whenever tiles are wanted.
                                 win->_layoutGroups.emplace_back(root.AddComponent<eng::ui::RectTransform>());
                               }}};
  // 9 tiles want (9 + 3) / 4 = 3 rows and there is one, so both win screen rules are broken.
  EXPECT_EQ(
      contentcheck::CheckBattleScreenTemplates("wave-level", twoGroups, oneRow, 9),
      (std::vector<std::string>{"screens: wave-level list: GamePlayScreen: 2 indicator groups, 3 wanted",
                                "screens: wave-level list: WinScreen: 1 card rows hold 4 tiles, 9 wanted",
                                "screens: wave-level list: WinScreen: no card tile template"}));
  // 4 tiles just fill the single row, so only the missing tile template remains to report.
  EXPECT_EQ(contentcheck::CheckBattleScreenTemplates("normal", noBar, oneRow, 4),
            (std::vector<std::string>{"screens: normal list: GamePlayScreen: no level progress bar",
                                      "screens: normal list: WinScreen: no card tile template"}));
}

}  // namespace
