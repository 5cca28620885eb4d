// The top bar's level displays: the area header of the level-map modes and the raid indicator of
// the wave-level mode, refreshed on the main menu.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/RemoteConfigLoader.h"
#include "core/UIEvents.h"
#include "platform/base/Log.h"
#include "platform/data/KeyValueStore.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "screens/LevelIndicatorSkarden.h"
#include "screens/LevelMapHeader.h"

namespace {

namespace ui = eng::ui;

// The store lives in memory and the engine is reset around each test, so a level or remote setting
// from one test does not reach the next.
class LevelDisplaysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::log::SetConsoleEnabled(false);
    eng::Engine::Reset();
    eng::Store().OpenInMemory();
  }
  void TearDown() override { eng::Engine::Reset(); }  // the remote slots too

  static ui::Text* TextUnder(eng::GameObject* parent) {
    return eng::CreateGameObject("Text", parent)->AddComponent<ui::Text>();
  }
  // A header built as content builds it: its texts set before it wakes.
  static LevelMapHeader* Header(ui::Text** name, ui::Text** counter) {
    eng::GameObject* go = eng::World::Create("AreaHeader");
    // Kept inactive until both texts are assigned, because the header fills them when it wakes.
    go->SetActive(false);
    auto* header = go->AddComponent<LevelMapHeader>();
    *name = TextUnder(go);
    *counter = TextUnder(go);
    header->_areaName = *name;
    header->_areaCounter = *counter;
    go->SetActive(true);
    return header;
  }
};

TEST_F(LevelDisplaysTest, TheHeaderShowsTheAreaNameAndThePositionInTheArea) {
  struct Case {
    int level;
    std::vector<std::string> names;
    const char* name;
    const char* counter;
  };
  // The area is the level divided by 10 and the position is the remainder plus 1. Level 23 gives
  // area 2 and "4/10", and with two names area 2 wraps round to the first. The largest int,
  // 2147483647, ends in 7, hence 8, and its area 214748364 is even, hence the first name. For -11
  // the division truncates to area -1 with remainder -1, so the position is 0.
  const std::vector<Case> cases = {
      {23, {"Meadow"}, "Meadow", "4/10"},
      {23, {"Meadow", "Desert"}, "Meadow", "4/10"},  // area 2 shares the first name
      {13, {"Meadow", "Desert"}, "Desert", "4/10"},
      {23, {}, "", "4/10"},  // no names: an empty name
      {INT_MAX, {"Meadow", "Desert"}, "Meadow", "8/10"},
      {-11, {"Meadow", "Desert"}, "Desert", "0/10"},  // area -1 still names an entry
  };
  for (const Case& c : cases) {
    // Level and names are set before the header is built, since it reads them on waking.
    DataManager::SetCurrentLevel(c.level);
    RemoteConfigLoader::LevelMapConfig._areaNames = c.names;
    ui::Text* name = nullptr;
    ui::Text* counter = nullptr;
    LevelMapHeader* header = Header(&name, &counter);
    EXPECT_EQ(name->text, c.name) << c.level;
    EXPECT_EQ(counter->text, c.counter) << c.level;
    eng::World::Destroy(header->gameObject());
  }
}

TEST_F(LevelDisplaysTest, TheHeaderFollowsTheMainMenuAndHidesInTheWaveLevelMode) {
  // The 12 appears only after the slash; areas are still ten levels long. Level 21 is therefore
  // area 2, "C", at position 2, where areas of twelve would give "B" and 10.
  RemoteConfigLoader::LevelMapConfig = {{"A", "B", "C"}, 12};
  DataManager::SetCurrentLevel(3);
  ui::Text* name = nullptr;
  ui::Text* counter = nullptr;
  LevelMapHeader* header = Header(&name, &counter);
  EXPECT_EQ(counter->text, "4/12");
  DataManager::SetCurrentLevel(21);
  UIEvents::ShowMainMenu();
  EXPECT_EQ(name->text, "C");
  EXPECT_EQ(counter->text, "2/12");
  eng::World::Destroy(header->gameObject());

  // The wave-level mode needs its own switch on and the revamp one off. The new header then hides
  // itself on waking and leaves its texts empty.
  RemoteConfigLoader::SkardenLevels.IsEnabled = true;
  RemoteConfigLoader::RevampConfig.IsEnabled = false;
  header = Header(&name, &counter);
  EXPECT_FALSE(header->gameObject()->activeSelf());
  EXPECT_EQ(counter->text, "");
}

// The raid number is the stored level as it is, without the 1 that the header adds to its
// position. It is filled once on waking and again at each main menu, so the change to 4 shows only
// after the event.
TEST_F(LevelDisplaysTest, TheRaidIndicatorShowsTheLevelOnEveryMainMenu) {
  DataManager::SetCurrentLevel(3);
  eng::GameObject* go = eng::World::Create("LevelIndicator");
  go->SetActive(false);
  auto* indicator = go->AddComponent<LevelIndicatorSkarden>();
  ui::Text* text = TextUnder(go);
  indicator->_levelText = text;
  go->SetActive(true);
  EXPECT_EQ(text->text, "Raid 3");
  DataManager::SetCurrentLevel(4);
  UIEvents::ShowMainMenu();
  EXPECT_EQ(text->text, "Raid 4");
}

}  // namespace
