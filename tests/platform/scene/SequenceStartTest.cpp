#include <memory>
#include <string>

#include "EngineFixture.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {

// Starts lambda coroutines that reach their component through the captured this, after waits.
class Turret : public Component {
 public:
  int shots = 0;
  SequenceHandle Arm(bool stopOnDeactivate = false) {
    return StartCoroutine(
        [this]() -> Sequence {
          co_await WaitFrames{1};
          ++shots;
          co_await WaitFrames{1};
          ++shots;
        },
        stopOnDeactivate);
  }
};

Sequence Forever() {
  for (;;) co_await WaitFrames{1};
}

using SequenceStart = EngineTest;

}  // namespace

TEST_F(SequenceStart, ALambdaCoroutineKeepsItsCapturesUntilItEnds) {
  Turret* turret = CreateGameObject("turret")->AddComponent<Turret>();
  turret->Arm();  // the closure is a temporary of this call
  Frames(2);
  EXPECT_EQ(turret->shots, 2);

  // Captures by value live while the sequence runs and go when it ends, is stopped or its owner
  // is destroyed.
  auto token = std::make_shared<int>(0);
  std::string heard;
  auto listen = [token, &heard, text = std::string(40, 'x')]() -> Sequence {
    co_await WaitFrames{1};
    heard = text;
  };
  Sequences::StartFree(listen);
  SequenceHandle stopped = Sequences::StartFree([token]() -> Sequence { co_await WaitFrames{5}; });
  turret->StartCoroutine([token]() -> Sequence { co_await WaitFrames{5}; });
  EXPECT_EQ(token.use_count(), 5);  // listen's copy, three kept closures and token itself
  stopped.Stop();
  Destroy(turret->gameObject());
  Frames(2);
  EXPECT_EQ(heard, std::string(40, 'x'));
  EXPECT_EQ(token.use_count(), 2);

  // A callable whose owner may not start anything is never called.
  Turret* idle = CreateGameObject("idle")->AddComponent<Turret>();
  idle->gameObject()->SetActive(false);
  EXPECT_FALSE(idle->Arm(true).IsRunning());
  EXPECT_EQ(token.use_count(), 2);
}

TEST_F(SequenceStart, AStaleHandleNeverReachesTheSequenceThatReusedItsSlot) {
  SequenceHandle first = Sequences::StartFree(Forever());
  first.Stop();
  Frames(1);  // its slot is free again
  SequenceHandle second = Sequences::StartFree(Forever());
  EXPECT_FALSE(first.IsRunning());
  first.Stop();
  EXPECT_TRUE(second.IsRunning());
  EXPECT_FALSE(SequenceHandle().IsRunning());

  Engine::Reset();
  SequenceHandle third = Sequences::StartFree(Forever);  // a plain function makes one too
  EXPECT_FALSE(second.IsRunning());
  second.Stop();
  EXPECT_TRUE(third.IsRunning());
}

TEST_F(SequenceStart, WaitWhileResumesOnFalseCheckingItsOwnPredicateOnceAFrame) {
  std::int64_t resumedAt = -1;
  int checks = 0;
  Sequences::StartFree([&]() -> Sequence {
    // A mutable predicate keeps its state in the wait from one frame's check to the next.
    co_await WaitWhile{[&checks, n = 0]() mutable {
      ++checks;
      return ++n < 3;
    }};
    resumedAt = Time::frameCount();
  });
  Frames(5);
  EXPECT_EQ(checks, 3);
  EXPECT_EQ(resumedAt, 3);
}
