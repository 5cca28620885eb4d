/*
 * Checks single tweens: when they advance and end, how handles control them, what happens when a
 * callback throws or a target is destroyed, and the values that loops and Transform shapes
 * produce. A tween made in frame f first advances in frame f + 1, and the expected frame counts
 * rest on that. Real time moves exactly 1/60 s a frame, so many values are compared exactly, while
 * game time moves in whole microseconds and can fall slightly short or over. Most table-driven
 * tests reset the engine for each case, since a case may leave a tween running.
 */
#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Time.h"
#include "platform/scene/World.h"
#include "platform/tween/Tween.h"

using namespace eng;

namespace {

struct Calls {
  int start = 0, update = 0, complete = 0, kill = 0;
};

// The callbacks keep a reference to c, so c must live as long as frames may run the tween. One
// Calls can be shared by several tweens to add up their counts.
TweenHandle Track(TweenHandle h, Calls& c) {
  return h.OnStart([&c] { ++c.start; })
      .OnUpdate([&c] { ++c.update; })
      .OnComplete([&c] { ++c.complete; })
      .OnKill([&c] { ++c.kill; });
}

// A float property tween on x, linear, on real time: a headless frame is exactly 1/60 s.
TweenHandle TweenX(float& x, float to, float seconds) {
  // With nullptr as owner, KillOf and object destruction do not touch this tween. Callers can
  // still change the ease or clock afterwards, as the timing and loop tables do.
  return Tweens::To<float>(
             nullptr, [&x] { return x; }, [&x](float v) { x = v; }, to, seconds)
      .SetEase(Ease::Linear)
      .SetUpdate(true);
}

class TweenTest : public EngineTest {
 protected:
  GameObject* go = nullptr;
  Transform* tr = nullptr;
  void SetUp() override {
    EngineTest::SetUp();
    go = CreateGameObject("target");
    tr = &go->transform();
  }
};

// Makes its tween from inside a component's Update, in frame 3 alone. writes has to be set before
// that tween first writes.
class Starter : public Component {
 public:
  std::vector<float>* writes = nullptr;
  void Update() override {
    if (Time::frameCount() == 3)
      Tweens::To<float>(
          nullptr, [] { return 0.0f; }, [this](float v) { writes->push_back(v); }, 1.0f, 1.0f)
          .SetEase(Ease::Linear);
  }
};

// Gives the tests a tween owner that is a component rather than a Transform or the object itself.
class Tint : public Component {
 public:
  glm::vec4 color{1.0f};
};

}  // namespace

// ---- timing ------------------------------------------------------------------------------------

TEST_F(TweenTest, EndsInTheFirstFrameItsClockReachesTheDuration) {
  // frames counts from f, the frame in which the tween is made. At double speed 15 frames give
  // 499,995 µs, short of 500,000, so the end falls in frame 16; at normal speed 30 frames give
  // 500,010 µs and are enough.
  struct Case {
    bool realTime;
    float scale;
    float seconds;
    int frames;  // after the start frame; -1: still running after 200
  };
  const Case cases[] = {
      {false, 1.0f, 0.5f, 30},  // 30 frames of 16,667 µs
      {true, 0.0f, 0.5f, 30},   // real time runs through a pause
      {false, 0.0f, 0.5f, -1},  // game time does not
      {false, 2.0f, 0.5f, 16},  // 15 frames of 33,333 µs fall 5 µs short
      {true, 1.0f, 0.25f, 15},  // exactly 15,000 real units
      {false, 1.0f, 0.0f, 1},   // duration 0: the next frame's tween phase
  };
  for (const Case& c : cases) {
    Engine::Reset();
    // Starting from frame 3 rather than 0 makes sure the result is relative to when the tween was
    // made.
    Frames(3);
    Time::SetTimeScale(c.scale);
    const std::int64_t f = Time::frameCount();
    std::int64_t endedAt = -1;
    float x = 0.0f;
    TweenHandle h =
        TweenX(x, 1.0f, c.seconds).SetUpdate(c.realTime).OnComplete([&] { endedAt = Time::frameCount(); });
    // 200 frames are far beyond the longest finite case, so endedAt staying at -1 means that the
    // clock stood still.
    Frames(200);
    EXPECT_EQ(endedAt, c.frames < 0 ? -1 : f + c.frames)
        << (c.realTime ? "real " : "game ") << c.scale << "x " << c.seconds << " s";
    if (c.frames < 0) {
      EXPECT_TRUE(h.IsActive());
      EXPECT_EQ(x, 0.0f);  // started, but its clock never moved
    } else {
      EXPECT_EQ(x, 1.0f);
    }
  }
}

