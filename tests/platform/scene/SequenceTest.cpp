/*
 * Steps whole frames with Frames(n) and compares what coroutines wrote, to pin down when a timed
 * sequence resumes, ends or is stopped. A sequence runs at once up to its first wait, and its
 * later parts run inside Frames. Results come back through references to vectors, flags and frame
 * numbers held by the test or its fixture, so those must outlive the sequence. Later tests cover
 * sequences that await one another, end themselves from inside, or fail with an exception.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {

class Host : public Component {};

class SequenceTiming : public EngineTest {
 protected:
  Host* host = nullptr;
  std::vector<std::string> steps;
  void SetUp() override {
    EngineTest::SetUp();
    host = CreateGameObject("host")->AddComponent<Host>();
  }
};

// The size of out tells how far the sequence got: 1 while in the first wait, 2 in the second, 3
// once it has ended.
Sequence Steps(std::vector<std::string>& out) {
  out.push_back("before");
  co_await WaitFrames{1};
  out.push_back("after frame " + std::to_string(Time::frameCount()));
  co_await WaitFrames{1};
  out.push_back("done " + std::to_string(Time::frameCount()));
}

// endedAt is written only after the wait, so a caller that presets it to -1 can tell a wait that
// is still going from one that ended.
Sequence WaitReal(std::int64_t ms, std::int64_t& endedAt) {
  co_await WaitRealMillis{ms};
  endedAt = Time::frameCount();
}

Sequence WaitGame(float s, std::int64_t& endedAt) {
  co_await WaitGameSeconds{s};
  endedAt = Time::frameCount();
}

}  // namespace

TEST_F(SequenceTiming, RunSynchronouslyUpToTheFirstWait) {
  host->StartCoroutine(Steps(steps));
  EXPECT_EQ(steps, (std::vector<std::string>{"before"}));
  Frames(2);
  EXPECT_EQ(steps, (std::vector<std::string>{"before", "after frame 1", "done 2"}));
}

TEST_F(SequenceTiming, OwnedEndsWithItsObjectAndFreeRunningGoesOn) {
  std::vector<std::string> freeLog;
  host->StartCoroutine(Steps(steps));
  eng::Sequences::StartFree(Steps(freeLog));
  Destroy(host->gameObject());
  Frames(3);
  EXPECT_EQ(steps, (std::vector<std::string>{"before"}));
  EXPECT_EQ(freeLog.size(), 3u);
}

// Both sequences belong to the same object and differ only in the flag, so the flag alone decides
// which one survives SetActive(false).
TEST_F(SequenceTiming, StopOnDeactivateOnlyWhenAsked) {
  std::vector<std::string> plain;
  host->StartCoroutine(Steps(steps), /*stopOnDeactivate=*/true);
  host->StartCoroutine(Steps(plain));
  host->gameObject()->SetActive(false);
  Frames(2);
  EXPECT_EQ(steps, (std::vector<std::string>{"before"}));
  EXPECT_EQ(plain.size(), 3u);
}

TEST_F(SequenceTiming, RealWaitRunsThroughAPauseAndGameWaitDoesNot) {
  // Starts the waits at a frame other than 0, so a wait measured from frame 0 instead of its own
  // start would end too early.
  Frames(4);
  Time::SetTimeScale(0.0f);
  std::int64_t realEnd = -1, gameEnd = -1;
  const std::int64_t f = Time::frameCount();
  host->StartCoroutine(WaitReal(500, realEnd));
  host->StartCoroutine(WaitGame(0.1f, gameEnd));
  Frames(100);
  // 30 is the first count of frames that fits: 30 * 1000 = 30000 = 60 * 500, while 29 gives 29000.
  EXPECT_EQ(realEnd, f + 30);  // (g - f) * 1000 >= 60 * 500
  EXPECT_EQ(gameEnd, -1);
  Time::SetTimeScale(1.0f);
  Frames(6);
  // The 100 paused frames add nothing; then 5 frames give 83,335 µs, still short, and the sixth
  // gives 100,002 µs.
  EXPECT_EQ(gameEnd, f + 106);  // 6 frames of 16,667 µs reach 0.1 s
}

// With frames * 1000 >= 60 * ms, 16 ms needs 960 and fits in one frame, 17 ms needs 1020 and takes
// two, and 1001 ms needs 60060 and takes 61. A wait of 0 ms would be met at once, but still ends a
// frame later.
TEST_F(SequenceTiming, RealWaitTable) {
  // ms -> frames after the start frame; every wait lasts into a later frame.
  const std::pair<std::int64_t, std::int64_t> cases[] = {{0, 1},  {1, 1},     {16, 1},
                                                         {17, 2}, {1000, 60}, {1001, 61}};
  for (auto [ms, frames] : cases) {
    std::int64_t end = -1;
    const std::int64_t f = Time::frameCount();
    host->StartCoroutine(WaitReal(ms, end));
    Frames(static_cast<int>(frames) + 1);
    EXPECT_EQ(end, f + frames) << ms << " ms";
  }
}

