/*
 * Checks how a sequence lays tweens, gaps and callbacks on one timeline and then plays them from
 * its own clock. The tests build a sequence on local floats or a Transform, step the engine by
 * frames, and compare values and callback counts. The lambdas hold references to those locals, so
 * no frame may run a tween after its locals are gone. Tests that loop over cases call
 * Engine::Reset first, so that each case starts from the same state.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/base/Time.h"
#include "platform/scene/World.h"
#include "platform/tween/Tween.h"

using namespace eng;

namespace {

struct Calls {
  int start = 0, complete = 0, kill = 0;
};

// Counts go into c by reference, so c must outlive the tween. The handle is passed by value yet
// names the same tween, which is why Track(seq, ...) can ignore the result.
TweenHandle Track(TweenHandle h, Calls& c) {
  return h.OnStart([&c] { ++c.start; }).OnComplete([&c] { ++c.complete; }).OnKill([&c] { ++c.kill; });
}

// It has no owner object and sets no clock, so a sequence's clock is what decides when x moves.
TweenHandle TweenX(float& x, float to, float seconds) {
  return Tweens::To<float>(
             nullptr, [&x] { return x; }, [&x](float v) { x = v; }, to, seconds)
      .SetEase(Ease::Linear);
}

using TweenSequenceTest = EngineTest;

}  // namespace

TEST_F(TweenSequenceTest, PlacesTweensOnOneTimelineAndDrivesThemItself) {
  float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
  Calls bCalls;
  TweenSequence seq = Tweens::Sequence().SetUpdate(true);
  // a takes 0 to 0.5, the gap ends at 0.75, b runs from there to 1.25, c shares b's start and ends
  // at 1.0, and d sits at its absolute time, 1.5 to 1.75.
  seq.Append(TweenX(a, 10.0f, 0.5f))
      .AppendInterval(0.25f)
      .Append(Track(TweenX(b, 10.0f, 0.5f), bCalls))  // at 0.75
      .Join(TweenX(c, 10.0f, 0.25f))                  // with b
      .Insert(1.5f, TweenX(d, 10.0f, 0.25f));
  EXPECT_FLOAT_EQ(seq.Duration(), 1.75f);  // the latest end
  Frames(15);
  EXPECT_EQ(a, 5.0f);
  EXPECT_EQ(b, 0.0f);
  EXPECT_EQ(bCalls.start, 0);  // its own clock would have started it
  Frames(30);                  // 0.75 s
  EXPECT_EQ(bCalls.start, 1);
  EXPECT_EQ(a, 10.0f);
  Frames(15);  // 1 s
  // b is 0.25 s into its 0.5 s, so 10 * 0.25 / 0.5 = 5.
  EXPECT_EQ(b, 5.0f);
  EXPECT_EQ(c, 10.0f);
  seq.Pause();
  Frames(20);
  EXPECT_EQ(b, 5.0f);
  seq.Play();
  // With the 60 frames before the pause this makes 105, exactly 1.75 s; the 20 paused frames must
  // not count.
  Frames(45);
  EXPECT_EQ(d, 10.0f);
  EXPECT_EQ(bCalls.complete, 1);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenSequenceTest, CallbacksFireOnceInTimeOrderHoweverLongTheFrame) {
  enum class Pace { Frames, OneLongFrame, TimeScaleJump };
  for (Pace pace : {Pace::Frames, Pace::OneLongFrame, Pace::TimeScaleJump}) {
    Engine::Reset();
    std::vector<std::string> fired;
    float a = 0.0f, aAtQuarter = -1.0f;
    int completed = 0;
    // The callbacks are added out of time order on purpose, and no SetUpdate call means game time,
    // which the time scale can stretch.
    Tweens::Sequence()
        .Append(TweenX(a, 10.0f, 0.5f))
        .InsertCallback(0.3f, [&] { fired.push_back("0.3"); })
        .InsertCallback(0.1f, [&] { fired.push_back("0.1"); })
        .InsertCallback(0.25f,
                        [&] {
                          fired.push_back("0.25");
                          // a goes from 0 to 10 in 0.5 s, so it must read 5 here even if the frame
                          // ends long after 0.25 s.
                          aAtQuarter = a;
                        })
        .AppendCallback([&] { fired.push_back("end"); })
        .InsertCallback(0.0f, [&] { fired.push_back("0"); })
        .OnComplete([&] { fired.push_back("complete " + std::to_string(++completed)); });
    switch (pace) {
      case Pace::Frames:
        Frames(60);
        break;
      case Pace::OneLongFrame:
        Engine::Frame(2 * Time::kRealUnitsPerSecond);
        break;
      case Pace::TimeScaleJump:
        // One frame is now 100 / 60, about 1.67 s of game time, more than the whole 0.5 s
        // sequence.
        Time::SetTimeScale(100.0f);
        Frames(1);
        Time::SetTimeScale(1.0f);
        break;
    }
    // The spare frames would show a callback firing a second time.
    Frames(5);
    EXPECT_EQ(fired, (std::vector<std::string>{"0", "0.1", "0.25", "0.3", "end", "complete 1"}))
        << static_cast<int>(pace);
    EXPECT_EQ(aAtQuarter, 5.0f) << "tweens are written up to a callback's time before it fires";
  }
}

TEST_F(TweenSequenceTest, LoopsPassTheCallbacksAgainEachLoop) {
  struct Case {
    LoopType type;
    std::vector<std::string> fired;
  };
  const Case cases[] = {
      {LoopType::Restart, {"0", "0.1", "0.3", "end", "0", "0.1", "0.3", "end"}},
      {LoopType::Yoyo, {"0", "0.1", "0.3", "end", "0.3", "0.1", "0"}},  // the turn fires once
  };
  for (const Case& c : cases) {
    Engine::Reset();
    std::vector<std::string> fired;
    float a = 0.0f;
    auto note = [&fired](const char* what) { return [&fired, what] { fired.push_back(what); }; };
    TweenSequence seq = Tweens::Sequence()
                            .Append(TweenX(a, 10.0f, 0.5f))
                            .InsertCallback(0.0f, note("0"))
                            .InsertCallback(0.1f, note("0.1"))
                            .InsertCallback(0.3f, note("0.3"))
                            .AppendCallback(note("end"))
                            .SetLoops(2, c.type);
    // Two loops last 1 s, so this single frame has to cross the turn and the end.
    Engine::Frame(5 * Time::kRealUnitsPerSecond);
    EXPECT_EQ(fired, c.fired);
    EXPECT_EQ(a, c.type == LoopType::Yoyo ? 0.0f : 10.0f);
    EXPECT_FALSE(seq.IsActive());
  }
}

TEST_F(TweenSequenceTest, ARestartRewindsItsTweensSoTheFirstHasTheLastWord) {
  Transform& tr = CreateGameObject("mover")->transform();
  std::vector<float> atLoopStart;
  TweenSequence seq = Tweens::Sequence().SetUpdate(true).SetLoops(2);
  // Both tweens write x. On a restart the first tween's start, 0, has to be written after the
  // second's start, 5, or the new loop would begin at 5.
  seq.Append(Tweens::MoveX(tr, 5.0f, 0.5f).SetEase(Ease::Linear))
      .Append(Tweens::MoveX(tr, 10.0f, 0.5f).SetEase(Ease::Linear))
      .InsertCallback(0.0f, [&] { atLoopStart.push_back(tr.position().x); });
  Frames(60);
  EXPECT_EQ(tr.position().x, 10.0f);
  Frames(1);  // the second loop, 1/60 s in
  // The first tween is 1/60 s into its 0.5 s: 5 * (1/60) / 0.5 = 5/30.
  EXPECT_FLOAT_EQ(tr.position().x, 5.0f / 30.0f);
  EXPECT_EQ(atLoopStart, (std::vector<float>{0.0f, 0.0f}));  // not the second tween's start, 5
  Frames(59);
  EXPECT_EQ(tr.position().x, 10.0f);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenSequenceTest, KillAndCompleteApplyToItsTweens) {
  enum class Stop { Kill, Complete, CompleteSilently };
  for (Stop stop : {Stop::Kill, Stop::Complete, Stop::CompleteSilently}) {
    Engine::Reset();
    float a = 0.0f, b = 0.0f;
    Calls aCalls, bCalls, seqCalls;
    int callback = 0;
    TweenSequence seq = Tweens::Sequence().SetUpdate(true);
    TweenHandle first = Track(TweenX(a, 10.0f, 0.5f), aCalls);
    seq.Append(first).Append(Track(TweenX(b, 10.0f, 0.5f), bCalls)).AppendCallback([&] { ++callback; });
    Track(seq, seqCalls);
    Frames(15);
    ASSERT_EQ(a, 5.0f);
    switch (stop) {
      case Stop::Kill:
        seq.Kill();
        break;
      case Stop::Complete:
        seq.Complete();
        break;
      case Stop::CompleteSilently:
        seq.Complete(false);
        break;
    }
    Frames(60);
    const bool completes = stop != Stop::Kill;
    // This is about OnKill, which b must hear even when it is killed before its turn.
    // Complete(false) still moves both values to 10 but silences OnComplete, OnKill and the
    // timeline callback.
    const bool callbacks = stop != Stop::CompleteSilently;
    EXPECT_EQ(a, completes ? 10.0f : 5.0f);
    EXPECT_EQ(b, completes ? 10.0f : 0.0f);
    EXPECT_EQ(callback, stop == Stop::Complete ? 1 : 0);
    EXPECT_EQ(seqCalls.complete, stop == Stop::Complete ? 1 : 0);
    EXPECT_EQ(aCalls.complete + bCalls.complete, stop == Stop::Complete ? 2 : 0);
    for (const Calls* calls : {&aCalls, &bCalls, &seqCalls}) EXPECT_EQ(calls->kill, callbacks ? 1 : 0);
    EXPECT_FALSE(first.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
  }
}

TEST_F(TweenSequenceTest, ADestroyedTargetLeavesTheRestPlayingAndADestroyedOwnerEndsIt) {
  GameObject* doomed = CreateGameObject("doomed");
  GameObject* owner = CreateGameObject("owner");
  float x = 0.0f, y = 0.0f;
  Calls moveCalls, seqCalls, ownedCalls;
  TweenSequence seq = Tweens::Sequence().SetUpdate(true);
  seq.Append(Track(Tweens::Move(doomed->transform(), glm::vec3(1.0f), 0.5f), moveCalls))
      .Join(TweenX(x, 10.0f, 0.5f));
  Track(seq, seqCalls);
  // y's tween has no owner itself, so it can end early only through the sequence's owner.
  TweenSequence owned = Tweens::Sequence(owner).SetUpdate(true).Append(TweenX(y, 10.0f, 0.5f));
  Track(owned, ownedCalls);
  Frames(10);
  Destroy(doomed);
  Destroy(owner);
  // 40 frames in all are more than the 30 that 0.5 s needs, so y below 10 means stopped, not
  // unfinished.
  Frames(30);
  EXPECT_EQ(x, 10.0f);
  EXPECT_EQ(seqCalls.complete, 1);
  EXPECT_EQ(moveCalls.complete + moveCalls.kill, 0);
  EXPECT_LT(y, 10.0f);
  EXPECT_FALSE(owned.IsActive());
  EXPECT_EQ(ownedCalls.complete + ownedCalls.kill, 0);
}

TEST_F(TweenSequenceTest, RefusesWhatItCannotPlay) {
  log::Capture capture;
  float x = 0.0f;
  TweenSequence seq = Tweens::Sequence();
  TweenHandle shared = TweenX(x, 1.0f, 0.5f);
  seq.Append(shared);
  Tweens::Sequence().Append(shared);  // one sequence each
  seq.Append(Tweens::Sequence());     // no sequences inside sequences
  EXPECT_EQ(capture.Count(log::Level::Warning), 2);
  Frames(1);
  seq.Append(TweenX(x, 2.0f, 5.0f));  // it has started
  EXPECT_TRUE(capture.Contains(log::Level::Warning, "once it has started"));
  // Had the late 5 s tween been accepted, the duration would be 5.5.
  EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);
}