TEST_F(TweenTest, StartedDuringAnUpdateFirstAdvancesInTheNextFrame) {
  std::vector<float> writes;
  go->AddComponent<Starter>()->writes = &writes;
  Frames(3);  // made in frame 3's Update, before its tween phase
  EXPECT_TRUE(writes.empty());
  Frames(1);
  // Exactly one write shows that frame 3 was skipped altogether, rather than advanced by zero
  // time, which would have left a write of 0.
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_NEAR(writes[0], 0.016667f, 1e-6f);  // one frame of game time
}

TEST_F(TweenTest, DelayedCallsRunOnTheirClock) {
  std::int64_t game = -1, real = -1;
  Time::SetTimeScale(0.0f);
  Tweens::DelayedCall(0.5f, [&] { game = Time::frameCount(); });
  Tweens::DelayedCall(
      0.5f, [&] { real = Time::frameCount(); }, /*realTime=*/true);
  Frames(100);
  EXPECT_EQ(real, 30);
  EXPECT_EQ(game, -1);
  Time::SetTimeScale(1.0f);
  Frames(30);
  // The game clock stood still for the first 100 frames, so its 0.5 s begins after them and ends
  // at 100 + 30.
  EXPECT_EQ(game, 130);
}

TEST_F(TweenTest, DelayDefersTheStartAndTheStartValueIsReadWhenItPlays) {
  float x = 0.0f;
  Calls calls;
  Track(TweenX(x, 10.0f, 0.25f).SetDelay(0.25f), calls);
  Frames(5);
  x = 4.0f;  // during the delay
  // 5 + 9 = 14 frames, one short of the 15 that make up the 0.25 s delay.
  Frames(9);
  EXPECT_EQ(calls.start, 0);
  EXPECT_EQ(x, 4.0f);
  Frames(1);  // frame 15: the delay is over
  EXPECT_EQ(calls.start, 1);
  // The start value is read in this frame, so x stays at the 4 set during the delay. Had it been
  // read when the tween was made, x would jump back to 0.
  EXPECT_EQ(x, 4.0f);
  Frames(15);
  EXPECT_EQ(x, 10.0f);
  EXPECT_EQ(calls.complete, 1);
}

TEST_F(TweenTest, WithoutAnEaseItEasesOutQuad) {
  float y = 0.0f;
  Tweens::To<float>(
      nullptr, [&] { return y; }, [&](float v) { y = v; }, 1.0f, 1.0f)
      .SetUpdate(true);
  Frames(30);
  // Halfway through, OutQuad gives 1 - (1 - 0.5)² = 0.75, where a linear tween would be at 0.5.
  EXPECT_FLOAT_EQ(y, 0.75f);
}

// ---- control ------------------------------------------------------------------------------------

TEST_F(TweenTest, KillCompleteAndCompleteWithoutCallbacks) {
  enum class Stop { Kill, KillCompleting, Complete, CompleteSilently };
  struct Case {
    Stop stop;
    float value;
    bool completed, killed;
  };
  // Kill leaves the value at 5, and the other three bring it to the end value, 10. OnKill follows
  // a completion too, except in the silent form, which calls neither OnComplete nor OnKill.
  const Case cases[] = {
      {Stop::Kill, 5.0f, false, true},
      {Stop::KillCompleting, 10.0f, true, true},
      {Stop::Complete, 10.0f, true, true},
      {Stop::CompleteSilently, 10.0f, false, false},
  };
  for (const Case& c : cases) {
    float x = 0.0f;
    Calls calls;
    TweenHandle h = Track(TweenX(x, 10.0f, 1.0f), calls);
    Frames(30);
    ASSERT_EQ(x, 5.0f);
    const int updates = calls.update;
    switch (c.stop) {
      case Stop::Kill:
        h.Kill();
        break;
      case Stop::KillCompleting:
        h.Kill(true);
        break;
      case Stop::Complete:
        h.Complete();
        break;
      case Stop::CompleteSilently:
        h.Complete(false);
        break;
    }
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(x, c.value);
    EXPECT_EQ(calls.complete, c.completed ? 1 : 0);
    EXPECT_EQ(calls.kill, c.killed ? 1 : 0);
    h.Complete();  // an ended tween ignores its handle
    // The tween would have needed 30 more frames, so running 40 would reveal one that was still
    // being advanced.
    Frames(40);
    EXPECT_EQ(x, c.value);
    EXPECT_EQ(calls.complete, c.completed ? 1 : 0);
    EXPECT_EQ(calls.kill, c.killed ? 1 : 0);
    EXPECT_LE(calls.update, updates + 1);  // Complete's own write
  }
}

