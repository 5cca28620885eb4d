/*
 * Checks the editor registry's lookup: entries by name, buttons by label or by group and label,
 * and their removal when an owner is destroyed or the engine is reset.
 */
#include "EngineFixture.h"
#include "platform/debug/Editor.h"
#include "platform/scene/World.h"

using namespace eng;

using EditorRegistry = EngineTest;

TEST_F(EditorRegistry, FindsEntriesAndButtonsByNameOrGroupAndForgetsDeadOwners) {
  int coins = 5;
  int pressed = 0;
  editor::AddEntry(
      "Coins", [&] { return coins; }, [&](int v) { coins = v; });
  editor::AddButton(
      "+1000", [&] { coins += 1000; }, "Coins");
  GameObject* tool = CreateGameObject("tool");
  editor::AddButton(
      "Clear", [&] { ++pressed; }, "", tool);

  ASSERT_NE(editor::FindEntry("Coins"), nullptr);
  // The setter writes the captured local, so 40 here plus the button's 1000 gives the 1040 checked
  // below.
  editor::FindEntry("Coins")->set(40);
  EXPECT_EQ(editor::FindEntry("Coins")->get(), 40);

  // A grouped button answers to GROUP/LABEL and to its bare label, never to a wrong group.
  ASSERT_NE(editor::FindButton("Coins/+1000"), nullptr);
  editor::FindButton("Coins/+1000")->action();
  EXPECT_EQ(coins, 1040);
  EXPECT_NE(editor::FindButton("+1000"), nullptr);
  EXPECT_EQ(editor::FindButton("Cards/+1000"), nullptr);
  EXPECT_EQ(editor::FindButton("Coins/"), nullptr);

  ASSERT_NE(editor::FindButton("Clear"), nullptr);
  Destroy(tool);
  EXPECT_EQ(editor::FindButton("Clear"), nullptr);
  // The button left is +1000, which was added without an owner and so outlives tool.
  EXPECT_EQ(editor::Buttons().size(), 1u);

  Engine::Reset();
  EXPECT_EQ(editor::FindEntry("Coins"), nullptr);
}
