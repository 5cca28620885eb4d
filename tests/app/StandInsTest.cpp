// The stand-ins for the screens not built yet, on the game's real scenes: offered only while the
// screen they stand for would show, and calling what the autoplay player calls.
#include "app/StandIns.h"

#include <string>
#include <vector>

#include "core/LevelMapController.h"
#include "core/RemoteConfigLoader.h"
#include "flow/FlowFixture.h"
#include "platform/base/Trace.h"

namespace {

using app::StandIn;

struct Recording final : eng::trace::Sink {
  std::vector<std::string> calls;  // "KIND:CALL" of the stand-in records
  void Write(const eng::trace::Record& r) override {
    if (r.contains("call")) calls.push_back(r["k"].get<std::string>() + ":" + r["call"].get<std::string>());
  }
};

std::string Offered() {
  std::string s;
  for (const StandIn step : {StandIn::NextLevel, StandIn::Retry, StandIn::LaunchFromMap})
    s += app::StandInOffered(step) ? '1' : '0';
  return s;
}

template <class Done>
bool RunUntil(Done done, int frames = 900) {
  for (int i = 0; i < frames && !done(); ++i) eng::Engine::Frame();
  return done();
}

TEST_F(FlowTest, StandInsAreOfferedOnlyWhileTheirScreenWouldShow) {
  GameManager* gm = StartBattle();
  ASSERT_NE(gm, nullptr);
  ASSERT_TRUE(RemoteConfigLoader::IsLevelMapMode());
  gm->OnGameStart();
  EXPECT_EQ(Offered(), "000");  // a battle on: nothing to continue, retry or launch
  EXPECT_STREQ(app::StandInCall(StandIn::NextLevel), "OnNextClick");

  gm->OnGameOver();
  Frames(61);
  ASSERT_EQ(Count("OnGameLost"), 1);
  EXPECT_EQ(Offered(), "010");
  Recording trace;
  eng::trace::SetSink(&trace);
  EXPECT_TRUE(app::TakeStandIn(StandIn::Retry, "autoplay"));

  // Back on the map, the lost battle's flags no longer offer a retry; the map's launch is offered
  // once the battle scene is gone.
  ASSERT_TRUE(RunUntil([] { return app::StandInOffered(StandIn::LaunchFromMap); }));
  EXPECT_EQ(Offered(), "001");
  EXPECT_TRUE(app::TakeStandIn(StandIn::LaunchFromMap, "overlay"));
  ASSERT_TRUE(RunUntil([] { return GameManager::Instance() != nullptr; }));
  EXPECT_EQ(Offered(), "000");
  eng::trace::SetSink(nullptr);
  EXPECT_EQ(trace.calls, (std::vector<std::string>{"autoplay:ReturnToLevelmap", "overlay:LoadLevel"}));
}

TEST_F(FlowTest, AWonBattleOffersTheNextLevelOnly) {
  GameManager* gm = StartBattle();
  ASSERT_NE(gm, nullptr);
  gm->OnGameStart();
  gm->OnGameWin();
  Frames(31);
  ASSERT_EQ(Count("OnGameWin"), 1);
  EXPECT_EQ(Offered(), "100");
  gm->OnGameOver();  // a loss after the win is ignored
  Frames(61);
  EXPECT_EQ(Offered(), "100");
}

}  // namespace
