// The sequence timeline: placing tweens and callbacks, and playing them loop by loop.
#include <algorithm>
#include <string>

#include "platform/base/Log.h"
#include "platform/tween/TweenSlot.h"

namespace eng {
namespace tween_internal {
namespace {

// A sequence's tween reaching its end going forwards: its completion, every pass.
void ChildComplete(Slot& c) {
  // Only a delayed call keeps a plain function in access. For other kinds get_if gives null, and
  // just the completion below runs.
  if (auto* call = std::get_if<std::function<void()>>(&c.access))
    if (*call) Guard(c, Hook::Call, *call);
  // The call above may have ended this tween, so dead is read again before OnComplete.
  if (!c.dead && c.onComplete) Guard(c, Hook::OnComplete, c.onComplete);
}

// Writes a sequence's tweens at content position p, in placing order (reversed when going
// backwards, so the first tween on a property has the last word at the start). Each tween is
// written only when its own time changed.
bool RenderChildren(Slot& s, std::int64_t p, bool forwards, bool callbacks) {
  // The count can be read once because FindSequence refuses to add entries after the sequence has
  // started, even from a callback run inside this loop.
  const std::size_t n = s.extra->entries.size();
  for (std::size_t j = 0; j < n; ++j) {
    Entry& e = s.extra->entries[forwards ? j : n - 1 - j];
    if (e.child == kNone) continue;
    Slot& c = At(e.child);
    if (c.dead) continue;
    // With at = 500 and span = 200, p = 400 gives -1 (before the start), p = 600 gives 100, and p
    // = 900 is held at 200.
    const std::int64_t time = p < e.at ? -1 : std::min(p - e.at, e.span);
    if (time == e.last) continue;
    const std::int64_t before = e.last;
    e.last = time;
    // A tween that never started has read no start value, so there is nothing to put back.
    if (time < 0 && !c.started) continue;
    const bool alive = RenderAt(c, time, callbacks);
    // A callback run by the child may have ended the whole sequence, and the walk must stop there.
    if (s.dead) return false;
    // Completion needs an arrival at the end from an earlier time. A tween of zero span still
    // qualifies on its first write, since last begins at -1 and 0 is its end.
    if (alive && callbacks && time == e.span && before < e.span) {
      ChildComplete(c);
      if (s.dead) return false;
    }
  }
  return true;
}

// Moves a sequence's content from pa to pb, firing the callbacks passed on the way (pa itself
// only when inclusive), each after the tweens are written up to its time.
bool MoveContent(Slot& s, std::int64_t pa, std::int64_t pb, bool inclusive, bool callbacks) {
  const bool forwards = pb >= pa;
  if (callbacks) {
    const std::size_t n = s.extra->callbackOrder.size();
    for (std::size_t j = 0; j < n; ++j) {
      const std::uint32_t index = s.extra->callbackOrder[forwards ? j : n - 1 - j];
      const std::int64_t c = s.extra->entries[index].at;
      // Moving from 100 to 300 without inclusive, with callbacks at 100, 200, 300 and 400, skips
      // the first, fires the next two and breaks at the last. The break relies on callbackOrder
      // being sorted by time.
      if (forwards ? (c < pa || (c == pa && !inclusive)) : (c > pa || (c == pa && !inclusive))) continue;
      if (forwards ? c > pb : c < pb) break;
      if (!RenderChildren(s, c, forwards, true)) return false;
      // Recorded before the call, so content agrees with what was written even if the callback
      // ends the sequence.
      s.extra->content = c;
      if (s.extra->entries[index].call) Guard(s, Hook::SequenceCallback, s.extra->entries[index].call);
      if (s.dead) return false;
    }
  }
  // Covers the stretch after the last callback. Tweens already written at this time are skipped
  // through Entry::last.
  if (!RenderChildren(s, pb, forwards, callbacks)) return false;
  s.extra->content = pb;
  return true;
}

// Returns nullptr for an ended handle or another kind without a word, and with a warning once
// started. Freezing a started sequence is what lets the playing code index entries and
// callbackOrder while game code runs.
Slot* FindSequence(const detail::TweenRef& ref, const char* what) {
  Slot* s = Find(ref);
  if (!s || s->kind != Kind::Sequence) return nullptr;
  if (s->started) {
    log::Warning(std::string("A tween sequence cannot change once it has started (") + what + ")");
    return nullptr;
  }
  return s;
}

void Place(const detail::TweenRef& seq, const TweenHandle& tween, double at, bool join) {
  Slot* s = FindSequence(seq, "placing a tween");
  if (!s) return;
  Slot* c = Find(tween);
  const char* refusal = nullptr;
  if (!c) {
    refusal = "it is not active";
  } else if (c->kind == Kind::Sequence) {
    refusal = "a sequence cannot hold another sequence";
  } else if (c->parent != kNone) {
    refusal = "it is in a sequence already";
  } else if (c->started) {
    refusal = "it has started playing";
  }
  if (refusal) {
    log::Warning(std::string("A tween was not placed in a sequence: ") + refusal);
    return;
  }
  if (c->loops < 0) log::Warning("A tween with infinite loops plays them once inside a sequence");
  // Only tweens move lastAtSeconds, so callbacks and intervals in between do not affect a join.
  // After appending 1 s and then 2 s, a joined tween starts at 1 s, beside the second.
  if (join) at = s->extra->lastAtSeconds;
  const std::uint32_t seqIndex = IndexOf(seq);
  // The parent marks the tween as driven by this sequence, and the compact flag has it dropped
  // from the top-level order, so it is not stepped twice.
  c->parent = seqIndex;
  P().compact = true;
  // A negative time becomes 0, and so does NaN, because 0.0 is the first argument.
  at = std::max(0.0, at);
  Entry e;
  e.atSeconds = at;
  e.child = IndexOf(tween);
  s->extra->entries.push_back(std::move(e));
  s->extra->lastAtSeconds = at;
  // The delay counts once and the duration once per loop. Placed at 2 s with a 0.5 s delay and
  // three loops of 1 s, the tween ends at 5.5 s. Infinite loops (-1) count as one.
  const double span =
      static_cast<double>(c->delay) + static_cast<double>(c->duration) * std::max(1, c->loops);
  // The tail never moves back, so inserting something early leaves the next Append where it was.
  s->extra->tailSeconds = std::max(s->extra->tailSeconds, at + span);
  Retime(*s);
}

void PlaceCallback(const detail::TweenRef& seq, double at, std::function<void()> fn) {
  Slot* s = FindSequence(seq, "placing a callback");
  if (!s) return;
  at = std::max(0.0, at);
  Entry e;
  e.atSeconds = at;
  e.call = std::move(fn);
  s->extra->entries.push_back(std::move(e));
  const auto index = static_cast<std::uint32_t>(s->extra->entries.size() - 1);
  // After every callback at the same time: those fire in placing order.
  auto pos = std::upper_bound(s->extra->callbackOrder.begin(), s->extra->callbackOrder.end(), at,
                              [s](double t, std::uint32_t i) { return t < s->extra->entries[i].atSeconds; });
  // Only indices are sorted, and entries stays in placing order. Callbacks placed at 2, 1 and 1 s
  // as entries 0, 1 and 2 give the order 1, 2, 0.
  s->extra->callbackOrder.insert(pos, index);
  s->extra->tailSeconds = std::max(s->extra->tailSeconds, at);
  Retime(*s);
}

}  // namespace

// Plays a sequence forwards to u clock units after its start (delay included), loop by loop.
bool AdvanceSequence(Slot& s, std::int64_t u, bool callbacks) {
  // A dead owner ends the sequence quietly: not completed, and with no callbacks.
  if (!OwnerAlive(s)) {
    End(s, false, false);
    return false;
  }
  if (u < s.delayU) return true;
  if (!s.started) {
    s.started = true;
    // -1 makes the first move inclusive below, so a callback at time 0 fires.
    s.extra->prevLocal = -1;
    s.extra->content = 0;
    if (callbacks) {
      FireOnce(s, Hook::OnStart, s.onStart);
      if (s.dead) return false;
    }
  }
  const std::int64_t d = s.durU;
  const std::int64_t local1 = std::min(u - s.delayU, Total(s));
  const std::int64_t local0 = s.extra->prevLocal;
  // Playing only goes forwards. Without progress nothing is written and OnUpdate is not called.
  if (local0 >= 0 && local1 <= local0) return true;
  if (d <= 0) {  // an instant: played once
    if (local0 >= 0) return true;
    s.extra->prevLocal = 0;
    return MoveContent(s, 0, 0, true, callbacks);
  }
  // With d = 100, going from 100 to 250 gives k0 = 0 and k1 = 2. Loop 0 moves nowhere because its
  // end was already played, loop 1 runs in full, and loop 2 runs to 50.
  const std::int64_t k0 = local0 < 0 ? 0 : Pass(s, local0);
  const std::int64_t k1 = Pass(s, local1);
  for (std::int64_t k = k0; k <= k1; ++k) {
    const std::int64_t base = k * d;
    const std::int64_t a = k == k0 ? std::max<std::int64_t>(local0, 0) : base;
    const std::int64_t b = k == k1 ? local1 : base + d;
    const bool restart = s.loopType == LoopType::Restart;
    if (k > k0 && restart) {  // back to the start: rewind every tween
      // Calling RenderChildren directly rewinds the tweens without firing the sequence's callbacks
      // on the way back.
      if (!RenderChildren(s, 0, false, callbacks)) return false;
      s.extra->content = 0;
    }
    // A restarted loop jumps to 0, so a callback there is due again. A yoyo turns at the point the
    // previous loop just reached, and including it would fire that callback twice.
    const bool inclusive = k == k0 ? local0 < 0 : restart;
    const bool back = Backwards(s, k);
    // A backwards loop mirrors its position: with d = 100, going from 100 to 130 moves the content
    // from 100 to 70.
    const std::int64_t pa = back ? d - (a - base) : a - base;
    const std::int64_t pb = back ? d - (b - base) : b - base;
    if (!MoveContent(s, pa, pb, inclusive, callbacks)) return false;
    s.extra->prevLocal = b;
  }
  // Called once per advance, however many loops were crossed.
  if (callbacks && s.onUpdate) Guard(s, Hook::OnUpdate, s.onUpdate);
  return !s.dead;
}

// Puts a sequence at u without firing the callbacks in between.
void TeleportSequence(Slot& s, std::int64_t u) {
  if (u < s.delayU) return;
  if (!s.started) {
    s.started = true;
    s.extra->content = 0;
    FireOnce(s, Hook::OnStart, s.onStart);
    if (s.dead) return;
  }
  const std::int64_t local = std::min(u - s.delayU, Total(s));
  std::int64_t p = 0;
  if (s.durU > 0) {
    const std::int64_t k = Pass(s, local);
    p = local - k * s.durU;
    if (Backwards(s, k)) p = s.durU - p;
  }
  // The direction comes from the content written last, as it decides which tween wins on a shared
  // property. The tweens' own callbacks still fire here, while the sequence's do not.
  if (!RenderChildren(s, p, p >= s.extra->content, true)) return;
  s.extra->content = p;
  // The next advance resumes from here, so callbacks jumped over stay unfired.
  s.extra->prevLocal = local;
  if (s.onUpdate) Guard(s, Hook::OnUpdate, s.onUpdate);
}

}  // namespace tween_internal

using namespace tween_internal;

// ---- sequences --------------------------------------------------------------------------------

TweenSequence TweenSequence::Append(const TweenHandle& tween) const {
  const Slot* s = Find(*this);
  Place(*this, tween, s && s->extra ? s->extra->tailSeconds : 0.0, false);
  return *this;
}

TweenSequence TweenSequence::Join(const TweenHandle& tween) const {
  Place(*this, tween, 0.0, true);
  return *this;
}

TweenSequence TweenSequence::Insert(float atSeconds, const TweenHandle& tween) const {
  Place(*this, tween, atSeconds, false);
  return *this;
}

TweenSequence TweenSequence::AppendInterval(float seconds) const {
  if (Slot* s = FindSequence(*this, "an interval")) {
    // Only the tail moves. A following Join still lines up with the last tween placed.
    s->extra->tailSeconds += std::max(0.0f, seconds);
    Retime(*s);
  }
  return *this;
}

TweenSequence TweenSequence::AppendCallback(std::function<void()> fn) const {
  const Slot* s = Find(*this);
  PlaceCallback(*this, s && s->extra ? s->extra->tailSeconds : 0.0, std::move(fn));
  return *this;
}

TweenSequence TweenSequence::InsertCallback(float atSeconds, std::function<void()> fn) const {
  PlaceCallback(*this, atSeconds, std::move(fn));
  return *this;
}

TweenSequence::operator TweenHandle() const {
  // Same slot and id, so both handles name the same sequence and expire together.
  return TweenAccess::Make<TweenHandle>(TweenAccess::SlotOf(*this), TweenAccess::IdOf(*this));
}
}  // namespace eng
