#include <gtest/gtest.h>

#include "Driver.h"

namespace {

std::string TextOf(const Outcome& run, const std::string& path) {
  for (const auto& r : run.Of("ui"))
    if (r["path"] == path) return r["text"];
  return "<missing>";
}

}  // namespace

TEST(WidgetScenario, TapsGoThroughTheHitTestAndPressesAreHeld) {
  Driver d;
  // The free button sits 600 canvas units above the centre of a 1080 x 2340 canvas.
  const std::string freeY = std::to_string(1.0 - (1170.0 + 600.0) / 2340.0);
  Outcome run = d.Play(
      "frames 2\n"
      "tap Bench/Free\n"
      "tap Bench/Covered/Button\n"
      "tap Bench/Passing/Button\n"
      "tap Bench/Sound\n"
      "press 0.5 " +
          freeY +
          "\nframes 3\nrelease\nframes 1\n"
          "press 0.5 " +
          freeY +
          "\nmove 0.1 0.99\nrelease\nframes 2\n"
          "dump ui\n",
      "--start-scene WidgetBench");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  auto taps = run.Of("tap");
  ASSERT_EQ(taps.size(), 4u);
  EXPECT_EQ(taps[0].dump(), R"({"f":3,"k":"tap","path":"Bench/Free","hit":"Bench/Free"})");
  EXPECT_EQ(taps[1]["hit"], "Bench/Covered/Blocker");  // the blocker in front takes it
  EXPECT_EQ(taps[2]["hit"], "Bench/Passing/Button");   // a group that lets touches through
  EXPECT_EQ(taps[3]["f"], 9);                          // each tap is a down frame and an up frame

  // The held press clicks on release; the press dragged off the button does not.
  EXPECT_EQ(TextOf(run, "Bench/Free/Label"), "Free 2");
  EXPECT_EQ(TextOf(run, "Bench/Covered/Button/Label"), "Button 0");
  EXPECT_EQ(TextOf(run, "Bench/Passing/Button/Label"), "Button 1");
  EXPECT_EQ(TextOf(run, "Bench/Sound/Label"), "off");
  for (const auto& r : run.Of("ui")) EXPECT_TRUE(r["visible"]) << r.dump();
}

TEST(WidgetScenario, TappingAPathThatNamesNoWidgetIsABadLine) {
  Driver d;
  Outcome run = d.Play("frames 1\ntap Bench/Nowhere\nframes 10\n", "--start-scene WidgetBench");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.stderrText.find("Bench/Nowhere"), std::string::npos);
  EXPECT_TRUE(run.Of("tap").empty());
}
