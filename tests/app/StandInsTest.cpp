// The stand-in for the home screen's way into the next battle, on the game's real scenes: offered
// only while the map shows with no battle loaded, and calling what the autoplay player calls.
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

template <class Done>
bool RunUntil(Done done, int frames = 900) {
  for (int i = 0; i < frames && !done(); ++i) eng::Engine::Frame();
  return done();
}

TEST_F(FlowTest, TheMapsLaunchIsOfferedOnlyOnceTheBattleSceneIsGone) {
  GameManager* gm = StartBattle();
  ASSERT_NE(gm, nullptr);
  ASSERT_TRUE(RemoteConfigLoader::IsLevelMapMode());
  gm->OnGameStart();
  EXPECT_FALSE(app::StandInOffered(StandIn::LaunchFromMap));  // a battle on: nothing to launch
  EXPECT_EQ(app::StandInCall(StandIn::LaunchFromMap), nullptr);

  // Back on the map, the launch is offered once the battle scene is gone.
  LevelMapController::Instance()->ReturnToLevelmap();
  ASSERT_TRUE(RunUntil([] { return app::StandInOffered(StandIn::LaunchFromMap); }));
  Recording trace;
  eng::trace::SetSink(&trace);
  EXPECT_TRUE(app::TakeStandIn(StandIn::LaunchFromMap, "overlay"));
  ASSERT_TRUE(RunUntil([] { return GameManager::Instance() != nullptr; }));
  EXPECT_FALSE(app::StandInOffered(StandIn::LaunchFromMap));
  eng::trace::SetSink(nullptr);
  EXPECT_EQ(trace.calls, (std::vector<std::string>{"overlay:LoadLevel"}));
}

}  // namespace
