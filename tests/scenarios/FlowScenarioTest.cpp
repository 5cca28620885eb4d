/*
 * Follows the game from start-up to the map or the first battle under different remote settings
 * and saves, mostly by the order of trace records. IndexOf returns the position of the first
 * record that a Scene, Event or Publisher predicate accepts, and tests compare those positions;
 * frame numbers serve where the delay matters. An absent record gives -1, which sorts before all
 * real positions, so a chain of less-than checks needs its first index confirmed to be at least 0.
 * After that, each later link also proves that its record exists.
 */
#include <gtest/gtest.h>

#include "Driver.h"

namespace {

// The index of the first record matching, or -1.
int IndexOf(const Outcome& run, const std::function<bool(const nlohmann::ordered_json&)>& match,
            int from = 0) {
  for (int i = from; i < static_cast<int>(run.records.size()); ++i)
    if (match(run.records[i])) return i;
  return -1;
}

auto Scene(const std::string& op, const std::string& name) {
  // The strings are captured by copy because the returned predicate outlives this function's
  // parameters.
  return [op, name](const nlohmann::ordered_json& r) {
    // The empty default turns a record that lacks one of these fields into a non-match instead of
    // an exception.
    return r.value("k", "") == "scene" && r.value("op", "") == op && r.value("name", "") == name;
  };
}

auto Event(const std::string& name) {
  return [name](const nlohmann::ordered_json& r) {
    return r.value("k", "") == "event" && r.value("name", "") == name;
  };
}

// Publisher records carry their name in `op`, not in `name`. OnGameStarted occurs both as a
// publisher call and as an event, and the two can fall on different frames, so the kind has to be
// part of the match.
auto Publisher(const std::string& op) {
  return [op](const nlohmann::ordered_json& r) {
    return r.value("k", "") == "publisher" && r.value("op", "") == op;
  };
}

}  // namespace

// With no remote file and an empty save, the default settings apply: the map loads and the first
// battle opens on top of it with no input.
TEST(FlowScenario, LevelMapModeGoesStraightIntoTheFirstBattle) {
  Driver d;
  Outcome run = d.Play("wait 3\ndump\n");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const int init = IndexOf(run, Publisher("InitFinished"));
  const int loaded = IndexOf(run, [](const auto& r) {
    return r.value("k", "") == "log" && r.value("text", "") == "===== REMOTE CONFIG LOADED =====";
  });
  // "load" marks the request and "loaded" the moment the scene is live, so both are needed to show
  // that the battle is requested only once the map is up.
  const int mapLoad = IndexOf(run, Scene("load", "LevelMap"));
  const int mapLoaded = IndexOf(run, Scene("loaded", "LevelMap"));
  const int battle = IndexOf(run, Scene("load", "GamePlay"));
  ASSERT_GE(init, 0);
  EXPECT_LT(init, loaded);
  EXPECT_LT(loaded, mapLoad);
  EXPECT_LT(mapLoad, mapLoaded);
  ASSERT_LT(mapLoaded, battle);
  EXPECT_EQ(run.records[battle]["mode"], "additive");
  // The scenery is requested held back while the map starts and let go at the launch; the
  // battle itself is a plain load, live on the next frame.
  const int scenery = IndexOf(run, Scene("load", "GameVisuals"));
  ASSERT_GE(scenery, 0);
  EXPECT_LT(scenery, battle);
  EXPECT_EQ(run.records[scenery]["async"], true);
  const int allowed = IndexOf(run, Scene("allowed", "GameVisuals"));
  EXPECT_LT(scenery, allowed);
  EXPECT_LT(allowed, battle);
  EXPECT_EQ(run.records[battle]["async"], false);
  EXPECT_EQ(run.records[IndexOf(run, Scene("loaded", "GamePlay"))]["f"].get<int>(),
            run.records[battle]["f"].get<int>() + 1);
  // 0.5 s after the map starts, then the battle's 0.2 s behind the overlay.
  EXPECT_GE(run.records[battle]["f"].get<int>() - run.records[mapLoaded]["f"].get<int>(), 42);
  EXPECT_EQ(IndexOf(run, Event("OnMainMenuShow")), -1);  // the very first run shows no menu
  const int started = IndexOf(run, Publisher("OnGameStarted"));
  ASSERT_GE(started, 0);
  EXPECT_EQ(run.records[started]["args"]["levelNumber"], "1");
  auto state = run.Of("state").at(0);
  EXPECT_EQ(state["mode"].dump(), R"({"revamp":true,"waveLevel":false,"upgradableCards":false})");
  // The map stays loaded under the battle because the two later scenes are additive, and the list
  // keeps the order in which they were requested.
  EXPECT_EQ(state["scenes"]["loaded"].dump(), R"(["LevelMap","GameVisuals","GamePlay"])");
  // The overlay's completed fades, shown then hidden.
  auto screens = run.Of("screen");
  ASSERT_FALSE(screens.empty());
  // Searching the dumped text checks both fields at once, but relies on `shown` coming directly
  // after `name` in the record.
  EXPECT_EQ(screens.back().dump().find(R"("name":"Loading","shown":false)") != std::string::npos, true);
}

