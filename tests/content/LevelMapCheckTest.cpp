/*
 * Tests the level map check from both sides: the game's own map has to pass and be gone
 * afterwards, and a map damaged on purpose has to give exactly the expected messages.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelMapCheck.h"
#include "TempAssets.h"
#include "content/LevelMap.h"
#include "platform/render/Materials.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "screens/LevelMapVisualController.h"

namespace {

using LevelMapCheckTest = TempAssetsTest;

TEST_F(LevelMapCheckTest, TheGamesMapHasTenSlotsWithThreeLooksEach) {
  const std::vector<std::string> problems = contentcheck::CheckLevelMapContent();
  EXPECT_TRUE(problems.empty()) << Lines(problems);
  EXPECT_EQ(eng::FindObjectOfType<LevelMapVisualController>(true), nullptr);  // taken out again
}

TEST_F(LevelMapCheckTest, AMissingSlotLookOrObjectIsNamed) {
  content::BuildLevelMap(*eng::SceneManager::GetActiveScene());
  auto* map = eng::FindObjectOfType<LevelMapVisualController>(true);
  ASSERT_NE(map, nullptr);
  // NumberOfSlots stays at 10 while the list drops to 9, so the two counts in the message differ.
  map->_allSlots.pop_back();
  map->_allSlots[1]->_passedMat = "Nowhere";
  // Both names are still defined, so this slot fails the rule on different looks and not the one
  // on unknown materials.
  map->_allSlots[2]->_unselectedMat = map->_allSlots[2]->_selectMat;
  map->_ChestEffects = nullptr;
  const std::vector<std::string> problems = contentcheck::CheckLevelMap(*map);
  const std::vector<std::string> expected = {
      "content/LevelMap.cpp: the map has 9 slots (NumberOfSlots 10), not one per level of an area (10)",
      R"(content/LevelMap.cpp: slot 1: _passedMat names the material "Nowhere", which is not defined)",
      "content/LevelMap.cpp: slot 2: its three looks are not all different",
      "content/LevelMap.cpp: the map has no area-completed effect (_ChestEffects)",
  };
  // Compares whole lists, so an extra message or another order fails too.
  EXPECT_EQ(problems, expected) << Lines(problems);
}

}  // namespace
