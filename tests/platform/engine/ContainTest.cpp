/*
 * Runs one small scene per case, each with a different engine callback throwing, and checks that
 * the exception stays contained: it is logged with the call, type and object, and the other calls
 * go on. The case's name goes into g_throwIn, which the hooks of EnemyUnit compare with their own
 * names through Maybe. Witness counts the calls that reach a second object. Each case resets the
 * engine, runs three frames, quits, destroys both objects and then reads the captured log.
 */
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/animation/AnimationEventListener.h"
#include "platform/animation/Animator.h"
#include "platform/scene/World.h"

namespace contain_test {

using namespace eng;

// The one call that throws in the current case: a hook's name, "Animation event" or "Wait".
std::string g_throwIn;

// Throws "boom" from the call the case names; counts the calls of the frame phases.
class EnemyUnit : public Component, public AnimationEventListener {
 public:
  int updates = 0, lateUpdates = 0;
  SequenceHandle waiting;

  void Awake() override { Maybe("Awake"); }
  void OnEnable() override { Maybe("OnEnable"); }
  void Start() override {
    // Started before the possible throw, so the sequence is waiting even in the Start case.
    waiting = StartCoroutine(Wait());
    Maybe("Start");
  }
  void FixedUpdate() override { Maybe("FixedUpdate"); }
  void Update() override {
    // Counted before the possible throw, so a throwing Update still adds one per frame: 3 after
    // three frames.
    ++updates;
    Maybe("Update");
  }
  void LateUpdate() override {
    ++lateUpdates;
    Maybe("LateUpdate");
  }
  void OnDisable() override { Maybe("OnDisable"); }
  void OnDestroy() override { Maybe("OnDestroy"); }
  void OnApplicationQuit() override { Maybe("OnApplicationQuit"); }
  void OnAnimationEvent(std::string_view) override { Maybe("Animation event"); }

 private:
  // The condition never returns true, so a sequence found ended after the frames was ended by the
  // throw.
  Sequence Wait() {
    co_await WaitUntil{[] {
      Maybe("Wait");
      return false;
    }};
  }
  // An empty g_throwIn matches no call, so clearing it turns throwing off.
  static void Maybe(const char* call) {
    if (g_throwIn == call) throw std::runtime_error("boom");
  }
};

// Created after the thrower, so it runs after it in every phase.
class Witness : public Component {
 public:
  static inline int destroys = 0;  // read after the free
  int updates = 0, lateUpdates = 0, fixedUpdates = 0, quits = 0;
  void FixedUpdate() override { ++fixedUpdates; }
  void Update() override { ++updates; }
  void LateUpdate() override { ++lateUpdates; }
  void OnDestroy() override { ++destroys; }
  void OnApplicationQuit() override { ++quits; }
};

class Contain : public EngineTest {
 protected:
  void TearDown() override {
    // Cleared first, so that no hook throws during the base teardown, even when an assertion ended
    // the test halfway through a case.
    g_throwIn.clear();
    EngineTest::TearDown();
  }
};

TEST_F(Contain, AThrowingCallIsLoggedAndSkippedAndTheFrameGoesOn) {
  struct Case {
    const char* call;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"Awake", "Awake of contain_test::EnemyUnit on \"Enemy\" failed: boom"},
      {"OnEnable", "OnEnable of contain_test::EnemyUnit on \"Enemy\" failed: boom"},
      {"Start", "Start of contain_test::EnemyUnit on \"Enemy\" failed: boom"},
      {"FixedUpdate", "FixedUpdate of contain_test::EnemyUnit on \"Enemy\" failed: boom"},
      {"Update", "Update of contain_test::EnemyUnit on \"Enemy\" failed: boom"},
      {"LateUpdate", "LateUpdate of contain_test::EnemyUnit on \"Enemy\" failed: boom"},
      {"Animation event", "Animation event \"Hit\" of contain_test::EnemyUnit on \"Enemy\" failed: boom"},
      {"Wait", "A timed sequence of contain_test::EnemyUnit on \"Enemy\" failed: boom"},
      {"OnDisable", "OnDisable of contain_test::EnemyUnit on \"Enemy\" failed: boom"},
      {"OnDestroy", "OnDestroy of contain_test::EnemyUnit on \"Enemy\" failed: boom"},
      {"OnApplicationQuit", "OnApplicationQuit of contain_test::EnemyUnit on \"Enemy\" failed: boom"},
  };
  auto controller = std::make_shared<AnimatorController>();
  controller->states.push_back(AnimatorState{"Attack", 1.0f, true, 1.0f, {AnimationEvent{0.0f, "Hit"}}});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    Engine::Reset();
    g_throwIn = c.call;
    // The counter is static, so it would carry over from the previous case.
    Witness::destroys = 0;
    log::Capture log;
    GameObject* enemy = CreateGameObject("Enemy");
    enemy->AddComponent<Animator>()->SetController(controller);
    // The pointer is read after the frames in every case, so a throw from Awake or OnEnable must
    // still leave the component attached and updating.
    auto* unit = enemy->AddComponent<EnemyUnit>();
    auto* witness = CreateGameObject("Other")->AddComponent<Witness>();

    Frames(3);  // 50 ms of game time: two fixed steps
    // The thrower's other calls of the frame still run, and so does everyone else's.
    EXPECT_EQ(unit->updates, 3);
    EXPECT_EQ(unit->lateUpdates, 3);
    EXPECT_EQ(witness->updates, 3);
    EXPECT_EQ(witness->lateUpdates, 3);
    EXPECT_EQ(witness->fixedUpdates, 2);
    // A condition that throws ends its sequence; any other keeps it waiting.
    EXPECT_EQ(unit->waiting.IsRunning(), g_throwIn != "Wait");

    Engine::Quit();
    EXPECT_EQ(witness->quits, 1);
    Destroy(enemy);
    Destroy(witness->gameObject());
    Frames(1);
    EXPECT_EQ(Witness::destroys, 1);
    EXPECT_EQ(World::ObjectCount(), 0u);

    std::vector<std::string> errors;
    for (const log::Entry& e : log.Entries())
      if (e.level == log::Level::Error) errors.push_back(e.text);
    // front() needs a non-empty vector. Only the first error is compared, because a per-frame hook
    // throws again: Update does so in each of the three frames.
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front(), c.logged);
  }
}

}  // namespace contain_test
