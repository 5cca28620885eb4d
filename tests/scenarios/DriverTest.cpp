/*
 * Drives the headless game as a child process and judges it from outside, by its exit status, its
 * standard error and the records of its JSON Lines trace. The statuses pinned here are 0 for a run
 * that ended normally, 2 for refused input, 3 for an `until` that timed out and 4 for a trace that
 * could not be written. Time is counted in frames, 60 to the second, so waits and limits are
 * checked through the frame number `f`. Runs of one Driver that use the same save name share
 * progress, so tests that need a fresh start pass a different name to Play.
 */
#include <gtest/gtest.h>

#include "Driver.h"

namespace {

// The two dumps land on frames 3 and 33. Greeting carries non-ASCII text and two trailing spaces,
// so quoting and encoding have to survive the script, the store and the trace.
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

// The clock starts at 00:30 UTC, half an hour before Berlin goes to summer time, and the script's
// `clock +3600` steps across that change. The runs get separate save folders because a shared one
// would hand the first run's Coins to the second.
TEST(Driver, SameInputsGiveAByteIdenticalTrace) {
  Driver d;
  Outcome a = d.Play(kScript, "--seed 7 --clock 2026-03-29T00:30:00Z --zone Europe/Berlin", "a");
  Outcome b = d.Play(kScript, "--seed 7 --clock 2026-03-29T00:30:00Z --zone Europe/Berlin", "b");
  ASSERT_EQ(a.exitCode, 0) << a.stderrText;
  // Slurp gives an empty string for a file it cannot open, so without this check two absent traces
  // would count as identical.
  EXPECT_FALSE(a.trace.empty());
  EXPECT_EQ(a.trace, b.trace);
}

TEST(Driver, TracesStoreWritesScenesAndState) {
  Driver d;
  Outcome run = d.Play(kScript);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  // The store commands act before the start-up scene is even requested.
  ASSERT_GE(run.records.size(), 5u);
  // The records are ordered_json, so dump() keeps the fields in the order they were written and
  // this comparison pins that order along with the values.
  EXPECT_EQ(run.records[0].dump(), R"({"f":0,"k":"store","op":"set","key":"Coins","value":40})");
  EXPECT_EQ(run.records[1].dump(), R"({"f":0,"k":"store","op":"flush"})");
  // A set is followed by its own flush, which puts the second set at index 2.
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
  // `wait 0.5` is 30 frames at 60 a second; the clock step before it moves the game's clock but
  // adds no frame.
  EXPECT_EQ(states[1]["f"], 3 + 30);
  EXPECT_FALSE(states[1]["store"].contains("Greeting"));
  // Quit flushes the store last.
  EXPECT_EQ(run.records.back()["op"], "flush");
}

// Both runs use the default save folder, and the second dumps before advancing a frame, so Coins
// can only have come from the first run's save.
TEST(Driver, SavedProgressCarriesIntoTheNextRun) {
  Driver d;
  ASSERT_EQ(d.Play("set Coins 123\nframes 1\n").exitCode, 0);
  Outcome second = d.Play("dump\n");
  ASSERT_EQ(second.Of("state").size(), 1u);
  EXPECT_EQ(second.Of("state")[0]["store"]["Coins"], 123);
}

TEST(Driver, BadInputExitsTwoNamingItBeforeAnythingRuns) {
  struct Case {
    std::string script, args, mustSay;
  };
  const std::string ok = "frames 1\n";
  std::string thirtySteps;
  for (int i = 0; i < 30; ++i) thirtySteps += "clock +1e10\n";
  const Case cases[] = {
      {"frames 2\nframes two\n", "", "line 2 (frames two)"},
      {"frames 1\nset Name \"unclosed\n", "", "line 2"},
      {"nonsense\n", "", "unknown command 'nonsense'"},
      {ok, "--levels 0", "--levels must be a whole number of levels from 1, not 0"},
      {ok, "--clock yesterday", "--clock"},
      {ok, "--zone Mars/Olympus", "Mars/Olympus"},
      // Numbers out of range, which would otherwise convert to nonsense.
      {"frames 60000001\n", "", "line 1 (frames 60000001): frames takes a whole number of frames from 0 to"},
      {"frames 99999999999999999999\n", "", "line 1"},
      {"wait 1e30\n", "", "line 1 (wait 1e30): wait takes a number of seconds from 0 to 1000000"},
      {"wait -1\n", "", "line 1 (wait -1)"},
      {"until GameEvents.OnGameWin 1e30\n", "", "line 1 (until GameEvents.OnGameWin 1e30)"},
      {"until GameEvents.OnGameWin nan\n", "", "line 1"},
      {"clock +1e12\n", "", "line 1 (clock +1e12): clock takes +SECONDS, from +0 to +10000000000"},
      {"clock +-5\n", "", "line 1 (clock +-5)"},
      {"clock 5\n", "", "line 1 (clock 5)"},
      {"clock +inf\n", "", "line 1 (clock +inf)"},
      {thirtySteps, "",
       "line 26 (clock +1e10): the clock steps from --clock 2026-01-01T12:00:00Z would pass"},
      {"clock +60\n", "--clock 9999-12-31T23:59:30Z", "line 1 (clock +60)"},
      {"press 1.5 0.5\n", "", "line 1 (press 1.5 0.5): press takes X Y in viewport fractions"},
      {"move 0.5 -0.1\n", "", "line 1 (move 0.5 -0.1)"},
      {"set Coins 2147483648\n", "", "line 1 (set Coins 2147483648)"},
      {"entry Level -2147483649\n", "", "line 1 (entry Level -2147483649)"},
      {"shot\n", "", "line 1 (shot): shot takes a FILE to write the picture to"},
      {"shot a.png b.png\n", "", "line 1 (shot a.png b.png)"},
      {ok, "--screenshot a.png", "--screenshot is an option of the window, not of --headless"},
      {ok, "--max-seconds 1e18", "--max-seconds must be a number of seconds from 0 to 1000000, not 1e18"},
      {ok, "--max-seconds nan", "--max-seconds must be a number of seconds from 0 to 1000000, not nan"},
      {ok, "--max-seconds -1", "--max-seconds"},
      {ok, "--seed -1", "--seed must be a whole number from 0 to 18446744073709551615, not -1"},
      {ok, "--seed 99999999999999999999999", "not 99999999999999999999999"},
      {ok, "--seed 0x10", "--seed"},
      {ok, "--interstitial-frames -1", "--interstitial-frames must be a whole number of frames from 0 to"},
      {ok, "--interstitial-frames 60000001", "--interstitial-frames"},
      // A line's control characters are written as escapes in the message.
      {"frames 1\x01\n", "", "line 1 (frames 1\\x01)"},
      {"bad\tcommand\x1b[2J\n", "", "line 1 (bad\\tcommand\\x1b[2J)"},
      {std::string("set Key \"a") + '\0' + "b\"\n", "",
       "line 1 (set Key \"a\\x00b\"): the line holds a NUL byte"},
  };
  Driver d;
  int n = 0;
  for (const Case& c : cases) {
    // A new name per case keeps the existence check below meaningful: a folder left by one case
    // cannot be mistaken for one made by another.
    const std::string save = "save" + std::to_string(n++);
    Outcome run = d.Play(c.script, c.args, save);
    EXPECT_EQ(run.exitCode, 2) << c.script << c.args;
    EXPECT_NE(run.stderrText.find(c.mustSay), std::string::npos) << run.stderrText;
    EXPECT_TRUE(run.Of("scene").empty()) << "nothing may run before a bad line is refused";
    EXPECT_FALSE(std::filesystem::exists(d.SaveDir(save))) << "a refused run touches no save";
  }
}

// The counterpart of the refusals above: the limits themselves belong to the ranges. The seed is
// 2^64 - 1 and the stored number is the lowest 32-bit integer. Only acceptance is checked, not
// what the values do.
TEST(Driver, TheEdgesOfEachRangeAreAccepted) {
  Driver d;
  Outcome run =
      d.Play("clock +10000000000\nclock +0\npress 0 1\nrelease\nwait 0\nframes 0\nset A -2147483648\n",
             "--seed 18446744073709551615 --max-seconds 0 --interstitial-frames 60000000");
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
}

TEST(Driver, AFolderIsNoScript) {
  Driver d;
  std::filesystem::create_directories(d.SaveDir("folder"));
  // Run is called directly because Play would add a script file of its own.
  Outcome run = d.Run("--headless --save '" + d.SaveDir().string() + "' --script '" +
                      d.SaveDir("folder").string() + "'");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.stderrText.find("it is a folder"), std::string::npos) << run.stderrText;
}

