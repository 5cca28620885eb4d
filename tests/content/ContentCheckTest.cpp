/*
 * Runs the content checks against the game's own assets and against content broken on purpose. For
 * the level rules, Enemies() and Waves() build a small set that passes, and each case changes a
 * fresh copy, writes it to the temporary folder and looks for one expected fragment among the
 * reported problems. The turret rules work without files: each round builds the game's turret in a
 * new world, spoils one field and compares the whole result. The cases address rows, waves and
 * cells by index, so the order and numbers in the two builders are part of what the expected texts
 * rely on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ContentCheck.h"
#include "TempAssets.h"
#include "content/Scenes.h"
#include "content/Turret.h"
#include "platform/base/Log.h"
#include "platform/data/Content.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"
#include "weapons/Gun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Both level files are written anew on each call, so one test can call Assets once a case. The
// returned path is dir_ itself, which the tests also use directly afterwards to overwrite a file
// or add another one beside the two.
class ContentCheckTest : public TempAssetsTest {
 protected:
  // An assets folder holding these two level files.
  fs::path Assets(const json& enemies, const json& waves) {
    FreshAssets();
    Write("levels/enemies.json", enemies);
    Write("levels/waves.json", waves);
    return dir_;
  }
};

// Reads the real assets folder instead of a temporary one, so a content edit that breaks a rule
// fails here, and the message lists every problem rather than just the first.
TEST_F(ContentCheckTest, TheGamesContentBreaksNoRule) {
  const std::vector<std::string> problems = contentcheck::CheckContent(eng::content::AssetsDir());
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems:" << Lines(problems);
}

// The smallest content that keeps every rule: one long wave-level table with its boss waves, one
// short table for the other modes, a two-wave first battle.
json Enemies() {
  // Both lists are filled in the same order: Base at 0, Sword at 1, Boss2 at 2. The cases rely on
  // that, for example erase(1) on the stats takes away Sword's row.
  json rows = json::array(), stats = json::array();
  for (const auto& [kind, scale] :
       {std::pair{"Base", 0.55}, std::pair{"Sword", 0.75}, std::pair{"Boss2", 3.5}}) {
    rows.push_back({{"EnemyType", kind}, {"EnemyTemplate", std::string("Enemy_") + kind}});
    stats.push_back({{"Name", kind},
                     {"Damage", 10},
                     {"Health", 50},
                     {"Speed", 2},
                     {"CoinOnDestroy", 1},
                     {"ScaleModifier", scale}});
  }
  return {{"EnemyData", rows}, {"SkardenEnemiesConfig", stats}};
}

// A cell is a kind, a column and a row, so {"Sword", 9, 1} stands in column 9 of row 1. With
// MaxWidth 20 the columns run from 0 to 19, which is why the Short table uses both ends and a case
// breaks the rule with 20.
json Wave(std::initializer_list<json> cells) { return json(cells); }

json Waves() {
  json longTable = json::array();
  // Fifteen waves are the least that counts as a long table. w % 5 == 4 puts the boss in waves 4,
  // 9 and 14, and the cases that add or remove a boss depend on these indices.
  for (int w = 0; w < 15; ++w)
    longTable.push_back(w % 5 == 4 ? Wave({{"Boss2", 10, 0}}) : Wave({{"Base", 10, 0}, {"Sword", 9, 1}}));
  // The expected positions follow from these numbers: column 10 lies at x 0, and row 40 lies at z
  // -30 - 40 * 2.5 = -130, which is the spot the case for a cell off the ground expects.
  return {{"StartPosition", {0, 0, -30}},
          {"SkardenStartPosition", {0, 0, -36}},
          {"XSpacing", 2.0},
          {"YSpacing", 2.5},
          {"MaxWidth", 20},
          {"_tutorialWave", "First"},
          {"_skardenTutorialWave", "First"},
          {"_DebugWave", nullptr},
          {"_WaveDefinitions", {"Short"}},
          {"_SkardenWaveDefinitions", {"Long"}},
          {"Tables",
           {{"First",
             {{"_waveDefinitions", {Wave({{"Base", 10, 0}}), Wave({{"Base", 10, 0}, {"Base", 11, 0}})}}}},
            {"Short",
             {{"_waveDefinitions", {Wave({{"Sword", 0, 0}, {"Sword", 19, 0}}), Wave({{"Base", 10, 3}})}}}},
            {"Long", {{"_waveDefinitions", longTable}}}}}};
}

TEST_F(ContentCheckTest, EachBrokenRuleIsReportedWithItsFileAndEntry) {
  // The unbroken content has to pass first; otherwise a case could find its problem without its
  // own change having caused it. On failure the check runs again on dir_ to print the list.
  ASSERT_TRUE(contentcheck::CheckContent(Assets(Enemies(), Waves())).empty())
      << Lines(contentcheck::CheckContent(dir_));

  struct Case {
    const char* rule;
    std::function<void(json& enemies, json& waves)> breakIt;
    std::string expected;  // a fragment of one problem
    // Edits the written waves file, for what a JSON object cannot hold.
    std::function<void(std::string&)> editText = nullptr;
  };
  const std::vector<Case> cases{
      {"a table name that resolves to no table",
       [](json&, json& w) { w["_WaveDefinitions"].push_back("Shorty"); },
       "levels/waves.json: _WaveDefinitions[1]: no table named \"Shorty\""},
      {"an empty wave",
       [](json&, json& w) { w["Tables"]["Short"]["_waveDefinitions"].push_back(json::array()); },
       "Tables.Short._waveDefinitions[2] has no units"},
      {"a table of no waves",
       [](json&, json& w) { w["Tables"]["Short"]["_waveDefinitions"] = json::array(); },
       "Tables.Short has no waves"},
      {"a cell naming no enemy kind",
       [](json&, json& w) {
         w["Tables"]["Short"]["_waveDefinitions"][1].push_back({"Swords", 4, 0});
       },
       "Tables.Short._waveDefinitions[1][1]: no enemy kind \"Swords\""},
      {"a kind of the revamped table missing",
       [](json& e, json&) {
         // Enemies() has no RevampedEnemyData, so the case adds the list itself, with Base and
         // Boss2 but without Sword, a kind the waves use.
         e["RevampedEnemyData"] = json::array({e["EnemyData"][0], e["EnemyData"][2]});
       },
       "no enemy kind \"Sword\" in RevampedEnemyData"},
      {"an unregistered template",
       [](json& e, json&) { e["EnemyData"][1]["EnemyTemplate"] = "Enemy_Swordsman"; },
       "levels/enemies.json: EnemyData: Sword: no template named \"Enemy_Swordsman\""},
      {"a walking template that is no unit",
       [](json& e, json&) { e["EnemyData"][1]["EnemyTemplate"] = "Enemy_Bare"; },
       "levels/enemies.json: EnemyData: Sword: template \"Enemy_Bare\" has no Target"},
      {"a walking template without a trigger",
       [](json& e, json&) { e["EnemyData"][1]["EnemyTemplate"] = "Enemy_Bare"; },
       "template \"Enemy_Bare\" has no trigger collider"},
      {"a kind listed twice", [](json& e, json&) { e["EnemyData"].push_back(e["EnemyData"][0]); },
       "levels/enemies.json: EnemyData: Base is listed twice"},
      {"a wave-level kind without stats", [](json& e, json&) { e["SkardenEnemiesConfig"].erase(1); },
       "Tables.Long._waveDefinitions[0][1] (Sword at 9, 1): Sword has no stat row"},
      {"a cell outside the grid",
       [](json&, json& w) { w["Tables"]["Short"]["_waveDefinitions"][0][1][1] = 20; },
       "Tables.Short._waveDefinitions[0][1] (Sword at 20, 0): outside the grid"},
      {"a cell off the ground",
       [](json&, json& w) { w["Tables"]["Short"]["_waveDefinitions"][1][0][2] = 40; },
       "Tables.Short._waveDefinitions[1][0] (Base at 10, 40): stands at (0, -130), off the battlefield"},
      {"two units in one place",
       [](json&, json& w) {
         // Column 10, row 3 is already taken by a Base. The new unit is a Sword, so the case shows
         // that the place counts and not the kind.
         w["Tables"]["Short"]["_waveDefinitions"][1].push_back({"Sword", 10, 3});
       },
       "Tables.Short._waveDefinitions[1][1] (Sword at 10, 3): another unit of the wave stands there"},
      {"a short table from table 10 on",
       [](json&, json& w) {
         // Ten Long tables fill the indices 0 to 9, which puts First, with its two waves, at index
         // 10, the first one where the minimum length applies.
         w["_SkardenWaveDefinitions"] = json::array();
         for (int i = 0; i < 10; ++i) w["_SkardenWaveDefinitions"].push_back("Long");
         w["_SkardenWaveDefinitions"].push_back("First");
       },
       "_SkardenWaveDefinitions[10] (First): 2 waves; from table 10 on at least 15"},
      {"no long table in the wave-level list",
       [](json&, json& w) { w["_SkardenWaveDefinitions"] = {"First"}; },
       "_SkardenWaveDefinitions holds no table of 15 or more waves"},
      {"a duplicate table name", [](json&, json& w) { w["Tables"]["Short2"] = w["Tables"]["Short"]; },
       "levels/waves.json: Tables: duplicate key \"Short\"",
       [](std::string& text) { text.replace(text.find("\"Short2\""), 8, "\"Short\""); }},
      {"a boss wave without its boss",
       [](json&, json& w) {
         w["Tables"]["Long"]["_waveDefinitions"][9] = Wave({{"Base", 10, 0}});
       },
       "Tables.Long._waveDefinitions[9]: no boss on a \"BOSS!\" wave"},
      {"a boss on another wave",
       [](json&, json& w) {
         // Index 3 is an ordinary wave (3 % 5 is not 4), and column 5, row 4 is free, so the boss
         // does not share a cell with another unit.
         w["Tables"]["Long"]["_waveDefinitions"][3].push_back({"Boss2", 5, 4});
       },
       "Tables.Long._waveDefinitions[3]: a boss on a wave without the \"BOSS!\" banner"},
      {"a start position the battlefield does not have",
       [](json&, json& w) {
         w["StartPosition"] = {0, 0, 40};
       },
       "levels/waves.json: StartPosition is not the battlefield's start marker"},
      {"bosses shoulder to shoulder",
       [](json&, json& w) {
         // Column 11 is a different cell from column 10, so this is not the rule about two units
         // in one place. The centres are one XSpacing, 2 m, apart, too little for two units with a
         // ScaleModifier of 3.5.
         w["Tables"]["Long"]["_waveDefinitions"][4].push_back({"Boss2", 11, 0});
       },
       "Tables.Long._waveDefinitions[4]: [0] (Boss2 at 10, 0) and [1] (Boss2 at 11, 0) stand inside each "
       "other"},
      {"units closer than two radii", [](json&, json& w) { w["YSpacing"] = 0.5; },
       "levels/waves.json: XSpacing and YSpacing must be at least 1 m"},
      {"a timed table without a timer",
       [](json&, json& w) {
         w["Tables"]["Short"]["TimedWaves"] = true;
         w["Tables"]["Short"]["WaveTimer"] = 0;
       },
       "Tables.Short: a timed table needs a WaveTimer above 0"},
      {"a first battle of one wave",
       [](json&, json& w) { w["Tables"]["First"]["_waveDefinitions"].erase(1); },
       "_skardenTutorialWave (First): the first battle is an untimed table of 2 or 3 waves"},
  };
  // A template that sets nothing but a tag, so it lacks both the Target and the trigger collider.
  // Two cases share it, each looking for one of the two problems. It is registered once, so it has
  // to outlast the Engine::Reset calls in the loop.
  eng::Templates::Register({"Enemy_Bare", [](eng::GameObject& unit) { unit.tag = "Enemy"; }});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // Fresh copies for every case, so that one case's change does not leak into the next.
    json enemies = Enemies(), waves = Waves();
    c.breakIt(enemies, waves);
    std::string text = waves.dump(1);
    if (c.editText) c.editText(text);
    Assets(enemies, waves);
    // Overwrites the waves file that Assets has just written, so it must come after that call. The
    // text may now hold a key twice, which a json object cannot. The stream is a temporary and
    // closes at the end of the statement, before the check reads the file.
    std::ofstream(dir_ / "levels/waves.json") << text;
    eng::Engine::Reset();  // one battlefield a check
    const std::vector<std::string> problems = contentcheck::CheckContent(dir_);
    // One matching fragment is enough, because a single change can break several entries: without
    // Sword's stats, twelve waves of the Long table name a kind that has no row, and the case
    // looks for the first.
    const bool found = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
      return p.find(c.expected) != std::string::npos;
    });
    EXPECT_TRUE(found) << "wanted: " << c.expected << "\ngot:" << Lines(problems);
  }
}

TEST_F(ContentCheckTest, AFileThatIsNotJsonIsNamed) {
  Assets(Enemies(), Waves());
  std::ofstream(dir_ / "levels/balance.json") << "{\"LevelBalanceConfig\": [";
  const std::vector<std::string> problems = contentcheck::CheckContent(dir_);
  // Must be an ASSERT, since front() on an empty list is undefined. Looking at front() also
  // requires the unreadable file to be the first problem listed.
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems.front().find("levels/balance.json"), std::string::npos) << Lines(problems);
}

}  // namespace

// The game's turret with one fault at a time: each names its field.
TEST_F(ContentCheckTest, EachBrokenTurretRuleIsNamed) {
  struct Case {
    const char* fault;
    std::function<void(Gun&)> breakIt;
    std::string problem;
  };
  const Case cases[] = {
      {"short list", [](Gun& g) { g.SuperFirerate.pop_back(); },
       "content/Turret.cpp: SuperFirerate holds 4 entries; SuperArrow has 5 arrow indices"},
      {"no arrow", [](Gun& g) { g.SuperArrow.pop_back(); },
       "content/Turret.cpp: SuperArrow holds 4 arrows; every arrow index from 0 to 4 needs one"},
      {"unknown template", [](Gun& g) { g.SuperArrow[2] = "Arrow_Nope"; },
       "content/Turret.cpp: SuperArrow[2]: no template named \"Arrow_Nope\" is registered"},
      {"wrong kind", [](Gun& g) { g.SuperArrow[1] = g.SuperArrow[4]; },
       "content/Turret.cpp: SuperArrow[1] (Arrow_TNT): its arrowType is 4, not the kind of its index"},
      {"no super time", [](Gun& g) { g.TimeForSuperpower[3] = 0.0f; },
       "content/Turret.cpp: TimeForSuperpower[3] must be above 0"},
      {"no pool", [](Gun& g) { g.Pooler.reset(); },
       "content/Turret.cpp: the turret has no arrow pool (Pooler)"},
      {"blind aim", [](Gun& g) { g.mask = 0; },
       "content/Turret.cpp: mask does not reach the enemy layer: the aim ray would pass through every unit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // The reset, the registration and the new turret are repeated each round, in this order, so a
    // fault put into one Gun is gone before the next case.
    eng::Engine::Reset();
    content::RegisterAll();
    content::BuildTurret(*eng::World::Create("GameManager"));
    Gun* gun = eng::FindObjectOfType<Gun>();
    ASSERT_NE(gun, nullptr);
    // Shows that the untouched turret passes, so the problem found below comes from breakIt alone.
    EXPECT_TRUE(contentcheck::CheckTurret(*gun).empty());
    c.breakIt(*gun);
    // Stricter than the level cases: the list must hold exactly this one line, word for word.
    // Dropping the last SuperArrow, for instance, must not also bring up complaints that the other
    // per-index lists are now longer.
    EXPECT_EQ(contentcheck::CheckTurret(*gun), std::vector<std::string>{c.problem});
  }
}
