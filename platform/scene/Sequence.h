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
// A sequence's reference parameters (and the object of a member sequence) must outlive it: the
// frame keeps only the reference. Take parameters by value unless the referent surely lives on.
// A lambda coroutine keeps its captures in the closure, not in the frame, so start it as a
// callable, which the scheduler keeps alive while the sequence runs:
//
//   StartCoroutine([this]() -> eng::Sequence { co_await eng::WaitFrames{1}; Fire(); });
//
// A sequence is started by a component (owned) or with StartFree (free-running). Starting runs
// it synchronously up to its first wait. Every wait lasts at least until the next frame.
// Frame, game-time, real-time and condition waits resume in the frame's sequence phase (after
// the frame updates); WaitEndOfFrame resumes in the end-of-frame phase.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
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

    // Frames come from a recycling pool, so starting a sequence allocates nothing once the pool
    // has grown to the game's working set.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };

  Sequence() = default;
  explicit Sequence(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence();

  bool Valid() const { return static_cast<bool>(handle_); }  // false once started or moved from

  // Awaiting a sequence runs it inside the current one until it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
  void await_resume() const noexcept {}

 private:
  friend struct SequenceRunner;
  friend class Sequences;
  std::coroutine_handle<promise_type> handle_;
};

// Identifies a started sequence; reads as not running once it ended or was stopped. A slot and a
// generation, so testing or stopping one costs O(1) however many sequences run.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  bool IsRunning() const;
  // Cancels the sequence; nothing when it already ended. A sequence stopping itself runs on to
  // its next wait, where it ends.
  void Stop() const;
  std::uint64_t Id() const { return (static_cast<std::uint64_t>(gen_) << 32) | slot_; }

 private:
  friend class Sequences;
  SequenceHandle(std::uint32_t slot, std::uint32_t gen) : slot_(slot), gen_(gen) {}
  std::uint32_t slot_ = 0;  // 0: no sequence
  std::uint32_t gen_ = 0;
};

namespace detail {

// A condition a waiting sequence checks once a frame; it refers to the predicate held by the
// wait, which lives in the sequence's frame for as long as the wait lasts.
class ConditionRef {
 public:
  ConditionRef() = default;
  ConditionRef(std::nullptr_t) {}  // NOLINT
  template <class F>
  requires(!std::is_same_v<std::remove_cv_t<F>, ConditionRef>) explicit ConditionRef(F& predicate)
      : object_(&predicate), call_([](void* o) { return static_cast<bool>((*static_cast<F*>(o))()); }) {}
  explicit operator bool() const { return call_ != nullptr; }
  bool operator()() const { return call_(object_); }

 private:
  void* object_ = nullptr;
  bool (*call_)(void*) = nullptr;
};

// Suspends the current sequence until the condition reads resumeOn.
void WaitForCondition(ConditionRef condition, bool resumeOn);

// How the scheduler keeps a callable that makes a sequence: moved into the sequence's runner,
// called once there, destroyed when the sequence ends.
struct CallableOps {
  std::size_t size;
  std::size_t align;
  void (*moveTo)(void* from, void* to);
  Sequence (*invoke)(void* self);
  void (*destroy)(void* self);
};

template <class F>
inline constexpr CallableOps kCallableOps{
    sizeof(F), alignof(F), [](void* from, void* to) { ::new (to) F(std::move(*static_cast<F*>(from))); },
    [](void* self) -> Sequence { return (*static_cast<F*>(self))(); },
    [](void* self) { static_cast<F*>(self)->~F(); }};

template <class F>
concept SequenceFactory =
    !std::is_same_v<std::decay_t<F>, Sequence> && std::is_invocable_r_v<Sequence, std::decay_t<F>&>;

}  // namespace detail

// ---- waits ---------------------------------------------------------------------------------

enum class WaitKind : std::uint8_t { None, Frames, EndOfFrame, GameMicros, RealUnits, Condition };

struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};

// Resumes n frames later (at least 1), in the sequence phase.
struct WaitFrames : WaitBase {
  explicit WaitFrames(int n = 1) : frames(n) {}
  int frames;
  void await_suspend(std::coroutine_handle<>) const;
};

// Resumes in the end-of-frame phase of this frame, or of the next when awaited in that phase.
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

// Resumes once the predicate returns true, checked once a frame in the sequence phase. The
// predicate is kept in the wait itself (no allocation); it may end its own sequence.
template <class F>
struct WaitUntil : WaitBase {
  explicit WaitUntil(F c) : condition(std::move(c)) {}
  mutable F condition;
  void await_suspend(std::coroutine_handle<>) const {
    detail::WaitForCondition(detail::ConditionRef(condition), true);
  }
};

// Resumes once the predicate returns false; otherwise as WaitUntil.
template <class F>
struct WaitWhile : WaitBase {
  explicit WaitWhile(F c) : condition(std::move(c)) {}
  mutable F condition;
  void await_suspend(std::coroutine_handle<>) const {
    detail::WaitForCondition(detail::ConditionRef(condition), false);
  }
};

// ---- the scheduler -------------------------------------------------------------------------

class Sequences {
 public:
  // A free-running sequence: no owner, runs until it ends; it checks its own handles. Returns a
  // handle that is not running when the sequence is empty or ended before its first wait.
  static SequenceHandle StartFree(Sequence sequence);
  // The same for a callable that makes the sequence (a lambda coroutine, say): the callable is
  // kept alive, at a fixed address, until the sequence ends, so its captures stay valid.
  template <detail::SequenceFactory F>
  static SequenceHandle StartFree(F&& make) {
    return StartCallable(nullptr, false, std::forward<F>(make));
  }
  static SequenceHandle Start(Component* owner, Sequence sequence, bool stopOnDeactivate);
  template <detail::SequenceFactory F>
  static SequenceHandle Start(Component* owner, F&& make, bool stopOnDeactivate) {
    return StartCallable(owner, stopOnDeactivate, std::forward<F>(make));
  }

  static void StopOwnedBy(Component* owner);       // cancels every sequence owner owns
  static void StopOnDeactivate(Component* owner);  // only those started with the option

  // The frame loop's entry points: platform/scene/FramePhases.h, engine-internal.
  struct Phases;

  static int RunningCount();  // started and not yet ended or stopped

 private:
  friend class SequenceHandle;
  template <class F>
  static SequenceHandle StartCallable(Component* owner, bool stopOnDeactivate, F&& make) {
    std::decay_t<F> local(std::forward<F>(make));
    return LaunchCallable(owner, stopOnDeactivate, detail::kCallableOps<std::decay_t<F>>, &local);
  }
  static SequenceHandle Launch(SequenceRunner* runner, Sequence sequence, Component* owner,
                               bool stopOnDeactivate);
  static SequenceHandle LaunchCallable(Component* owner, bool stopOnDeactivate,
                                       const detail::CallableOps& ops, void* callable);
  // Each component keeps the sequences it owns in an intrusive list, so destroying it costs its
  // own sequences, not a scan of every running one.
  static void Link(SequenceRunner* runner, Component* owner);
  static void Unlink(SequenceRunner* runner);
};

}  // namespace eng
