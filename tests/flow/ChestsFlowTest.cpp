#include <unistd.h>
#include <filesystem>
#include <string>

#include "FlowFixture.h"
#include "cards/DeckManager.h"
#include "chests/ChestsManager.h"
#include "core/DataManager.h"
#include "platform/base/Clock.h"
#include "platform/data/StoreTestSupport.h"

namespace {

constexpr const char* kSwordsmen = "ZQ_DeckSave_CardAmount_Melee_Swordsmen";

// The start-up scene's chest manager on the default content and a real save folder: three chests
// won, the first unlocked over an hour of wall clock and opened the way the chest views open it;
// a second process on the same folder reads back the same chests, coins and copies.
TEST_F(FlowTest, TheStartupChestsUnlockOpenIntoTheDeckAndReadBackInAnotherProcess) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("castle_chests_flow_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  const std::string first = store_test::InChild([&]() -> std::string {
    store_test::Checks check;
    eng::Engine::Reset();
    eng::Store().Open(dir);
    content::RegisterAll();
    eng::log::Capture log;
    StartBattle();
    ChestsManager* chests = ChestsManager::Instance();
    check(chests != nullptr && eng::FindObjectsOfType<ChestsManager>().size() == 1, "one chest manager");
    if (!chests) return check.Result();
    check(log.Count(eng::log::Level::Error) == 0, "the default chest content loads clean");
    for (int i = 0; i < 3; ++i) check(chests->CollectNewChest(), "a chest won");
    check(chests->GetCollectedChest(0)->ID == "Tutorial" && chests->GetCollectedChest(2)->ID == "Wooden",
          "the tutorial cycle, then the main one");
    chests->StartChestTimer(0);
    eng::WallClock().Advance(eng::kTicksPerHour);
    Frames(1);
    check(chests->IsReady(0), "ready an hour later");
    const int coins = DataManager::Coins();
    const int swordsmen = eng::Store().GetInt(kSwordsmen);
    const auto loot = chests->OpenChestIndex(0, 1);
    check(loot.has_value() && loot->Loots.size() == 3, "the starter chest's three entries");
    check(DataManager::Coins() == coins + 50, "its 50 coins");
    check(eng::Store().GetInt(kSwordsmen) == swordsmen + 2, "its two swordsmen, through the deck");
    check(!eng::Store().HasUnsavedChanges(), "all of it saved");
    return check.Result();
  });
  EXPECT_EQ(first, "");

  ASSERT_TRUE(eng::Store().Open(dir));
  StartBattle();
  ChestsManager* chests = ChestsManager::Instance();
  ASSERT_NE(chests, nullptr);
  EXPECT_EQ(chests->GetCollectedChest(0), nullptr);
  EXPECT_EQ(chests->GetCollectedChest(1)->ID, "Wooden");
  EXPECT_EQ(chests->GetCollectedChest(2)->ID, "Wooden");
  EXPECT_EQ(chests->GetCollectedChestsCount(), 2);
  EXPECT_FALSE(chests->Save.IsInTutorial());
  EXPECT_EQ(DataManager::Coins(), 50);
  EXPECT_EQ(DeckManager::Instance()->GetSave("Melee_Swordsmen")->Amount(), 4);  // 2 starter copies + 2
  eng::Engine::Reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
