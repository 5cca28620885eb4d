#include "platform/scene/Sequence.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define CASTLE_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define CASTLE_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define CASTLE_POISON(p, n) ((void)(p), (void)(n))
#define CASTLE_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

#include "platform/base/Contain.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/scene/Component.h"
#include "platform/scene/FramePhases.h"

namespace eng {

struct SequenceRunner {
  std::uint32_t slot = 0;  // in the handle table
  std::coroutine_handle<Sequence::promise_type> root;
  std::coroutine_handle<> leaf;  // the innermost sequence, the one that waits
  Component* owner = nullptr;
  SequenceRunner* prevOwned = nullptr;  // the owner's list; linked while owner is set
  SequenceRunner* nextOwned = nullptr;
  bool linked = false;
  ObjectRef ownerRef;
  bool owned = false;
  bool stopOnDeactivate = false;
  bool running = false;
  bool done = false;
  WaitKind wait = WaitKind::None;
  std::int64_t sinceFrame = 0;  // every wait lasts into a later frame than this
  std::int64_t since = 0;       // game µs or real units when the wait began
  std::int64_t amount = 0;
  detail::ConditionRef condition;
  bool conditionValue = true;  // WaitUntil resumes on true, WaitWhile on false
  // The callable that made the sequence, when it was started from one; kept until it ends.
  static constexpr std::size_t kInlineCallable = 64;
  alignas(std::max_align_t) unsigned char callableStorage[kInlineCallable];
  void* callable = nullptr;
  const detail::CallableOps* callableOps = nullptr;
};

namespace {

struct HandleSlot {
  SequenceRunner* runner = nullptr;
  std::uint32_t gen = 1;  // moves on each time the slot is freed, so old handles read ended
};

// Runners are made in blocks, kept for the life of the program and reused. Each block adds half
// of what exists (at least kMinBlock), and the lists that index runners grow with it, so a new peak
// of running sequences costs a handful of allocations, ever more rarely, and none in between.
struct State {
  static constexpr std::size_t kMinBlock = 64;
  std::vector<std::unique_ptr<SequenceRunner[]>> blocks;
  std::size_t made = 0;
  std::vector<SequenceRunner*> runners;
  std::vector<SequenceRunner*> spare;
  std::vector<SequenceRunner*> stack;           // runners being resumed, innermost last
  std::vector<HandleSlot> slots{HandleSlot{}};  // slot 0 is never handed out
  std::vector<std::uint32_t> freeSlots;
  bool inEndOfFramePhase = false;
};

State& S() {
  static State s;
  return s;
}

SequenceRunner* Current() {
  auto& stack = S().stack;
  return stack.empty() ? nullptr : stack.back();
}

void DestroyCallable(SequenceRunner& r) {
  if (!r.callable) return;
  r.callableOps->destroy(r.callable);
  if (r.callable != r.callableStorage) ::operator delete(r.callable, std::align_val_t(r.callableOps->align));
  r.callable = nullptr;
  r.callableOps = nullptr;
}

void Destroy(SequenceRunner& r) {
  if (r.root) r.root.destroy();  // destroys awaited inner sequences through their owners
  r.root = {};
  r.leaf = {};
  r.done = true;
  r.condition = nullptr;
  DestroyCallable(r);  // after the frames that refer to it
}

void FreeSlot(SequenceRunner& r) {
  State& s = S();
  if (r.slot == 0) return;
  HandleSlot& slot = s.slots[r.slot];
  slot.runner = nullptr;
  ++slot.gen;
  s.freeSlots.push_back(r.slot);
  r.slot = 0;
}

void Grow(State& s) {
  const std::size_t n = std::max(State::kMinBlock, s.made / 2);
  s.blocks.push_back(std::make_unique<SequenceRunner[]>(n));
  s.made += n;
  s.spare.reserve(s.made);
  s.runners.reserve(s.made);
  s.slots.reserve(s.made + 1);
  s.freeSlots.reserve(s.made);
  SequenceRunner* block = s.blocks.back().get();
  for (std::size_t i = n; i-- > 0;) s.spare.push_back(block + i);
}

SequenceRunner* Acquire() {
  State& s = S();
  if (s.spare.empty()) Grow(s);
  SequenceRunner* r = s.spare.back();
  s.spare.pop_back();
  return r;
}

void Recycle(SequenceRunner* r) {
  *r = SequenceRunner{};
  S().spare.push_back(r);
}

void Resume(SequenceRunner& r) {
  r.wait = WaitKind::None;
  r.running = true;
  S().stack.push_back(&r);
  r.leaf.resume();
  S().stack.pop_back();
  r.running = false;
  // Stopped while it ran (its owner destroyed itself, say): end it now that it is suspended.
  if (r.done) Destroy(r);
}

void Cancel(SequenceRunner& r) {
  if (r.done && !r.root) return;
  r.done = true;
  if (!r.running) Destroy(r);
}

}  // namespace

SequenceHandle Sequences::Launch(SequenceRunner* raw, Sequence sequence, Component* owner,
                                 bool stopOnDeactivate) {
  State& s = S();
  SequenceRunner* r = raw;
  if (!sequence.Valid()) {
    DestroyCallable(*r);
    Recycle(r);
    return {};
  }
  if (s.freeSlots.empty()) {
    r->slot = static_cast<std::uint32_t>(s.slots.size());
    s.slots.emplace_back();
  } else {
    r->slot = s.freeSlots.back();
    s.freeSlots.pop_back();
  }
  s.slots[r->slot].runner = r;
  const SequenceHandle handle(r->slot, s.slots[r->slot].gen);
  r->root = std::exchange(sequence.handle_, {});
  r->root.promise().runner = r;
  r->leaf = r->root;
  r->owned = owner != nullptr;
  if (owner) {
    r->ownerRef = owner->Ref();
    Link(r, owner);
  }
  r->stopOnDeactivate = stopOnDeactivate;
  s.runners.push_back(r);
  Resume(*r);  // vector growth during the run never moves the runner itself
  return handle;
}

SequenceHandle Sequences::LaunchCallable(Component* owner, bool stopOnDeactivate,
                                         const detail::CallableOps& ops, void* callable) {
  SequenceRunner* r = Acquire();
  const bool fits = ops.size <= SequenceRunner::kInlineCallable && ops.align <= alignof(std::max_align_t);
  r->callable = fits ? r->callableStorage : ::operator new(ops.size, std::align_val_t(ops.align));
  ops.moveTo(callable, r->callable);
  r->callableOps = &ops;
  Sequence sequence;
  // Called where it will stay, so a lambda coroutine's frame refers to the kept closure.
  Contain([] { return std::string("Starting a timed sequence"); },
          [&] { sequence = ops.invoke(r->callable); });
  return Launch(r, std::move(sequence), owner, stopOnDeactivate);
}

namespace {

SequenceRunner* Find(std::uint32_t slot, std::uint32_t gen) {
  const auto& slots = S().slots;
  if (slot == 0 || slot >= slots.size() || slots[slot].gen != gen) return nullptr;
  return slots[slot].runner;
}

// Frames in size classes of 64 bytes up to 4 KB, each class a free list threaded through its
// blocks; larger frames go to the heap. Blocks come in chunks that add half of what the class has
// (at least kMinChunk), kept for the life of the program: the first block of a chunk links the
// chunks, so the leak checker sees them all.
struct FramePool {
  static constexpr std::size_t kGrain = 64;
  static constexpr std::size_t kClasses = 64;
  static constexpr std::size_t kMinChunk = 8;
  struct Block {
    Block* next;
  };
  std::array<Block*, kClasses> free{};
  std::array<std::size_t, kClasses> made{};
  Block* chunks = nullptr;
};

void GrowClass(FramePool& pool, std::size_t cls) {
  const std::size_t bytes = cls * FramePool::kGrain;
  const std::size_t n = std::max(FramePool::kMinChunk, pool.made[cls] / 2);
  auto* chunk = static_cast<unsigned char*>(::operator new((n + 1) * bytes));
  auto* head = reinterpret_cast<FramePool::Block*>(chunk);
  head->next = pool.chunks;
  pool.chunks = head;
  for (std::size_t i = n; i > 0; --i) {
    auto* b = reinterpret_cast<FramePool::Block*>(chunk + i * bytes);
    b->next = pool.free[cls];
    pool.free[cls] = b;
    CASTLE_POISON(b + 1, bytes - sizeof(FramePool::Block));
  }
  pool.made[cls] += n;
}

FramePool& Frames() {
  static FramePool* pool = new FramePool;  // never destroyed: frames may end after static teardown
  return *pool;
}

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
  const std::size_t cls = (size + FramePool::kGrain - 1) / FramePool::kGrain;
  if (cls >= FramePool::kClasses) return ::operator new(size);
  FramePool& pool = Frames();
  if (!pool.free[cls]) GrowClass(pool, cls);
  FramePool::Block* b = pool.free[cls];
  CASTLE_UNPOISON(b + 1, cls * FramePool::kGrain - sizeof(FramePool::Block));
  pool.free[cls] = b->next;
  return b;
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t cls = (size + FramePool::kGrain - 1) / FramePool::kGrain;
  if (cls >= FramePool::kClasses) {
    ::operator delete(frame);
    return;
  }
  FramePool& pool = Frames();
  auto* b = static_cast<FramePool::Block*>(frame);
  b->next = pool.free[cls];
  pool.free[cls] = b;
  // A frame used after it ended trips the sanitizer; the link stays readable so the leak checker
  // still sees every kept block.
  CASTLE_POISON(b + 1, cls * FramePool::kGrain - sizeof(FramePool::Block));
}

// ---- Sequence -------------------------------------------------------------------------------

Sequence& Sequence::operator=(Sequence&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(o.handle_, {});
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Sequence::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
  SequenceRunner* r = parent.promise().runner;
  handle_.promise().continuation = parent;
  handle_.promise().runner = r;
  if (r) r->leaf = handle_;
  return handle_;  // run the inner sequence at once, up to its first wait
}

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation && !p.failed) {
    if (p.runner) p.runner->leaf = p.continuation;
    return p.continuation;
  }
  if (p.runner) p.runner->done = true;
  return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    log::Error(std::string("A timed sequence failed: ") + e.what());
  } catch (...) {
    log::Error("A timed sequence failed");
  }
  // The sequence ends, and so do the ones awaiting it; the frame goes on.
  failed = true;
}

