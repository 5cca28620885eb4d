// The slot pool: slots in fixed chunks, the free list, the start order, each owner's list, and
// the calls over many tweens (KillOf, ActiveCount, Clear).
#include <memory>

#include "platform/base/Reset.h"
#include "platform/base/Time.h"
#include "platform/tween/TweenSlot.h"

namespace eng {
namespace tween_internal {

namespace {

ResetHook resetHook{[] { Tweens::Clear(); }};

void Link(std::uint32_t i) {
  Pool& p = P();
  Slot& s = At(i);
  const std::uint32_t key = s.ownerRef.slot;
  if (key >= p.owners.size()) p.owners.resize(key + 1);
  OwnerList& list = p.owners[key];
  s.ownerPrev = list.tail;
  s.ownerNext = kNone;
  if (list.tail == kNone) {
    list.head = i;
  } else {
    At(list.tail).ownerNext = i;
  }
  list.tail = i;
}

void Unlink(const Slot& s) {
  OwnerList& list = P().owners[s.ownerRef.slot];
  if (s.ownerPrev == kNone) {
    list.head = s.ownerNext;
  } else {
    At(s.ownerPrev).ownerNext = s.ownerNext;
  }
  if (s.ownerNext == kNone) {
    list.tail = s.ownerPrev;
  } else {
    At(s.ownerNext).ownerPrev = s.ownerPrev;
  }
}

void Free(std::uint32_t i) {
  Slot& s = At(i);
  if (s.owner) Unlink(s);
  if (s.kind == Kind::Sequence)
    for (const Entry& e : s.extra->entries)
      if (e.child != kNone) Free(e.child);
  s = Slot{};
  P().free.push_back(i);
}

}  // namespace

void Retime(Slot& s) {
  s.delayU = ToUnits(s.delay, s.realTime);
  if (s.kind != Kind::Sequence) {
    s.durU = ToUnits(s.duration, s.realTime);
    SetTotal(s);
    return;
  }
  std::int64_t length = ToUnits(s.extra->tailSeconds, s.realTime);
  for (Entry& e : s.extra->entries) {
    e.at = ToUnits(e.atSeconds, s.realTime);
    if (e.child != kNone) {
      Slot& c = At(e.child);
      c.realTime = s.realTime;
      Retime(c);
      e.span = SpanInSequence(c);
    }
    length = std::max(length, Add(e.at, e.span));
  }
  s.durU = length;
  SetTotal(s);
}

// Drops ended tweens from the start order, in place, and frees them.
void Compact() {
  Pool& p = P();
  if (!p.compact || p.walking > 0) return;
  p.compact = false;
  std::size_t w = 0;
  for (std::size_t r = 0; r < p.order.size(); ++r) {
    const std::uint32_t i = p.order[r];
    Slot& s = At(i);
    if (s.id == 0 || s.parent != kNone) continue;  // freed with its sequence, or driven by one
    if (s.dead) {
      Free(i);
    } else {
      p.order[w++] = i;
    }
  }
  p.order.resize(w);
}

Slot& Create(Kind kind, const Object* owner, float duration, std::uint32_t& index) {
  Pool& p = P();
  if (!p.free.empty()) {
    index = p.free.back();
    p.free.pop_back();
  } else {
    if ((p.size & (kChunkSize - 1)) == 0) {
      p.chunks.push_back(std::make_unique<Slot[]>(kChunkSize));
      p.free.reserve(p.chunks.size() * kChunkSize);  // so freeing never allocates
    }
    index = p.size++;
  }
  Slot& s = At(index);
  s.id = p.nextId++;
  s.seed = s.id - p.idBase;
  s.createdFrame = Time::frameCount();
  s.dead = false;
  s.kind = kind;
  s.owner = owner;
  s.ownerRef = owner ? owner->Ref() : ObjectRef{};
  if (owner) Link(index);
  s.duration = duration > 0.0f ? duration : 0.0f;  // NaN and negatives read as 0
  if (kind == Kind::Sequence || kind == Kind::Path) s.extra = std::make_unique<Extra>();
  Retime(s);
  p.order.push_back(index);
  return s;
}

TweenHandle HandleOf(std::uint32_t index) { return TweenAccess::Make<TweenHandle>(index, At(index).id); }

}  // namespace tween_internal

using namespace tween_internal;

// ---- the service ------------------------------------------------------------------------------

int Tweens::KillOf(const Object* owner, bool complete) {
  if (!owner) return 0;
  Pool& p = P();
  const ObjectRef ref = owner->Ref();
  if (ref.slot >= p.owners.size()) return 0;
  const std::uint64_t madeBefore = p.nextId;  // not the tweens their callbacks make
  const std::uint64_t epoch = p.epoch;
  int count = 0;
  ++p.walking;
  for (std::uint32_t i = p.owners[ref.slot].head; i != kNone;) {
    Slot& s = At(i);
    if (s.id >= madeBefore) break;  // the rest were made since, at the tail
    if (!s.dead && s.ownerRef == ref) {
      ++count;
      if (complete && s.parent == kNone) {
        CompleteSlot(s, true);
      } else {
        End(s, false, OwnerAlive(s));
      }
      if (!SameEpoch(epoch)) break;
    }
    i = s.ownerNext;  // read after the callbacks, which may have made tweens at the tail
  }
  --p.walking;
  return count;
}

int Tweens::ActiveCount() {
  int count = 0;
  for (std::uint32_t i : P().order) {
    const Slot& s = At(i);
    if (s.id != 0 && !s.dead && s.parent == kNone) ++count;
  }
  return count;
}

void Tweens::Clear() {
  Pool& p = P();
  for (std::uint32_t i = 0; i < p.size; ++i) At(i) = Slot{};
  p.free.clear();
  for (std::uint32_t i = p.size; i-- > 0;) p.free.push_back(i);  // the lowest slot first
  p.order.clear();
  p.owners.clear();
  p.idBase = p.nextId - 1;
  p.lastGame = 0;
  p.lastReal = 0;
  p.compact = false;
  ++p.epoch;
}

}  // namespace eng