// Linux lets /dev/full be opened but fails writes to it with "no space left", so the error shows
// up while writing. It is tried both as a named trace file and as standard output; the redirection
// can end the arguments because Run appends only the one for standard error.
TEST(Driver, ATraceThatCannotBeWrittenEndsTheRunWithStatusFour) {
  Driver d;
  const std::string script = d.WriteFile("long.txt", "frames 600\n");
  const std::string args = "--headless --save '" + d.SaveDir().string() + "' --script '" + script + "' ";
  for (const char* to : {"--trace /dev/full", "--trace - > /dev/full"}) {
    Outcome run = d.Run(args + to);
    EXPECT_EQ(run.exitCode, 4) << to;
    EXPECT_NE(run.stderrText.find("cannot write the trace"), std::string::npos) << run.stderrText;
  }
}

// The 42 bytes before the NUL are valid JSON by themselves, so a reader that stopped at the NUL
// would accept the file. The NUL is appended as a character because a plain literal converted to
// std::string would be cut there. A bad remote file is logged and the run still exits with 0.
TEST(Driver, ANulInTheRemoteFileMakesItNoJson) {
  Driver d;
  const std::string remote = d.WriteFile(
      "remote.json", std::string("{\"AnalyticsService\": {\"IsCheatCode\": \"1\"}}") + '\0' + "tail");
  Outcome run = d.Play("frames 1\n", "--remote '" + remote + "'");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  bool logged = false;
  for (const auto& r : run.Of("log"))
    logged = logged || (r["level"] == "error" &&
                        r["text"].get<std::string>().find("is not valid JSON (a NUL byte at offset 42)") !=
                            std::string::npos);
  EXPECT_TRUE(logged) << run.trace;
}

// An entry's name is looked up when its line runs, unlike the syntax errors above, which are
// refused beforehand. The last record is therefore at frame 2, and `frames 5` is not played.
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
  // Had the script gone on, `frames 100` would have carried the run to frame 130.
  EXPECT_EQ(run.records.back()["f"], 30);        // 0.5 s, and not the frames after it
  EXPECT_EQ(run.records.back()["op"], "flush");  // the quit notification ran
}

// Reaching the limit is a normal end with status 0. Two seconds are 120 frames, so `frames 1000`
// is cut short and the dump after it is not reached.
TEST(Driver, MaxSecondsStopsTheRun) {
  Driver d;
  Outcome run = d.Play("frames 1000\ndump\n", "--max-seconds 2");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.Of("state").empty());
  EXPECT_EQ(run.records.back()["f"], 120);
}