// ---- waits ----------------------------------------------------------------------------------

namespace {
SequenceRunner& Waiting(WaitKind kind) {
  SequenceRunner* r = Current();
  // A wait is only ever awaited from inside a started sequence.
  if (!r) std::terminate();
  r->wait = kind;
  r->sinceFrame = Time::frameCount();
  r->condition = nullptr;
  return *r;
}
}  // namespace

void WaitFrames::await_suspend(std::coroutine_handle<>) const {
  SequenceRunner& r = Waiting(WaitKind::Frames);
  r.amount = frames < 1 ? 1 : frames;
}

void WaitEndOfFrame::await_suspend(std::coroutine_handle<>) const {
  SequenceRunner& r = Waiting(WaitKind::EndOfFrame);
  // Suspended during the end-of-frame phase itself: the next frame's.
  if (!S().inEndOfFramePhase) r.sinceFrame -= 1;
}

void WaitGameSeconds::await_suspend(std::coroutine_handle<>) const {
  SequenceRunner& r = Waiting(WaitKind::GameMicros);
  r.since = Time::gameMicros();
  r.amount = Time::SecondsToMicros(seconds);
}

void WaitRealMillis::await_suspend(std::coroutine_handle<>) const {
  SequenceRunner& r = Waiting(WaitKind::RealUnits);
  r.since = Time::realUnits();
  // Saturate: a wait longer than ~4.8 million years never ends either way.
  constexpr std::int64_t kMaxMillis = INT64_MAX / Time::kRealUnitsPerMilli;
  r.amount = std::clamp<std::int64_t>(millis, 0, kMaxMillis) * Time::kRealUnitsPerMilli;
}

