// The level map through the driver: a return from a battle into the next area, and the tester's
// up key on the map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Driver.h"

namespace {

// The frame of the first record after `from` that matches, or -1.
int FirstFrame(const Outcome& run, int from, const std::string& kind, const std::string& name,
               int shown = -1) {
  for (const auto& r : run.records) {
    if (r["f"].get<int>() < from || r.value("k", "") != kind || r.value("name", "") != name) continue;
    if (shown >= 0 && r.value("shown", false) != (shown == 1)) continue;
    return r["f"].get<int>();
  }
  return -1;
}

TEST(LevelMapScenario, ALevelChangeIntoTheNextAreaReturnsToTheMapThroughTheTransition) {
  Driver d;
  Outcome run = d.Play(
      "set LevelAttemp0 1\nwait 2\nentry Level 11\nwait 1\ndump\nwait 3\ndump\n"
      "key up\nwait 0.1\ndump\n");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const auto states = run.Of("state");
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[0]["scenes"]["loaded"].dump(), R"(["LevelMap","GameVisuals"])");
  EXPECT_EQ(states[0]["level"], 10);
  // Still the first area while the area-completed effect plays.
  EXPECT_EQ(states[0]["map"].dump(), R"({"lastLevelDisplayed":-1,"selectedSlot":-1})");
  EXPECT_EQ(states[1]["map"].dump(), R"({"lastLevelDisplayed":10,"selectedSlot":0})");
  // The tester's key shows the next level without playing it.
  EXPECT_EQ(states[2]["map"].dump(), R"({"lastLevelDisplayed":11,"selectedSlot":1})");
  EXPECT_EQ(states[2]["level"], 10);

  const int back = FirstFrame(run, 0, "event", "OnReturnToMap");
  ASSERT_GT(back, 0);
  // The return's own overlay comes and goes first; the transition's overlay 2 s after the return,
  // the main menu under it, then the overlay goes.
  const int returnHidden = FirstFrame(run, back, "screen", "Loading", 0);
  const int shown = FirstFrame(run, returnHidden + 1, "screen", "Loading", 1);
  const int menu = FirstFrame(run, back, "event", "OnMainMenuShow");
  const int hidden = FirstFrame(run, shown, "screen", "Loading", 0);
  EXPECT_GE(shown - back, 120);
  EXPECT_LT(shown, menu);
  EXPECT_LT(menu, hidden);
  EXPECT_EQ(FirstFrame(run, hidden, "event", "OnMainMenuShow"), -1);  // once
}

}  // namespace