TEST_F(TweenTest, GotoPauseAndPlay) {
  float x = 0.0f;
  Calls calls;
  TweenHandle h = Track(TweenX(x, 10.0f, 1.0f), calls);
  // Goto starts a tween that no frame has advanced yet: it reads the start value, calls OnStart
  // and writes 10 * 0.25 = 2.5.
  h.Goto(0.25f);
  EXPECT_EQ(x, 2.5f);  // at once, before any frame
  EXPECT_EQ(calls.start, 1);
  Frames(6);
  // Play goes on from the new position: 0.25 s plus 6 frames, 0.1 s, gives 3.5.
  EXPECT_FLOAT_EQ(x, 3.5f);
  h.Pause();
  EXPECT_FALSE(h.IsPlaying());
  Frames(10);
  EXPECT_FLOAT_EQ(x, 3.5f);
  h.Play();
  Frames(6);
  // The 10 paused frames are not caught up; only the 6 new ones add 0.1 s, from 3.5 to 4.5.
  EXPECT_FLOAT_EQ(x, 4.5f);
  h.Goto(5.0f);  // past the end: completes
  EXPECT_EQ(x, 10.0f);
  EXPECT_EQ(calls.complete, 1);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, AnOldHandleNeverReachesTheTweenThatReusedItsSlot) {
  float x = 0.0f, y = 0.0f;
  // Zero duration ends this tween in one frame, which frees its slot for the next one.
  TweenHandle old = TweenX(x, 1.0f, 0.0f);
  Frames(1);
  ASSERT_FALSE(old.IsActive());
  TweenHandle fresh = TweenX(y, 1.0f, 1.0f);
  old.Kill();
  old.Complete();
  // If this reached the new tween it would loop for ever, and the check that it has ended after 60
  // frames would fail.
  old.SetLoops(-1);
  EXPECT_TRUE(fresh.IsActive());
  Frames(60);
  EXPECT_EQ(y, 1.0f);
  EXPECT_FALSE(fresh.IsActive());
  TweenHandle none;
  none.Kill();  // a default handle is safe too
  EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenTest, KillOfEndsOnlyTheObjectsTweens) {
  GameObject* other = CreateGameObject("other");
  Calls calls;
  Track(Tweens::Move(*tr, glm::vec3(1.0f), 1.0f), calls);
  Track(Tweens::Scale(*tr, 2.0f, 1.0f), calls);
  TweenHandle kept = Tweens::Move(other->transform(), glm::vec3(1.0f), 1.0f);
  // The result is the number of tweens ended. The tween on the other object is neither ended nor
  // counted.
  EXPECT_EQ(Tweens::KillOf(go), 2);
  EXPECT_EQ(calls.kill, 2);
  EXPECT_TRUE(kept.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweenTest, KillOfCompletesInOrderAndLeavesTheTweensItsCallbacksMake) {
  std::vector<int> order;
  TweenHandle made;
  Tweens::Move(*tr, glm::vec3(4.0f), 1.0f).OnComplete([&order] { order.push_back(1); });
  Tweens::Scale(*tr, 3.0f, 1.0f).OnComplete([&order] { order.push_back(2); }).OnKill([&] {
    made = Tweens::Scale(*tr, 5.0f, 1.0f);  // the target's, but made after the call began
  });
  // The sequence belongs to go, and its inner tween moves go as well. Only the sequence is
  // counted, which makes three with Move and Scale.
  Tweens::Sequence(go).Append(Tweens::MoveY(*tr, 9.0f, 1.0f)).OnComplete([&order] { order.push_back(3); });
  Frames(1);
  EXPECT_EQ(Tweens::KillOf(go, true), 3);  // the sequence's own tween ends with it
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  // Move completes first and writes (4, 4, 4), then the sequence's MoveY sets y to 9. In the
  // reverse order y would end at 4.
  EXPECT_EQ(tr->position(), glm::vec3(4.0f, 9.0f, 4.0f));
  EXPECT_EQ(tr->localScale, glm::vec3(3.0f));
  EXPECT_TRUE(made.IsActive());
  // Just the Scale made by the OnKill callback is left.
  EXPECT_EQ(Tweens::KillOf(go), 1);
}

TEST_F(TweenTest, KillOfLeavesTheTweensOfAnEarlierObjectInTheSameHandleSlot) {
  // A free sequence keeps its tween of a destroyed object, not yet reached, so the object's
  // handle slot still lists that tween when a new object takes the slot.
  const std::uint32_t slot = go->Ref().slot;
  TweenHandle later = Tweens::Sequence().Insert(5.0f, Tweens::MoveX(*tr, 1.0f, 0.1f));
  Frames(1);
  Destroy(go);
  Frames(2);
  GameObject* next = nullptr;
  // Which slot a new object gets is not fixed, so objects are made until one lands in the old
  // slot, giving up after 100.
  for (int i = 0; i < 100 && !next; ++i)
    if (GameObject* o = CreateGameObject("next"); o->Ref().slot == slot) next = o;
  ASSERT_NE(next, nullptr);
  Tweens::Scale(next->transform(), 2.0f, 1.0f);
  // One is the new object's own Scale; a count of 2 would mean the old object's tween was taken
  // for its own.
  EXPECT_EQ(Tweens::KillOf(next), 1);
  EXPECT_TRUE(later.IsActive());
}

// ---- failures ---------------------------------------------------------------------------------

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndSkippedAndEveryTweenGoesOn) {
  using Boom = std::function<void()>;
  // where is the exact start of the expected log line, so each entry fixes both the callback's
  // name and the object's. Without an owner the text names no object.
  struct Case {
    const char* where;
    std::function<TweenHandle(GameObject& gate, const Boom& boom)> make;
    bool killHeard = true;  // the tween's OnKill still runs after the failure
    bool moves = true;      // and it still moves the gate to (1, 1, 1)
  };
  // The 0.05 s tweens take 3 frames and the longest sequence 0.07 s, so every case is over within
  // the 10 frames run below.
  const Case cases[] = {
      {"OnStart of a tween on \"Gate\"",
       [](GameObject& g, const Boom& boom) {
         return Tweens::Move(g.transform(), glm::vec3(1.0f), 0.05f).OnStart(boom);
       }},
      {"OnUpdate of a tween on \"Gate\"",
       [](GameObject& g, const Boom& boom) {
         return Tweens::Move(g.transform(), glm::vec3(1.0f), 0.05f).OnUpdate(boom);
       }},
      {"OnComplete of a tween on \"Gate\"",
       [](GameObject& g, const Boom& boom) {
         return Tweens::Move(g.transform(), glm::vec3(1.0f), 0.05f).OnComplete(boom);
       }},
      {"OnKill of a tween on \"Gate\"",
       [](GameObject& g, const Boom& boom) {
         return Tweens::Move(g.transform(), glm::vec3(1.0f), 0.05f).OnKill(boom);
       },
       false},
      {"OnComplete of a tween",
       [](GameObject&, const Boom& boom) {
         return Tweens::Value(0.0f, 1.0f, 0.05f, [](float) {}).OnComplete(boom);
       },
       true, false},
      {"A delayed call", [](GameObject&, const Boom& boom) { return Tweens::DelayedCall(0.05f, boom); }, true,
       false},
      {"The setter of a tween on \"Gate\"",
       [](GameObject& g, const Boom& boom) {
         return Tweens::To<float>(
             &g, [] { return 0.0f; }, [boom](float) { boom(); }, 1.0f, 0.05f);
       },
       true, false},
      {"The getter of a tween on \"Gate\"",  // owned by a component, named by its object
       [](GameObject& g, const Boom& boom) {
         Tint* tint = g.AddComponent<Tint>();
         return Tweens::To<float>(
             tint,
             [boom]() -> float {
               boom();
               return 0.0f;
             },
             [tint](float a) { tint->color.a = a; }, 1.0f, 0.05f);
       },
       true, false},
      {"A callback of a sequence on \"Gate\"",
       [](GameObject& g, const Boom& boom) {
         return Tweens::Sequence(&g).AppendInterval(0.02f).AppendCallback(boom).Append(
             Tweens::Move(g.transform(), glm::vec3(1.0f), 0.05f));
       }},
      {"OnComplete of a sequence on \"Gate\"",
       [](GameObject& g, const Boom& boom) {
         return Tweens::Sequence(&g)
             .Append(Tweens::Move(g.transform(), glm::vec3(1.0f), 0.05f))
             .OnComplete(boom);
       }},
      {"OnComplete of a tween on \"Gate\"",  // a sequence's tween, completing inside it
       [](GameObject& g, const Boom& boom) {
         return Tweens::Sequence(&g).Append(
             Tweens::Move(g.transform(), glm::vec3(1.0f), 0.05f).OnComplete(boom));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Engine::Reset();
    GameObject* gate = CreateGameObject("Gate");
    int kills = 0;
    TweenHandle failing = c.make(*gate, [] { throw std::runtime_error("boom"); });
    // The OnKill case already uses that callback for its throw, so it is not given the counter.
    if (c.killHeard) {
      failing.OnKill([&kills] { ++kills; });
    }
    float x = 0.0f;
    bool otherCompleted = false;
    // Made after the failing tween and so updated after it, this one shows that an exception does
    // not cut the frame's update short. Its 0.1 s takes 6 frames.
    TweenX(x, 1.0f, 0.1f).OnComplete([&otherCompleted] { otherCompleted = true; });  // updated after it
    log::Capture log;
    Frames(10);
    // At least one, not exactly one, because a callback such as OnUpdate can throw in several
    // frames. Each error logged must still match the text exactly.
    EXPECT_GE(log.Count(log::Level::Error), 1);
    for (const log::Entry& e : log.Entries()) {
      if (e.level == log::Level::Error) {
        EXPECT_EQ(e.text, std::string(c.where) + " failed: boom");
      }
    }
    EXPECT_FALSE(failing.IsActive());
    EXPECT_EQ(kills, c.killHeard ? 1 : 0);
    if (c.moves) {
      EXPECT_EQ(gate->transform().position(), glm::vec3(1.0f));
    }
    EXPECT_EQ(x, 1.0f);
    EXPECT_TRUE(otherCompleted);
  }
}

// ---- several tweens, destroyed targets ------------------------------------------------------------

TEST_F(TweenTest, TwoTweensOnOnePropertyBothRunAndTheNewestWritesLast) {
  float x = 0.0f;
  Calls a, b;
  Track(TweenX(x, 10.0f, 1.0f), a);
  Track(TweenX(x, 20.0f, 0.5f), b);
  Frames(1);
  const float bStart = 10.0f / 60.0f;  // the newer one starts from what the older one wrote
  // The older tween writes 10/60 first, and the newer one then reads that as its start. One of its
  // 30 frames later it is at 29/30 of that start plus 1/30 of 20, about 0.828.
  EXPECT_FLOAT_EQ(x, bStart * (29.0f / 30.0f) + 20.0f / 30.0f);
  Frames(29);
  EXPECT_EQ(x, 20.0f);
  EXPECT_EQ(b.complete, 1);
  EXPECT_EQ(a.complete, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(x, 10.0f * 31.0f / 60.0f);  // the older one goes on from its own start
  Frames(29);
  EXPECT_EQ(x, 10.0f);
  EXPECT_EQ(a.complete, 1);
  EXPECT_EQ(a.kill, 1);
  EXPECT_EQ(b.kill, 1);
}

TEST_F(TweenTest, PerAxisTweensComposeOnOneTransform) {
  tr->SetPosition({1.0f, 2.0f, 3.0f});
  Tweens::MoveX(*tr, 5.0f, 0.5f);
  Tweens::MoveY(*tr, 7.0f, 0.25f);
  // Relative, so z goes from 3 to 3 - 1 = 2. The three tweens each write their own axis and must
  // leave the others' alone.
  Tweens::LocalMoveZ(*tr, -1.0f, 0.5f).SetRelative();
  // 0.5 s takes 30 frames; the last one is a spare.
  Frames(31);
  EXPECT_EQ(tr->position(), glm::vec3(5.0f, 7.0f, 2.0f));
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensQuietly) {
  Tint* tint = go->AddComponent<Tint>();
  Calls move, colour, killed;
  TweenHandle m = Track(Tweens::Move(*tr, {10.0f, 0.0f, 0.0f}, 1.0f), move);
  TweenHandle c = Track(Tweens::To<glm::vec4>(
                            tint, [tint] { return tint->color; }, [tint](glm::vec4 v) { tint->color = v; },
                            glm::vec4(0.0f), 1.0f),
                        colour);
  TweenHandle k = Track(Tweens::Scale(*tr, 3.0f, 1.0f), killed);
  Frames(5);
  Destroy(go);
  k.Kill();    // the target is gone: no OnKill either
  // The setters keep raw pointers to the object's parts, so a tween that ran on after this would
  // write to freed memory.
  Frames(60);  // the object's memory is freed at the end of the first of these frames
  for (const Calls* calls : {&move, &colour, &killed}) {
    // One update for each frame before Destroy and none after it.
    EXPECT_EQ(calls->update, 5);
    EXPECT_EQ(calls->complete, 0);
    EXPECT_EQ(calls->kill, 0);
  }
  EXPECT_FALSE(m.IsActive());
  EXPECT_FALSE(c.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// ---- loops ------------------------------------------------------------------------------------

TEST_F(TweenTest, LoopsLandOnTheRightValues) {
  struct Case {
    LoopType type;
    int loops;
    Ease ease;
    int frames;  // 30 frames a loop
    float value;
    bool ended;
  };
  // At frame 40 a yoyo is 10 frames into its way back, at 20/30 of the curve: 6.67 for Linear and
  // 10 * (1 - (1/3)²) = 8.89 for OutQuad. Easing afresh from 10 to 0 would give 4.44 instead.
  // Frame 3015 is 100 whole loops and half of the next.
  const Case cases[] = {
      {LoopType::Restart, 3, Ease::Linear, 15, 5.0f, false},
      {LoopType::Restart, 3, Ease::Linear, 30, 10.0f, false},  // a loop's last frame shows its end
      {LoopType::Restart, 3, Ease::Linear, 31, 10.0f / 30.0f, false},
      {LoopType::Restart, 3, Ease::Linear, 90, 10.0f, true},
      {LoopType::Yoyo, 3, Ease::Linear, 40, 10.0f * 20.0f / 30.0f, false},
      {LoopType::Yoyo, 2, Ease::OutQuad, 40, 10.0f * (1.0f - 1.0f / 9.0f), false},  // back along the curve
      {LoopType::Yoyo, 2, Ease::Linear, 60, 0.0f, true},
      {LoopType::Yoyo, 3, Ease::Linear, 90, 10.0f, true},
      {LoopType::Restart, -1, Ease::Linear, 3015, 5.0f, false},
  };
  for (const Case& c : cases) {
    Engine::Reset();
    float x = 0.0f;
    Calls calls;
    TweenHandle h = Track(TweenX(x, 10.0f, 0.5f).SetLoops(c.loops, c.type).SetEase(c.ease), calls);
    Frames(c.frames);
    const auto where = ::testing::Message() << (c.type == LoopType::Yoyo ? "yoyo " : "restart ") << c.loops
                                            << " loops, frame " << c.frames;
    EXPECT_NEAR(x, c.value, 1e-4f) << where;
    EXPECT_EQ(h.IsActive(), !c.ended) << where;
    EXPECT_EQ(calls.complete, c.ended ? 1 : 0) << where;
    // OnStart belongs to the tween, not to each loop.
    EXPECT_EQ(calls.start, 1) << where;
  }
}

// ---- transform shapes ------------------------------------------------------------------------------

TEST_F(TweenTest, RotationsTakeTheirWayRound) {
  // Euler, angle by angle, the shorter way: 350 -> 10 passes 0, not 180.
  tr->SetLocalEulerAngles({0.0f, 350.0f, 0.0f});
  TweenHandle euler = Tweens::LocalRotate(*tr, {0.0f, 10.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
  euler.Goto(0.5f);
  // Halfway is 360, which may be read back as just under 360 or just over 0. Adding 180 before the
  // modulo brings both close to 180, so one comparison covers them.
  EXPECT_NEAR(std::fmod(tr->localEulerAngles().y + 180.0f, 360.0f), 180.0f, 1e-2f);
  // Completing each tween before the next begins keeps two of them from writing the same rotation.
  euler.Complete();

  // Relative Euler turns as far as asked: a full turn is at 180 halfway.
  tr->localRotation = glm::quat(1, 0, 0, 0);
  TweenHandle turn = Tweens::LocalRotate(*tr, {0.0f, 360.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).SetRelative();
  turn.Goto(0.5f);
  EXPECT_NEAR(tr->localEulerAngles().y, 180.0f, 1e-2f);
  turn.Complete();

  // Quaternions along the shortest arc: to 270 about y is -90, so halfway is 315.
  tr->localRotation = glm::quat(1, 0, 0, 0);
  TweenHandle slerp =
      Tweens::RotateQuaternion(*tr, glm::angleAxis(glm::radians(270.0f), glm::vec3(0, 1, 0)), 1.0f)
          .SetEase(Ease::Linear);
  slerp.Goto(0.5f);
  EXPECT_NEAR(tr->eulerAngles().y, 315.0f, 1e-2f);
  slerp.Complete();

  // Look-at ends facing the point.
  tr->SetPosition({1.0f, 0.0f, 1.0f});
  Tweens::LookAt(*tr, {1.0f, 0.0f, 11.0f}, 0.5f);
  // The delay lets the first look-at finish, so this one turns from facing +z to facing +x.
  Tweens::LookAt(*tr, {11.0f, 0.0f, 1.0f}, 0.5f).SetDelay(0.5f);
  Frames(61);
  const glm::vec3 forward = tr->forward();
  EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
  EXPECT_NEAR(forward.z, 0.0f, 1e-4f);
}

TEST_F(TweenTest, PunchesSwingBothWaysAndReturnExactlyToTheStart) {
  const glm::vec3 position(1.0f, 2.0f, 3.0f), scale(1.0f, 2.0f, 1.0f);
  const glm::quat rotation = Transform::FromEuler({10.0f, 20.0f, 30.0f});
  tr->localPosition = position;
  tr->localScale = scale;
  tr->localRotation = rotation;
  Tweens::PunchPosition(*tr, {0.0f, 1.0f, 0.0f}, 0.5f);
  Tweens::PunchScale(*tr, glm::vec3(0.5f), 0.5f, 6, 0.5f);
  Tweens::PunchRotation(*tr, {0.0f, 30.0f, 0.0f}, 0.5f);
  float highest = position.y, lowest = position.y;
  bool turned = false;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    highest = std::max(highest, tr->localPosition.y);
    lowest = std::min(lowest, tr->localPosition.y);
    // q and -q are the same rotation, hence the absolute value. Below 0.9999 means turned by more
    // than about 1.6 degrees.
    turned = turned || std::fabs(glm::dot(tr->localRotation, rotation)) < 0.9999f;
  }
  EXPECT_GT(highest, position.y + 0.5f);
  EXPECT_LT(lowest, position.y - 0.1f);  // elasticity 1 swings back past the start
  EXPECT_TRUE(turned);
  // Compared exactly: the last frame has to restore the start value itself, not a sum of offsets
  // that comes close to it.
  EXPECT_EQ(tr->localPosition, position);
  EXPECT_EQ(tr->localScale, scale);
  EXPECT_EQ(tr->localRotation, rotation);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ShakesReplayExactlyStayWithinStrengthAndDrawNoSharedRandom) {
  // Plays one whole shake from a fresh engine, noting the position after each frame, and returns
  // the next shared random number. It reassigns go because the reset does away with the fixture's
  // object.
  auto run = [this](std::vector<glm::vec3>& seen) {
    Engine::Reset();
    go = CreateGameObject("shaken");
    go->transform().localPosition = glm::vec3(5.0f);
    Tweens::ShakePosition(go->transform(), 0.5f, glm::vec3(1.0f, 2.0f, 0.0f), 8);
    for (int i = 0; i < 30; ++i) {
      Frames(1);
      seen.push_back(go->transform().localPosition);
    }
    return SharedRandom().Range(0, 1 << 30);
  };
  std::vector<glm::vec3> first, second;
  const int drawAfterFirst = run(first);
  run(second);
  EXPECT_EQ(first, second);
  Engine::Reset();
  // After the same reset but with no shake, the first draw must be equal. A shake that drew from
  // the shared generator would have moved it on.
  EXPECT_EQ(drawAfterFirst, SharedRandom().Range(0, 1 << 30));  // the game's sequence is untouched

  bool moved = false;
  for (const glm::vec3& p : first) {
    const glm::vec3 offset = p - glm::vec3(5.0f);
    EXPECT_LE(std::fabs(offset.x), 1.0f);
    EXPECT_LE(std::fabs(offset.y), 2.0f);
    // A strength of 0 on an axis must keep that axis perfectly still.
    EXPECT_EQ(offset.z, 0.0f);
    moved = moved || std::fabs(offset.y) > 0.1f;
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(first.back(), glm::vec3(5.0f));
}

TEST_F(TweenTest, CatmullRomSamplesPassThroughThePointsAndBendBetweenThem) {
  const std::array<glm::vec3, 3> points = {glm::vec3(0, 0, 0), glm::vec3(1, 1, 0), glm::vec3(2, 0, 0)};
  PathSamples path;
  path.Build(points, PathType::CatmullRom, 8);
  // Two segments of 8 steps plus the starting point make 17, so the given points sit at indices 0,
  // 8 and 16.
  ASSERT_EQ(path.points.size(), 17u);
  EXPECT_EQ(path.points[0], points[0]);
  EXPECT_EQ(path.points[8], points[1]);
  EXPECT_EQ(path.points[16], points[2]);
  EXPECT_NEAR(path.points[4].x, 0.5f, 1e-6f);
  // This fits the uniform Catmull-Rom midpoint, (-p0 + 9 p1 + 9 p2 - p3) / 16, with the point
  // before the first mirrored to (-1, -1, 0): y = (1 + 9) / 16 = 0.625.
  EXPECT_NEAR(path.points[4].y, 0.625f, 1e-6f);  // off the chord, which is at 0.5
}

TEST_F(TweenTest, PathTweensTravelThroughTheirPointsAtConstantSpeed) {
  struct Case {
    PathType type;
    float at;  // of 1 s
    glm::vec3 expected;
  };
  const Case cases[] = {
      {PathType::CatmullRom, 0.5f, {1.0f, 1.0f, 0.0f}},  // symmetric: the middle point halfway
      {PathType::Linear, 0.25f, {0.5f, 0.5f, 0.0f}},
      {PathType::Linear, 0.5f, {1.0f, 1.0f, 0.0f}},
  };
  // The mover's own position, the origin, is the path's first point. The linear path therefore has
  // two legs of equal length, and a quarter of the time is half of the first leg, (0.5, 0.5, 0).
  const std::array<glm::vec3, 2> points = {glm::vec3(1, 1, 0), glm::vec3(2, 0, 0)};
  for (const Case& c : cases) {
    Engine::Reset();
    GameObject* mover = CreateGameObject("mover");
    TweenHandle h = Tweens::Path(mover->transform(), points, 1.0f, {c.type, 10, true}).SetEase(Ease::Linear);
    h.Goto(c.at);
    const glm::vec3 p = mover->transform().position();
    EXPECT_NEAR(glm::distance(p, c.expected), 0.0f, 1e-4f) << static_cast<int>(c.type) << " at " << c.at;
    if (c.type == PathType::CatmullRom) {
      // The mover has to be turned along its path for this to hold, since the curve runs level
      // along +x at the middle point.
      EXPECT_GT(mover->transform().forward().x, 0.95f);  // level at the top
    }
    Frames(61);
    EXPECT_EQ(mover->transform().position(), points.back());
  }
}
