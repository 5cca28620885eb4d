#pragma once
// Timed sequences: C++20 coroutines that interleave with frames.
//
//   eng::Sequence Blink(Light* l) {
//     co_await eng::WaitGameSeconds{0.5f};   // stops while the time scale is 0
//     co_await eng::WaitRealMillis{250};     // runs on during a pause
//     co_await eng::WaitFrames{1};
//     co_await eng::WaitUntil{[&] { return done; }};
//     co_await OtherSequence();              // runs the inner one to its end, inside this one
//   }
//
// A lambda written inside a co_await expression captures by reference only (or plain values such
// as ints and pointers): GCC 12 destroys such a closure twice, so a captured shared_ptr or string
// would be released twice. The locals it refers to live in the sequence's frame, which outlives
// the wait.
//
// A sequence is started by a component (owned) or with StartFree (free-running). Starting runs
// it synchronously up to its first wait. Every wait lasts at least until the next frame.
// Frame, game-time, real-time and condition waits resume in the frame's sequence phase (after
// the frame updates); WaitEndOfFrame resumes in the end-of-frame phase.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/scene/Object.h"

namespace eng {

class Component;
class SequenceHandle;
struct SequenceRunner;

class Sequence {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;  // the sequence awaiting this one, if any
    SequenceRunner* runner = nullptr;
    bool failed = false;  // threw: the sequences awaiting it end too

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Sequence() = default;
  explicit Sequence(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence();

  bool Valid() const { return static_cast<bool>(handle_); }

  // Awaiting a sequence runs it inside the current one until it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
  void await_resume() const noexcept {}

 private:
  friend struct SequenceRunner;
  friend class Sequences;
  std::coroutine_handle<promise_type> handle_;
};

// Identifies a started sequence; reads as not running once it ended or was stopped.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(std::uint64_t id) : id_(id) {}
  bool IsRunning() const;
  void Stop() const;
  std::uint64_t Id() const { return id_; }

 private:
  std::uint64_t id_ = 0;
};

// ---- waits ---------------------------------------------------------------------------------

enum class WaitKind : std::uint8_t { None, Frames, EndOfFrame, GameMicros, RealUnits, Condition };

struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};

struct WaitFrames : WaitBase {
  explicit WaitFrames(int n = 1) : frames(n) {}
  int frames;
  void await_suspend(std::coroutine_handle<>) const;
};

struct WaitEndOfFrame : WaitBase {
  void await_suspend(std::coroutine_handle<>) const;
};

// Game time, stopped by a time scale of 0.
struct WaitGameSeconds : WaitBase {
  explicit WaitGameSeconds(float s) : seconds(s) {}
  float seconds;
  void await_suspend(std::coroutine_handle<>) const;
};

// Real time in whole milliseconds, running on during a pause.
struct WaitRealMillis : WaitBase {
  explicit WaitRealMillis(std::int64_t ms) : millis(ms) {}
  std::int64_t millis;
  void await_suspend(std::coroutine_handle<>) const;
};

struct WaitUntil : WaitBase {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  void await_suspend(std::coroutine_handle<>) const;
};

struct WaitWhile : WaitBase {
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  void await_suspend(std::coroutine_handle<>) const;
};

// ---- the scheduler -------------------------------------------------------------------------

class Sequences {
 public:
  // A free-running sequence: no owner, runs until it ends; it checks its own handles.
  static SequenceHandle StartFree(Sequence sequence);
  static SequenceHandle Start(Component* owner, Sequence sequence, bool stopOnDeactivate);

  static void StopOwnedBy(Component* owner);
  static void StopOnDeactivate(Component* owner);  // only those started with the option

  // The frame loop's entry points: platform/scene/FramePhases.h, engine-internal.
  struct Phases;

  static int RunningCount();

 private:
  static SequenceHandle Launch(Sequence sequence, Component* owner, bool stopOnDeactivate);
  // Each component keeps the sequences it owns in an intrusive list, so destroying it costs its
  // own sequences, not a scan of every running one.
  static void Link(SequenceRunner* runner, Component* owner);
  static void Unlink(SequenceRunner* runner);
};

}  // namespace eng