TEST_F(SequenceTiming, NestedSequencesConditionsAndEndOfFrame) {
  bool flag = false;
  // The coroutine reads its captures through the closure, and only the Sequence it returns is
  // handed on, so the closure has to be a named local that lives until the sequence is over.
  auto inner = [&]() -> Sequence {
    steps.push_back("inner start");
    co_await WaitUntil{[&] { return flag; }};
    steps.push_back("inner end");
  };
  auto outer = [&]() -> Sequence {
    co_await inner();
    steps.push_back("outer after inner");
    co_await WaitEndOfFrame{};
    steps.push_back("end of frame " + std::to_string(Time::frameCount()));
  };
  host->StartCoroutine(outer());
  Frames(3);
  EXPECT_EQ(steps, (std::vector<std::string>{"inner start"}));
  // Frame 4 sees the flag and carries the chain through to its end-of-frame step, so returning
  // from inner to outer costs no extra frame.
  flag = true;
  Frames(1);
  EXPECT_EQ(steps,
            (std::vector<std::string>{"inner start", "inner end", "outer after inner", "end of frame 4"}));
}

TEST_F(SequenceTiming, DestroyingItsOwnObjectStopsItAtTheNextWait) {
  auto self = [&]() -> Sequence {
    co_await WaitFrames{1};
    Destroy(host->gameObject());
    steps.push_back("still runs to the next wait");
    co_await WaitFrames{1};
    steps.push_back("never");
  };
  SequenceHandle h = host->StartCoroutine(self());
  Frames(3);
  EXPECT_EQ(steps, (std::vector<std::string>{"still runs to the next wait"}));
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(SequenceTiming, HandleStopsAndReportsRunning) {
  SequenceHandle h = host->StartCoroutine(Steps(steps));
  EXPECT_TRUE(h.IsRunning());
  h.Stop();
  EXPECT_FALSE(h.IsRunning());
  Frames(2);
  EXPECT_EQ(steps.size(), 1u);
}

TEST_F(SequenceTiming, EachOwnerStopsOnlyItsOwnSequencesWhateverEndedBefore) {
  Host* other = CreateGameObject("other")->AddComponent<Host>();
  std::vector<std::string> mine, theirs, brief;
  auto once = [](std::vector<std::string>& out) -> Sequence {
    co_await WaitFrames{1};
    out.push_back("ended");
  };
  host->StartCoroutine(once(brief));  // ends and is recycled before its owner goes
  host->StartCoroutine(Steps(mine));
  other->StartCoroutine(Steps(theirs));
  // Frame 1 ends brief and moves mine and theirs to their second wait. Destroying host must then
  // stop mine alone, although a sequence listed for the same owner has already gone.
  Frames(1);
  Destroy(host->gameObject());
  Frames(3);
  EXPECT_EQ(brief, (std::vector<std::string>{"ended"}));
  EXPECT_EQ(mine.size(), 2u);  // "before", "after frame 1", then stopped
  EXPECT_EQ(theirs.size(), 3u);
  EXPECT_EQ(eng::Sequences::RunningCount(), 0);
}

TEST_F(SequenceTiming, ConditionThatEndsItsOwnSequenceEndsItQuietly) {
  struct Case {
    const char* name;
    bool stopOnDeactivate;
    std::function<void(Host*, SequenceHandle)> end;
  };
  const Case cases[] = {
      {"destroys its object", false, [](Host* h, SequenceHandle) { Destroy(h->gameObject()); }},
      {"stops its handle", false, [](Host*, SequenceHandle s) { s.Stop(); }},
      {"deactivates its object", true, [](Host* h, SequenceHandle) { h->gameObject()->SetActive(false); }},
  };
  for (const Case& c : cases) {
    GameObject* go = CreateGameObject("owner");
    // The first case destroys the object inside the frames, so the clean-up below goes through
    // this handle and not through the raw pointer.
    Handle<GameObject> object(go);
    Host* owner = go->AddComponent<Host>();
    SequenceHandle handle;
    int checks = 0;
    bool after = false;
    auto run = [&]() -> Sequence {
      co_await WaitUntil{[&] {
        ++checks;
        c.end(owner, handle);
        // False on the first check. A sequence that outlived its own end would be checked again,
        // get true and set after.
        return checks > 1;  // reads the sequence's frame after ending it
      }};
      after = true;
    };
    // The case that stops its handle needs the first check to come after this assignment; during
    // StartCoroutine the handle would still be empty.
    handle = owner->StartCoroutine(run(), c.stopOnDeactivate);
    Frames(3);
    EXPECT_EQ(checks, 1) << c.name;
    EXPECT_FALSE(after) << c.name;
    EXPECT_FALSE(handle.IsRunning()) << c.name;
    Destroy(object.Get());
    Frames(1);
  }
}

// The exception passes from inner into the outer sequence that awaits it and ends both. It goes to
// the log as an error and does not leave Frames.
TEST_F(SequenceTiming, SequenceEndsWhenASequenceItAwaitsThrows) {
  log::Capture capture;
  auto inner = [&]() -> Sequence {
    co_await WaitFrames{1};
    throw std::runtime_error("no wave data");
  };
  auto outer = [&]() -> Sequence {
    co_await inner();
    steps.push_back("after inner");
    co_await WaitFrames{1};
  };
  SequenceHandle h = host->StartCoroutine(outer());
  Frames(3);
  EXPECT_TRUE(capture.Contains(log::Level::Error, "A timed sequence failed: no wave data"));
  EXPECT_TRUE(steps.empty());
  EXPECT_FALSE(h.IsRunning());
}
