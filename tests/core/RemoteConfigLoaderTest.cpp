/*
 * Checks how the remote records end up in RemoteConfigLoader's static config slots and which game
 * modes follow from them. A test places records in Pallimor, has GetReleaseConfig or Init read
 * them, then looks at the slots and the mode queries. For Init the order matters: records first,
 * then the level hooks, then the callback. The slots are shared by all tests and go back to their
 * defaults on an engine reset. The last tests cover the single loader instance and the rate rule.
 */
#include "core/RemoteConfigLoader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CleanWorld.h"
#include "core/LevelHooks.h"
#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/services/Pallimor.h"

namespace {

using nlohmann::json;

class RemoteConfigLoaderTest : public CleanWorld {};

TEST_F(RemoteConfigLoaderTest, WithoutRemoteValuesEverySlotHoldsItsDefaults) {
  // The first pass sees the slots as the reset left them, the second after a fetch with no records
  // set. Both must agree, so a fetch that finds nothing may not blank a slot.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "as initialised" : "after GetReleaseConfig");
    EXPECT_TRUE(RemoteConfigLoader::RevampConfig.IsEnabled);
    // The trailing spaces are part of the default value and are compared with it.
    EXPECT_EQ(RemoteConfigLoader::LevelMapConfig._areaNames, std::vector<std::string>{"草地     "});
    EXPECT_EQ(RemoteConfigLoader::LevelMapConfig.LevelsPerZone, 10);
    EXPECT_TRUE(RemoteConfigLoader::CardsConfig.RemovedIds.empty());
    EXPECT_EQ(RemoteConfigLoader::CardsConfig.RemoveCardAfterXLevel, -1);
    EXPECT_FALSE(RemoteConfigLoader::SkardenLevels.IsEnabled);
    EXPECT_EQ(RemoteConfigLoader::SkardenLevels.PopUpRate, 2);
    EXPECT_TRUE(RemoteConfigLoader::SkardenLevels.DynamicSpeed);
    EXPECT_TRUE(RemoteConfigLoader::SkardenLevels.FSOnMystery);
    EXPECT_TRUE(RemoteConfigLoader::SkardenLevels.FSOnBooster);
    EXPECT_FALSE(RemoteConfigLoader::UpgradebaleCards.IsEnabled);
    EXPECT_EQ(RemoteConfigLoader::UpgradebaleCards.MysteryPrizeRate, 5);
    EXPECT_TRUE(RemoteConfigLoader::EnemyVisualsRevamp.IsEnabled);
    RemoteConfigLoader::GetReleaseConfig();
  }
}