void detail::WaitForCondition(ConditionRef condition, bool resumeOn) {
  SequenceRunner& r = Waiting(WaitKind::Condition);
  r.condition = condition;
  r.conditionValue = resumeOn;
}

// ---- scheduler ------------------------------------------------------------------------------

bool SequenceHandle::IsRunning() const {
  SequenceRunner* r = Find(slot_, gen_);
  return r && !r->done;
}

void SequenceHandle::Stop() const {
  if (SequenceRunner* r = Find(slot_, gen_)) Cancel(*r);
}

SequenceHandle Sequences::StartFree(Sequence sequence) {
  return Launch(Acquire(), std::move(sequence), nullptr, false);
}

SequenceHandle Sequences::Start(Component* owner, Sequence sequence, bool stopOnDeactivate) {
  return Launch(Acquire(), std::move(sequence), owner, stopOnDeactivate);
}

void Sequences::Link(SequenceRunner* runner, Component* owner) {
  runner->owner = owner;
  runner->prevOwned = nullptr;
  runner->nextOwned = owner->ownedSequences_;
  if (runner->nextOwned) runner->nextOwned->prevOwned = runner;
  owner->ownedSequences_ = runner;
  runner->linked = true;
}

void Sequences::Unlink(SequenceRunner* runner) {
  if (!runner->linked) return;
  if (runner->prevOwned) {
    runner->prevOwned->nextOwned = runner->nextOwned;
  } else {
    runner->owner->ownedSequences_ = runner->nextOwned;
  }
  if (runner->nextOwned) runner->nextOwned->prevOwned = runner->prevOwned;
  runner->prevOwned = runner->nextOwned = nullptr;
  runner->linked = false;
}

