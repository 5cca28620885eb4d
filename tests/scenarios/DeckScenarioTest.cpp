#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Driver.h"

namespace {

constexpr const char* kSword = "ZQ_DeckSave_CardAmount_Melee_Swordsmen";
constexpr const char* kArchers = "ZQ_DeckSave_CardAmount_Ranged_Archers";

// The values the editor entry named `name` showed, in order.
std::vector<int> EntryValues(const Outcome& run, const std::string& name) {
  std::vector<int> out;
  for (const auto& r : run.Of("entry"))
    if (r.value("name", "") == name) out.push_back(r.value("value", -1));
  return out;
}

}  // namespace

TEST(DeckScenario, TheDeckReadsBackAfterARestartAndSpentStarterCopiesStaySpent) {
  Driver d;
  Outcome first = d.Play("frames 2\nentry CARDS\nbutton CARDS/+1000\nentry CARDS\n");
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  EXPECT_EQ(EntryValues(first, "CARDS"), (std::vector<int>{2, 1002}));  // the first card is a starter

  // The starter's copies spent between the runs, as an upgrade would leave them.
  Outcome second = d.Play(std::string("set ").append(kSword).append(" 0\nframes 2\nentry CARDS\ndump\n"));
  ASSERT_EQ(second.exitCode, 0) << second.stderrText;
  EXPECT_EQ(EntryValues(second, "CARDS"), (std::vector<int>{0}));
  const auto store = second.Of("state").at(0)["store"];
  EXPECT_EQ(store[kSword], 0);
  EXPECT_EQ(store[kArchers], 1002);
  EXPECT_EQ(store["ZQ_DeckSave_Selected_DeckCardMeleeConfig"], "Melee_Swordsmen");
  EXPECT_TRUE(store.contains("ZQ_DeckSave_Selected_DeckCardRangeConfig"));
}