TEST_F(RemoteConfigLoaderTest, FetchesEveryRecordButTheEnemyVisualsAndResetRestoresDefaults) {
  eng::Pallimor::SetRemoteRecords(json::parse(R"({
      "LevelMapConfig": {"_areaNames": ["A", "B"], "LevelsPerZone": 4},
      "CardsConfig": {"RemovedIds": [3, 8], "RemoveCardAfterXLevel": 6},
      "SkardenLevelsConfig": {"PopUpRate": 3, "FSOnBooster": false},
      "UpgradebaleCardsConfig": {"MysteryPrizeRate": 0},
      "EnemyVisualsRevamp": {"IsEnabled": false}})"));
  RemoteConfigLoader::GetReleaseConfig();
  EXPECT_EQ(RemoteConfigLoader::LevelMapConfig._areaNames, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(RemoteConfigLoader::LevelMapConfig.LevelsPerZone, 4);
  EXPECT_EQ(RemoteConfigLoader::CardsConfig.RemovedIds, (std::vector<int>{3, 8}));
  EXPECT_EQ(RemoteConfigLoader::CardsConfig.RemoveCardAfterXLevel, 6);
  EXPECT_EQ(RemoteConfigLoader::SkardenLevels.PopUpRate, 3);
  EXPECT_FALSE(RemoteConfigLoader::SkardenLevels.FSOnBooster);
  EXPECT_EQ(RemoteConfigLoader::UpgradebaleCards.MysteryPrizeRate, 0);
  // The records above switch this off, yet it stays on: GetReleaseConfig leaves this slot alone.
  EXPECT_TRUE(RemoteConfigLoader::EnemyVisualsRevamp.IsEnabled);

  // The slots are read straight after the reset, without another fetch, so the defaults must come
  // from the reset itself.
  eng::Engine::Reset();
  EXPECT_EQ(RemoteConfigLoader::LevelMapConfig._areaNames, std::vector<std::string>{"草地     "});
  EXPECT_EQ(RemoteConfigLoader::CardsConfig.RemoveCardAfterXLevel, -1);
  EXPECT_EQ(RemoteConfigLoader::SkardenLevels.PopUpRate, 2);
}

TEST_F(RemoteConfigLoaderTest, ModesAfterTheReleaseConfig) {
  struct Case {
    bool remoteRevamp;
    bool waveLevels;
    bool upgradable;
    bool revamp;
    bool levelMap;
  };
  // The remote revamp switch never counts: the revamp is on unless the wave levels are.
  const Case cases[] = {
      {true, false, false, true, true},  {false, false, false, true, true},
      {true, true, false, false, false}, {false, true, false, false, false},
      {true, false, true, true, false},  {true, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "remote revamp " << c.remoteRevamp << ", wave levels " << c.waveLevels
                                    << ", upgradable " << c.upgradable);
    // There is no reset between rows, so each row states all three switches and none is carried
    // over from the row before.
    eng::Pallimor::SetRemoteRecords({{"RevampConfig", {{"IsEnabled", c.remoteRevamp}}},
                                     {"SkardenLevelsConfig", {{"IsEnabled", c.waveLevels}}},
                                     {"UpgradebaleCardsConfig", {{"IsEnabled", c.upgradable}}}});
    RemoteConfigLoader::GetReleaseConfig();
    EXPECT_EQ(RemoteConfigLoader::IsRevampMode(), c.revamp);
    EXPECT_EQ(RemoteConfigLoader::RevampConfig.IsEnabled, c.revamp);
    EXPECT_EQ(RemoteConfigLoader::IsWaveLevelMode(), c.waveLevels);
    EXPECT_EQ(RemoteConfigLoader::IsUpgradableCardsMode(), c.upgradable);
    EXPECT_EQ(RemoteConfigLoader::IsLevelMapMode(), c.levelMap);
  }
}

TEST_F(RemoteConfigLoaderTest, InitLoadsTheRecordsBeforeItIsDone) {
  // The doubled braces make JSON objects; a single pair around a name and a number would make a
  // two-element array.
  eng::Pallimor::SetRemoteRecords({{"LevelMapConfig", {{"LevelsPerZone", 7}}}});
  auto* loader = eng::CreateGameObject("RemoteConfigLoader")->AddComponent<RemoteConfigLoader>();
  // Capturing starts after the loader is created, so only lines logged by Init are counted.
  eng::log::Capture log;
  int levelsPerZoneAtDone = 0;
  std::size_t linesAtDone = 0;
  // The callback notes what it finds, which shows that the records are in place and the line is
  // logged before it runs. The checks follow directly, so Init must call it before returning.
  loader->Init([&] {
    levelsPerZoneAtDone = RemoteConfigLoader::LevelMapConfig.LevelsPerZone;
    linesAtDone = log.Entries().size();
  });
  EXPECT_EQ(levelsPerZoneAtDone, 7);
  ASSERT_EQ(linesAtDone, 1u);
  EXPECT_EQ(log.Entries()[0].level, eng::log::Level::Info);
  EXPECT_EQ(log.Entries()[0].text, "===== REMOTE CONFIG LOADED =====");
  loader->Init({});  // no callback: nothing to call
  // The second Init logs its line again even without a callback, which makes two.
  EXPECT_EQ(log.Entries().size(), 2u);
}

TEST_F(RemoteConfigLoaderTest, InitReachesTheLevelObjectsAfterTheRecordsAndBeforeItIsDone) {
  // Wave levels turn the revamp off, while its default is on. A hook that ran before the records
  // were applied would therefore record "stats, revamp".
  eng::Pallimor::SetRemoteRecords({{"SkardenLevelsConfig", {{"IsEnabled", true}}}});
  auto* loader = eng::CreateGameObject("RemoteConfigLoader")->AddComponent<RemoteConfigLoader>();
  std::vector<std::string> calls;
  LevelHooks::OverrideEnemiesFromRemote = [&] {
    calls.push_back(RemoteConfigLoader::IsRevampMode() ? "stats, revamp" : "stats");
  };
  LevelHooks::InitialiseGenerator = [&] { calls.push_back("generator"); };
  loader->Init([&] { calls.push_back("done"); });
  EXPECT_EQ(calls,
            (std::vector<std::string>{"stats", "generator", "done"}));  // the switches are settled first
  // Without the level objects the steps are skipped.
  eng::Engine::Reset();
  // The reset also empties the hooks, so those that capture this test's locals do not outlive it.
  // The old loader belongs to the cleared world, which is why a new one is created below.
  EXPECT_FALSE(LevelHooks::InitialiseGenerator);
  calls.clear();
  eng::CreateGameObject("RemoteConfigLoader")->AddComponent<RemoteConfigLoader>()->Init([&] {
    calls.push_back("done");
  });
  EXPECT_EQ(calls, std::vector<std::string>{"done"});
}

TEST_F(RemoteConfigLoaderTest, TheFirstLoaderIsKeptAndADuplicateDestroysItself) {
  eng::SceneManager::Register("Level", [](eng::Scene&) {});
  auto* first = eng::CreateGameObject("Loader")->AddComponent<RemoteConfigLoader>();
  RemoteConfigLoader::GetReleaseConfig();
  // A value that neither the defaults nor the remote records contain. It would be lost if the
  // duplicate loaded the config again.
  RemoteConfigLoader::CardsConfig.RemoveCardAfterXLevel = 12;

  auto* second = eng::CreateGameObject("Loader again")->AddComponent<RemoteConfigLoader>();
  // The duplicate is already dead when AddComponent returns. Its pointer may be asked for this
  // only until the next frame, which frees destroyed objects.
  EXPECT_FALSE(second->Alive());
  EXPECT_EQ(RemoteConfigLoader::Instance(), first);
  EXPECT_EQ(RemoteConfigLoader::CardsConfig.RemoveCardAfterXLevel, 12);

  // The scene registered above is empty, so the first loader is still there only because it
  // survives the scene change.
  eng::SceneManager::LoadScene("Level");
  eng::Engine::Frame();
  EXPECT_TRUE(first->Alive());
  EXPECT_EQ(RemoteConfigLoader::Instance(), first);
}

TEST_F(RemoteConfigLoaderTest, MatchesRate) {
  struct Case {
    int count;
    int rate;
    bool matches;
  };
  // Rate -1 matches any count and rate 0 only the count 0. A positive rate matches its multiples:
  // 3 % 2 is 1 and fails, while 4 % 2 and -4 % 2 are 0 and match. Count 0 matches at every rate
  // listed.
  const Case cases[] = {
      {0, -1, true}, {7, -1, true}, {-7, -1, true},  // every count
      {0, 0, true},  {3, 0, false},                  // only 0, and no division
      {0, 2, true},  {3, 2, false}, {4, 2, true},   {-4, 2, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RemoteConfigLoader::MatchesRate(c.count, c.rate), c.matches)
        << c.count << " at rate " << c.rate;
}

}  // namespace
