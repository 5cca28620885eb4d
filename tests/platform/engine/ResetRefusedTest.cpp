// Engine::Reset from inside the loop would free the objects whose calls are still running.
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {

std::string g_resetIn;  // the call that resets in the current case

class Resetter : public Component {
 public:
  int lateUpdates = 0;
  void Start() override {
    StartCoroutine(Later());
    Maybe("Start");
  }
  void Update() override { Maybe("Update"); }
  void LateUpdate() override { ++lateUpdates; }
  void OnDestroy() override { Maybe("OnDestroy"); }
  void OnApplicationQuit() override { Maybe("OnApplicationQuit"); }

 private:
  Sequence Later() {
    co_await WaitFrames{1};
    Maybe("Sequence");
    co_await WaitUntil{[] {
      Maybe("Wait");
      return false;
    }};
  }
  // An empty g_resetIn equals none of the names passed here, so with no case set nothing asks for
  // a reset.
  static void Maybe(const char* call) {
    if (g_resetIn == call) Engine::Reset();
  }
};

class ResetRefused : public EngineTest {
 protected:
  // The name is cleared before the base teardown, so callbacks run from there no longer ask for a
  // reset.
  void TearDown() override {
    g_resetIn.clear();
    EngineTest::TearDown();
  }
};

}  // namespace

TEST_F(ResetRefused, InsideAFrameTheQuitNotificationOrAReset) {
  struct Case {
    const char* call;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"Start", "Engine::Reset refused: called inside a frame"},
      {"Update", "Engine::Reset refused: called inside a frame"},
      {"Sequence", "Engine::Reset refused: called inside a frame"},
      {"Wait", "Engine::Reset refused: called inside a frame"},
      {"OnApplicationQuit", "Engine::Reset refused: called during the quit notification"},
      {"OnDestroy", "Engine::Reset refused: called during a reset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    Engine::Reset();
    g_resetIn = c.call;
    // The capture starts before the object exists, so refusals from Start onwards are counted.
    log::Capture log;
    auto* r = CreateGameObject("Resetter")->AddComponent<Resetter>();
    Frames(3);
    Engine::Quit();
    // Nothing was freed under the running calls: the object lives on through whole frames.
    EXPECT_TRUE(r->Alive());
    // Three frames give three LateUpdates only if a refusal in Start, Update, the sequence or its
    // wait leaves the rest of the frame to run.
    EXPECT_EQ(r->lateUpdates, 3);
    // OnDestroy has not run yet at this point; its refusal is logged by the reset below.
    if (g_resetIn != "OnDestroy") {
      EXPECT_TRUE(log.Contains(log::Level::Error, c.logged));
    }
    Engine::Reset();  // runs OnDestroy
    EXPECT_EQ(World::ObjectCount(), 0u);
    // No other error may appear, but the expected one may repeat: Update asks again in each of the
    // three frames, hence at least 1 below.
    for (const log::Entry& e : log.Entries())
      if (e.level == log::Level::Error) {
        EXPECT_EQ(e.text, c.logged);
      }
    EXPECT_GE(log.Count(log::Level::Error), 1);
  }
}
