#include <gtest/gtest.h>

#include "Driver.h"

namespace {

const char* kScript = R"(# a little of everything that exists so far
set Coins 40
set Greeting "敌人来了  "
frames 3
dump
clock +3600
wait 0.5
delete Greeting
dump
)";

}  // namespace

TEST(Driver, SameInputsGiveAByteIdenticalTrace) {
  Driver d;
  Outcome a = d.Play(kScript, "--seed 7 --clock 2026-03-29T00:30:00Z --zone Europe/Berlin", "a");
  Outcome b = d.Play(kScript, "--seed 7 --clock 2026-03-29T00:30:00Z --zone Europe/Berlin", "b");
  ASSERT_EQ(a.exitCode, 0) << a.stderrText;
  EXPECT_FALSE(a.trace.empty());
  EXPECT_EQ(a.trace, b.trace);
}

TEST(Driver, TracesStoreWritesScenesAndState) {
  Driver d;
  Outcome run = d.Play(kScript);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  // The store commands act before the start-up scene is even requested.
  ASSERT_GE(run.records.size(), 5u);
  EXPECT_EQ(run.records[0].dump(), R"({"f":0,"k":"store","op":"set","key":"Coins","value":40})");
  EXPECT_EQ(run.records[1].dump(), R"({"f":0,"k":"store","op":"flush"})");
  EXPECT_EQ(run.records[2]["value"], "敌人来了  ");
  auto scenes = run.Of("scene");
  ASSERT_GE(scenes.size(), 2u);
  EXPECT_EQ(scenes[0]["op"], "load");
  EXPECT_EQ(scenes[1].dump(),
            R"({"f":1,"k":"scene","op":"loaded","name":"Startup","mode":"single","async":false})");
  auto states = run.Of("state");
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0]["f"], 3);
  EXPECT_EQ(states[0]["store"]["Greeting"], "敌人来了  ");
  EXPECT_EQ(states[1]["f"], 3 + 30);
  EXPECT_FALSE(states[1]["store"].contains("Greeting"));
  // Quit flushes the store last.
  EXPECT_EQ(run.records.back()["op"], "flush");
}

TEST(Driver, SavedProgressCarriesIntoTheNextRun) {
  Driver d;
  ASSERT_EQ(d.Play("set Coins 123\nframes 1\n").exitCode, 0);
  Outcome second = d.Play("dump\n");
  ASSERT_EQ(second.Of("state").size(), 1u);
  EXPECT_EQ(second.Of("state")[0]["store"]["Coins"], 123);
}

TEST(Driver, BadInputExitsTwoNamingIt) {
  struct Case {
    std::string script, args, mustSay;
  };
  const Case cases[] = {
      {"frames 2\nframes two\n", "", "line 2 (frames two)"},
      {"frames 1\nset Name \"unclosed\n", "", "line 2"},
      {"nonsense\n", "", "unknown command 'nonsense'"},
      {"frames 1\n", "--autoplay", "--autoplay"},
      {"frames 1\n", "--clock yesterday", "--clock"},
      {"frames 1\n", "--zone Mars/Olympus", "Mars/Olympus"},
  };
  Driver d;
  for (const Case& c : cases) {
    Outcome run = d.Play(c.script, c.args);
    EXPECT_EQ(run.exitCode, 2) << c.script << c.args;
    EXPECT_NE(run.stderrText.find(c.mustSay), std::string::npos) << run.stderrText;
    EXPECT_TRUE(run.Of("scene").empty()) << "nothing may run before a bad line is refused";
  }
}

TEST(Driver, UnknownEditorEntryExitsTwoWhenReached) {
  Driver d;
  Outcome run = d.Play("frames 2\nentry NoSuchEntry\nframes 5\n");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.stderrText.find("NoSuchEntry"), std::string::npos);
  ASSERT_FALSE(run.Of("scene").empty());  // the frames before it ran
  EXPECT_EQ(run.records.back()["f"], 2);
}

TEST(Driver, UntilThatTimesOutExitsThreeAfterQuitting) {
  Driver d;
  Outcome run = d.Play("set Coins 1\nuntil GameEvents.OnGameWin 0.5\nframes 100\n");
  EXPECT_EQ(run.exitCode, 3);
  ASSERT_FALSE(run.records.empty());
  EXPECT_EQ(run.records.back()["f"], 30);        // 0.5 s, and not the frames after it
  EXPECT_EQ(run.records.back()["op"], "flush");  // the quit notification ran
}

TEST(Driver, MaxSecondsStopsTheRun) {
  Driver d;
  Outcome run = d.Play("frames 1000\ndump\n", "--max-seconds 2");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.Of("state").empty());
  EXPECT_EQ(run.records.back()["f"], 120);
}