TEST(FlowScenario, ModesThatReloadInPlaceLoadTheBattleThenItsSceneryThenTheMenu) {
  struct Case {
    std::string remote, mode;
  };
  // The mode is not a copy of the switches. In the first case RevampConfig is enabled, yet revamp
  // comes out false beside the wave-level mode; in the second it is disabled, yet revamp comes out
  // true with upgradable cards.
  const Case cases[] = {
      {R"({"SkardenLevelsConfig": {"IsEnabled": true}, "RevampConfig": {"IsEnabled": true}})",
       R"({"revamp":false,"waveLevel":true,"upgradableCards":false})"},
      {R"({"UpgradebaleCardsConfig": {"IsEnabled": true}, "RevampConfig": {"IsEnabled": false}})",
       R"({"revamp":true,"waveLevel":false,"upgradableCards":true})"},
  };
  Driver d;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remote);
    // The expected mode text doubles as the save folder's name, which gives each case an empty
    // save. That works because the text holds neither a slash nor a single quote, which would
    // break the path or the shell quoting.
    Outcome run = d.Play("wait 2\ndump\n", "--remote '" + d.WriteFile("remote.json", c.remote) + "'", c.mode);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const int battle = IndexOf(run, Scene("loaded", "GamePlay"));
    const int scenery = IndexOf(run, Scene("loaded", "GameVisuals"));
    const int menu = IndexOf(run, Event("OnMainMenuShow"));
    ASSERT_GE(battle, 0);
    EXPECT_EQ(run.records[battle]["mode"], "single");  // in place of the start-up scene
    EXPECT_LT(battle, scenery);
    EXPECT_LT(scenery, menu);
    EXPECT_EQ(IndexOf(run, Scene("load", "LevelMap")), -1);
    EXPECT_EQ(run.Of("state").at(0)["mode"].dump(), c.mode);
  }
}

// Unlike a bad script line, which ends the run with status 2, remote text that does not parse is
// only logged as an error naming the file, and start-up goes on to the map.
TEST(FlowScenario, ABadRemoteFileLeavesTheDefaultsAndTheGameStarts) {
  Driver d;
  Outcome run = d.Play("wait 1\n", "--remote '" + d.WriteFile("remote.json", "{not json") + "'");
  ASSERT_EQ(run.exitCode, 0);
  const int error = IndexOf(run, [](const auto& r) {
    return r.value("k", "") == "log" && r.value("level", "") == "error" &&
           r.value("text", "").find("remote.json") != std::string::npos;
  });
  EXPECT_GE(error, 0);
  EXPECT_GE(IndexOf(run, Scene("loaded", "LevelMap")), 0);
}

TEST(FlowScenario, SavedProgressReadsBackAfterARestart) {
  Driver d;
  // The editor's level entry jumps to level 5 (saved index 4) and returns to the map.
  Outcome first = d.Play("wait 1\nentry Level 5\nset Coins 250\nset Sounds 1\nwait 1\n");
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  // The first dump comes before any frame, so it shows what was read from the save; the wait after
  // it gives the map time to load and choose between menu and battle.
  Outcome second = d.Play("dump\nwait 2\ndump\n");
  auto before = second.Of("state").at(0);
  EXPECT_EQ(before["level"], 4);
  EXPECT_EQ(before["coins"], 250);
  EXPECT_EQ(before["store"]["Sounds"], 1);
  // A level has been played, so the map shows its menu instead of entering a battle.
  EXPECT_GE(IndexOf(second, Event("OnMainMenuShow")), 0);
  EXPECT_EQ(IndexOf(second, Scene("load", "GamePlay")), -1);
}

// The store keeps the text as given, and reading it as a number falls back to -1 for the level and
// 0 for coins. The level's default lies below 0, the index of level 1, counting as level 5 does
// with its index 4. A warning names the key, and the run goes on.
TEST(FlowScenario, ALevelOrCoinsStoredAsTextReadAsTheirDefaults) {
  Driver d;
  Outcome run = d.Play("set CompleteLevel \"seven\"\nset Coins \"lots\"\nframes 1\ndump\n");
  ASSERT_EQ(run.exitCode, 0);
  auto state = run.Of("state").at(0);
  EXPECT_EQ(state["level"], -1);
  EXPECT_EQ(state["coins"], 0);
  const int warning = IndexOf(run, [](const auto& r) {
    return r.value("k", "") == "log" && r.value("level", "") == "warning" &&
           r.value("text", "").find("CompleteLevel") != std::string::npos;
  });
  EXPECT_GE(warning, 0);
}

TEST(FlowScenario, LevelNumbersStopAtTheEndsOfThe32BitRange) {
  Driver d;
  // The wave-level mode loads the battle without the map. In the default mode a save with a played
  // level would stop at the map's menu, and no OnGameStarted would be published to check.
  const std::string remote = d.WriteFile("remote.json", R"({"SkardenLevelsConfig": {"IsEnabled": true}})");
  Outcome run = d.Play(
      "set CompleteLevel 2147483647\nwait 3\nentry Level\nentry Level -2147483648\nwait 1\nentry Level\n",
      "--remote '" + remote + "'");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const int first = IndexOf(run, Publisher("OnGameStarted"));
  ASSERT_GE(first, 0);
  // The number shown is normally the saved index plus one; at the top of the range it stays at
  // 2147483647 instead of wrapping to a negative number.
  EXPECT_EQ(run.records[first]["args"]["levelNumber"], "2147483647");
  const auto entries = run.Of("entry");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0]["value"], 2147483647);
  // A jump to the lowest level saves it less two, clamped, and then advances one.
  EXPECT_EQ(entries[1]["value"], -2147483646);
  // Worked through: -2147483648 less two is clamped back to -2147483648, advancing one saves
  // -2147483647, and the entry shows that plus one, -2147483646. For level 5 the same steps give
  // 3, 4 and 5. The second reading, a second later, shows that the value stays put.
  EXPECT_EQ(entries[2]["value"], -2147483646);
}
