#include "FlowFixture.h"
#include "cards/DeckManager.h"
#include "chests/ItemConfig.h"

// The start-up scene's deck outlives the scene loads into a battle, with the default content's
// starters selected, and chest loot reaches it through the card's Collect.
TEST_F(FlowTest, TheStartupDeckSurvivesIntoTheBattleAndTakesCollectedCards) {
  ASSERT_NE(StartBattle(), nullptr);
  DeckManager* deck = DeckManager::Instance();
  ASSERT_NE(deck, nullptr);
  EXPECT_EQ(eng::FindObjectsOfType<DeckManager>().size(), 1u);
  for (const char* type : {"DeckCardMeleeConfig", "DeckCardRangeConfig"}) {
    const auto selected = deck->GetSelectedCardInstance(type);
    ASSERT_TRUE(selected.has_value()) << type;
    EXPECT_TRUE(selected->Config->IsDefault) << type;
    EXPECT_EQ(selected->Save->Amount(), 2) << type;
  }

  const auto weapons = deck->GetAllInstancesOfType("DeckCardWeaponConfig");
  ASSERT_FALSE(weapons.empty());
  const int before = weapons.front().Save->Amount();
  static_cast<ItemConfig&>(*weapons.front().Config).Collect(3);
  EXPECT_EQ(weapons.front().Save->Amount(), before + 3);
}
