// The defence cards through the driver: the revamp offer taken by a tap, its keys read back by a
// second process, the booster screen of the wave-level mode, and the developer key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Driver.h"

namespace {

using Records = std::vector<nlohmann::ordered_json>;

constexpr const char* kWaveLevel = R"({"SkardenLevelsConfig": {"IsEnabled": true}})";
constexpr const char* kBooster0 = "UICreator/ChooseBoosterScreen/Boosters/Booster0";

Records Events(const Outcome& run, const std::string& name) {
  Records out;
  for (const auto& r : run.Of("event"))
    if (r["name"] == name) out.push_back(r);
  return out;
}

Records Sets(const Outcome& run, const std::string& key) {
  Records out;
  for (const auto& r : run.Of("store"))
    if (r["op"] == "set" && r["key"] == key) out.push_back(r);
  return out;
}

int Frame(const nlohmann::ordered_json& r) { return r["f"].get<int>(); }

std::string Remote(const Driver& d, const std::string& json) {
  return "--remote '" + d.WriteFile("remote.json", json) + "'";
}

TEST(DefenceScenario, TheFirstBattleWaitsForACardAndASecondProcessBringsItsPieceBack) {
  Driver d;
  const std::string remote = Remote(d, R"({"CardsConfig": {"RemoveCardAfterXLevel": 2}})");
  const Outcome first =
      d.Play("wait 3\ndump\ntap DefenceManager/Card0\nwait 3\ndump\ntap DefenceManager/Card1\nwait 2\ndump\n",
             remote);
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  const Records taps = first.Of("tap");
  ASSERT_EQ(taps.size(), 2u);
  EXPECT_EQ(taps[0]["hit"], "DefenceManager/Card0");
  const Records started = Events(first, "OnGameStarted");
  ASSERT_EQ(started.size(), 1u);  // once, and only after the pick's drop
  EXPECT_GT(Frame(started[0]), Frame(taps[0]) + 60);
  EXPECT_EQ(first.Of("state").at(0)["flags"]["IsGameStart"], false);
  // One pick: one attempt key and the card's countdown, written once each; the second tap
  // changes nothing.
  const Records attempt = Sets(first, "LevelAttemp0");
  ASSERT_EQ(attempt.size(), 1u);
  EXPECT_EQ(attempt[0]["value"], 1);
  const Records chosen = Sets(first, "DefenceSelected0");
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0]["value"], 2);
  EXPECT_TRUE(Sets(first, "DefenceSelected1").empty());
  const auto after = first.Of("state").at(2);
  EXPECT_EQ(after["defence"]["placed"].dump(), "[0]");
  EXPECT_EQ(after["store"]["DefenceSelected0"], 2);

  // A retry of the level in another process: no offer, the piece placed again, its count down.
  const Outcome second = d.Play("wait 3\ndump\n", remote);
  ASSERT_EQ(second.exitCode, 0) << second.stderrText;
  EXPECT_TRUE(second.Of("tap").empty());
  EXPECT_EQ(Events(second, "OnGameStarted").size(), 1u);
  const auto state = second.Of("state").at(0);
  EXPECT_EQ(state["defence"]["placed"].dump(), "[0]");
  EXPECT_EQ(state["store"]["DefenceSelected0"], 1);
  EXPECT_GT(state["soldiers"].get<int>(), 0);  // the post's soldiers stand

  // The next level (the autoplay player enters it from the map and takes the first card): the
  // piece stands once more with its count spent, so it is offered again (it comes back after two
  // further scene starts) and taken anew.
  const Outcome third = d.Play("set CompleteLevel 0\nwait 8\ndump\nquit\n", "--autoplay " + remote);
  ASSERT_EQ(third.exitCode, 0) << third.stderrText;
  const auto next = third.Of("state").at(0);
  EXPECT_EQ(next["defence"]["placed"].dump(), "[0,0]");
  EXPECT_EQ(next["store"]["DefenceSelected0"], 2);
  EXPECT_EQ(next["store"]["LevelAttemp1"], 1);
}

TEST(DefenceScenario, TheWaveLevelBoosterScreenComesBeforeTheBattleAndTheGroupsAreFielded) {
  Driver d;
  const Outcome run = d.Play(std::string("wait 3\ntap HUD/PlayButton\nframes 2\ndump\nwait 0.6\ntap ") +
                                 kBooster0 + "\nuntil GameEvents.OnGameStarted 5\ndump\n",
                             Remote(d, kWaveLevel));
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const Records states = run.Of("state");
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0]["flags"]["IsGameStart"], false);
  EXPECT_EQ(Events(run, "OnShowBoosterSelection").size(), 1u);
  EXPECT_EQ(Events(run, "OnShowCardAnimationScreen").size(), 1u);
  EXPECT_EQ(states[1]["flags"]["IsGameStart"], true);
  EXPECT_GT(states[1]["soldiers"].get<int>(), 0);
  EXPECT_EQ(states[1]["defence"]["selected"].size(), 1u);
}

TEST(DefenceScenario, WithAPopUpAfterEveryWaveLaterChoicesApplyAtOnce) {
  Driver d;
  const Outcome run =
      d.Play("", "--autoplay --levels 1 " +
                     Remote(d, R"({"SkardenLevelsConfig": {"IsEnabled": true, "PopUpRate": 1}})"));
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const Records offers = Events(run, "OnShowBoosterSelection");
  ASSERT_GE(offers.size(), 2u);
  // Only the choice before the battle goes to the card animation; the battle starts once.
  EXPECT_EQ(Events(run, "OnShowCardAnimationScreen").size(), 1u);
  EXPECT_EQ(Events(run, "OnGameStarted").size(), 1u);
  // Each later offer is taken and the next wave is released after it.
  const Records taps = run.Of("tap");
  const Records banners = Events(run, "InGameMessage");
  for (std::size_t i = 1; i < offers.size(); ++i) {
    const auto tap =
        std::find_if(taps.begin(), taps.end(), [&](const auto& t) { return Frame(t) > Frame(offers[i]); });
    const bool last = i + 1 == offers.size();
    if (tap == taps.end()) {
      EXPECT_TRUE(last) << "offer " << i << " was not taken";
      continue;
    }
    const bool released =
        std::any_of(banners.begin(), banners.end(), [&](const auto& b) { return Frame(b) > Frame(*tap); });
    EXPECT_TRUE(released || last) << "offer " << i;
  }
}

TEST(DefenceScenario, KeyBTakesEveryPooledCardOnceAndTheOfferGoesOnOnce) {
  Driver d;
  const Outcome run = d.Play("wait 3\ntap HUD/PlayButton\nframes 2\nkey b\nframes 1\nkey b\nwait 2\ndump\n",
                             Remote(d, kWaveLevel));
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const auto state = run.Of("state").at(0);
  EXPECT_EQ(state["defence"]["selected"].size(), 8u);  // the five normal and three best cards
  EXPECT_EQ(Events(run, "OnGameStarted").size(), 1u);
  EXPECT_FLOAT_EQ(state["defence"]["damage"].get<float>(), 2.0f);
  EXPECT_FLOAT_EQ(state["defence"]["speed"].get<float>(), 2.0f);
}

}  // namespace