// Called while the owner is still in memory (its destruction, before the free), so every runner
// still linked at compaction or reset has a live owner.
void Sequences::StopOwnedBy(Component* owner) {
  while (SequenceRunner* r = owner->ownedSequences_) {
    Unlink(r);
    if (!r->done) Cancel(*r);
  }
}

void Sequences::StopOnDeactivate(Component* owner) {
  for (SequenceRunner* r = owner->ownedSequences_; r; r = r->nextOwned)
    if (r->stopOnDeactivate && !r->done) Cancel(*r);
}

void Sequences::Phases::ResumeTimed() {
  State& s = S();
  const std::size_t count = s.runners.size();  // sequences started during this phase wait
  const std::int64_t frame = Time::frameCount();
  for (std::size_t i = 0; i < count; ++i) {
    SequenceRunner& r = *s.runners[i];
    if (r.done || r.running) continue;
    if (frame <= r.sinceFrame) continue;
    bool due = false;
    switch (r.wait) {
      case WaitKind::Frames:
        due = frame - r.sinceFrame >= r.amount;
        break;
      case WaitKind::GameMicros:
        due = Time::gameMicros() - r.since >= r.amount;
        break;
      case WaitKind::RealUnits:
        due = Time::realUnits() - r.since >= r.amount;
        break;
      case WaitKind::Condition:
        if (r.condition) {
          // The condition may end this very sequence (destroy its object, stop its handle):
          // counted as running, it is only marked, and its frame and the condition itself stay
          // in place until the call returns.
          // A condition that throws ends its sequence, as a sequence that throws does.
          r.running = true;
          bool value = false;
          const bool ok = Contain(
              [&] {
                return r.owned ? HookSite("A timed sequence", *r.owner) : std::string("A timed sequence");
              },
              [&] { value = r.condition(); });
          r.running = false;
          if (r.done || !ok) {
            Destroy(r);
            continue;
          }
          due = value == r.conditionValue;
        } else {
          due = true;
        }
        break;
      default:
        break;
    }
    if (due) Resume(r);
  }
}

void Sequences::Phases::ResumeEndOfFrame() {
  State& s = S();
  s.inEndOfFramePhase = true;
  const std::size_t count = s.runners.size();
  const std::int64_t frame = Time::frameCount();
  for (std::size_t i = 0; i < count; ++i) {
    SequenceRunner& r = *s.runners[i];
    if (!r.done && !r.running && r.wait == WaitKind::EndOfFrame && frame > r.sinceFrame) Resume(r);
  }
  s.inEndOfFramePhase = false;
}

void Sequences::Phases::Compact() {
  State& s = S();
  std::size_t out = 0;
  for (std::size_t i = 0; i < s.runners.size(); ++i) {
    if (s.runners[i]->done && !s.runners[i]->running) {
      Unlink(s.runners[i]);
      Destroy(*s.runners[i]);
      FreeSlot(*s.runners[i]);
      Recycle(s.runners[i]);
    } else {
      if (out != i) s.runners[out] = s.runners[i];
      ++out;
    }
  }
  s.runners.resize(out);
}

void Sequences::Phases::Clear() {
  State& s = S();
  for (SequenceRunner* r : s.runners) {
    Unlink(r);
    Destroy(*r);
    FreeSlot(*r);
    Recycle(r);
  }
  s.runners.clear();
  s.stack.clear();
}

int Sequences::RunningCount() {
  int n = 0;
  for (const SequenceRunner* r : S().runners) n += r->done ? 0 : 1;
  return n;
}

}  // namespace eng
