#include "platform/scene/Sequence.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "platform/base/Contain.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/scene/Component.h"
#include "platform/scene/FramePhases.h"

namespace eng {

struct SequenceRunner {
  std::uint64_t id = 0;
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
  std::function<bool()> condition;
  bool conditionValue = true;  // WaitUntil resumes on true, WaitWhile on false
};

namespace {

struct State {
  std::vector<std::unique_ptr<SequenceRunner>> runners;
  std::vector<std::unique_ptr<SequenceRunner>> spare;
  std::vector<SequenceRunner*> stack;  // runners being resumed, innermost last
  std::uint64_t nextId = 1;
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

void Destroy(SequenceRunner& r) {
  if (r.root) r.root.destroy();  // destroys awaited inner sequences through their owners
  r.root = {};
  r.leaf = {};
  r.done = true;
  r.condition = nullptr;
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

SequenceHandle Sequences::Launch(Sequence sequence, Component* owner, bool stopOnDeactivate) {
  if (!sequence.Valid()) return {};
  State& s = S();
  std::unique_ptr<SequenceRunner> r;
  if (!s.spare.empty()) {
    r = std::move(s.spare.back());
    s.spare.pop_back();
    *r = SequenceRunner{};
  } else {
    r = std::make_unique<SequenceRunner>();
  }
  r->id = s.nextId++;
  r->root = std::exchange(sequence.handle_, {});
  r->root.promise().runner = r.get();
  r->leaf = r->root;
  r->owned = owner != nullptr;
  if (owner) {
    r->ownerRef = owner->Ref();
    Link(r.get(), owner);
  }
  r->stopOnDeactivate = stopOnDeactivate;
  SequenceRunner* raw = r.get();
  s.runners.push_back(std::move(r));
  std::uint64_t id = raw->id;
  Resume(*raw);  // vector growth during the run never moves the runner itself
  return SequenceHandle(id);
}

namespace {

SequenceRunner* Find(std::uint64_t id) {
  for (auto& r : S().runners)
    if (r->id == id) return r.get();
  return nullptr;
}

}  // namespace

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

void WaitUntil::await_suspend(std::coroutine_handle<>) const {
  SequenceRunner& r = Waiting(WaitKind::Condition);
  r.condition = condition;
  r.conditionValue = true;
}

void WaitWhile::await_suspend(std::coroutine_handle<>) const {
  SequenceRunner& r = Waiting(WaitKind::Condition);
  r.condition = condition;
  r.conditionValue = false;
}

// ---- scheduler ------------------------------------------------------------------------------

bool SequenceHandle::IsRunning() const {
  SequenceRunner* r = id_ ? Find(id_) : nullptr;
  return r && !r->done;
}

void SequenceHandle::Stop() const {
  if (SequenceRunner* r = id_ ? Find(id_) : nullptr) Cancel(*r);
}

SequenceHandle Sequences::StartFree(Sequence sequence) { return Launch(std::move(sequence), nullptr, false); }

SequenceHandle Sequences::Start(Component* owner, Sequence sequence, bool stopOnDeactivate) {
  return Launch(std::move(sequence), owner, stopOnDeactivate);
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
      Unlink(s.runners[i].get());
      Destroy(*s.runners[i]);
      s.spare.push_back(std::move(s.runners[i]));
    } else {
      if (out != i) s.runners[out] = std::move(s.runners[i]);
      ++out;
    }
  }
  s.runners.resize(out);
}

void Sequences::Phases::Clear() {
  State& s = S();
  for (auto& r : s.runners) {
    Unlink(r.get());
    Destroy(*r);
  }
  s.runners.clear();
  s.spare.clear();
  s.stack.clear();
}

int Sequences::RunningCount() {
  int n = 0;
  for (auto& r : S().runners) n += r->done ? 0 : 1;
  return n;
}

}  // namespace eng
