// Playing and ending a tween, its callbacks guarded, the handles, and the frame's tween phase.
#include "platform/tween/Tween.h"

#include <algorithm>
#include <string>

#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenSlot.h"

namespace eng {
namespace tween_internal {

// ---- ending -----------------------------------------------------------------------------------

std::string DescribeHook(Hook hook, Kind kind, const Object* owner, ObjectRef ownerRef) {
  const char* noun = kind == Kind::Sequence ? "a sequence"
                     : kind == Kind::Call   ? "a delayed call"
                                            : "a tween";
  std::string text;
  switch (hook) {
    case Hook::OnStart:
      text = std::string("OnStart of ") + noun;
      break;
    case Hook::OnUpdate:
      text = std::string("OnUpdate of ") + noun;
      break;
    case Hook::OnComplete:
      text = std::string("OnComplete of ") + noun;
      break;
    case Hook::OnKill:
      text = std::string("OnKill of ") + noun;
      break;
    case Hook::Call:
      text = "A delayed call";
      break;
    case Hook::SequenceCallback:
      text = "A callback of a sequence";
      break;
    case Hook::Getter:
      text = std::string("The getter of ") + noun;
      break;
    case Hook::Setter:
      text = std::string("The setter of ") + noun;
      break;
  }
  // The owner's memory is only sure to be there while it lives.
  const GameObject* go = nullptr;
  if (owner && ownerRef.Alive()) {
    go = dynamic_cast<const GameObject*>(owner);
    if (const auto* component = dynamic_cast<const Component*>(owner)) go = component->gameObject();
  }
  if (go) text += " on \"" + go->name + "\"";
  return text;
}

void FireOnce(const Slot& s, Hook hook, std::function<void()>& fn) {
  if (!fn) return;
  std::function<void()> call = std::move(fn);
  fn = nullptr;
  Guard(s, hook, call);
}

bool SameEpoch(std::uint64_t epoch) { return P().epoch == epoch; }

// Ends a tween (and a sequence's tweens). Marked ended first, so its callbacks see it ended.
void End(Slot& s, bool completed, bool callbacks) {
  if (s.dead) return;
  s.dead = true;
  P().compact = true;
  const bool sequence = s.kind == Kind::Sequence;
  if (!callbacks) {
    if (sequence)
      for (const Entry& e : s.extra->entries)
        if (e.child != kNone) At(e.child).dead = true;
    return;
  }
  const std::uint64_t epoch = P().epoch;
  if (completed) {
    if (auto* call = std::get_if<std::function<void()>>(&s.access)) {
      FireOnce(s, Hook::Call, *call);
      if (!SameEpoch(epoch)) return;
    }
    FireOnce(s, Hook::OnComplete, s.onComplete);
    if (!SameEpoch(epoch)) return;
  }
  for (std::size_t i = 0; sequence && i < s.extra->entries.size(); ++i) {
    if (s.extra->entries[i].child == kNone) continue;
    Slot& c = At(s.extra->entries[i].child);
    if (c.dead) continue;
    c.dead = true;
    FireOnce(c, Hook::OnKill, c.onKill);
    if (!SameEpoch(epoch)) return;
  }
  FireOnce(s, Hook::OnKill, s.onKill);
}

// ---- playing ----------------------------------------------------------------------------------

// Writes a tween at u clock units after its start (delay included; before the delay, the start
// value once it has started). False once it has ended, its owner destroyed or by a callback.
bool RenderAt(Slot& s, std::int64_t u, bool callbacks) {
  if (!OwnerAlive(s)) {
    End(s, false, false);
    return false;
  }
  float e = 0.0f;
  if (u < s.delayU) {
    if (!s.started) return true;
  } else {
    const std::int64_t local = std::min(u - s.delayU, Total(s));
    const std::int64_t pass = Pass(s, local);
    double t = 1.0;
    if (s.durU > 0) t = static_cast<double>(local - pass * s.durU) / static_cast<double>(s.durU);
    if (Backwards(s, pass)) t = 1.0 - t;
    e = Evaluate(s.ease, static_cast<float>(t));
    if (!s.started) {
      Begin(s);
      s.started = true;
      if (callbacks) {
        FireOnce(s, Hook::OnStart, s.onStart);
        if (s.dead) return false;
      }
    }
  }
  Write(s, e);
  if (callbacks && s.onUpdate) Guard(s, Hook::OnUpdate, s.onUpdate);
  return !s.dead;
}

bool Render(Slot& s, std::int64_t u, bool callbacks) {
  return s.kind == Kind::Sequence ? AdvanceSequence(s, u, callbacks) : RenderAt(s, u, callbacks);
}

void CompleteSlot(Slot& s, bool callbacks) {
  if (!OwnerAlive(s)) {
    End(s, false, false);
    return;
  }
  std::int64_t end = Add(s.delayU, Total(s));
  if (s.loops < 0) {  // the end of the loop it is in
    const std::int64_t local = std::max<std::int64_t>(s.elapsed - s.delayU, 0);
    end = s.durU <= 0 ? s.delayU : Add(s.delayU, Mul(s.durU, Pass(s, local) + 1));
  }
  s.elapsed = std::max(s.elapsed, end);
  if (Render(s, end, callbacks) && !s.dead) End(s, true, callbacks);
}

// One frame of a top-level tween whose elapsed time has moved.
void Step(Slot& s) {
  if (s.elapsed < s.delayU) {
    if (!OwnerAlive(s)) End(s, false, false);
    return;
  }
  const bool done = s.loops > 0 && s.elapsed - s.delayU >= Total(s);
  const std::int64_t u = done ? Add(s.delayU, Total(s)) : s.elapsed;
  if (Render(s, u, true) && !s.dead && done) End(s, true, true);
}

Slot* FindFree(const detail::TweenRef& ref, const char* what) {
  Slot* s = Find(ref);
  if (s && s->parent != kNone) {
    log::Warning(std::string("A tween in a sequence is driven by its sequence (") + what + " ignored)");
    return nullptr;
  }
  return s;
}

}  // namespace tween_internal

using namespace tween_internal;

// ---- handles ----------------------------------------------------------------------------------

namespace detail {

bool TweenRef::IsActive() const {
  const Slot* s = Find(*this);
  return s && OwnerAlive(*s);
}

bool TweenRef::IsPlaying() const {
  const Slot* s = Find(*this);
  if (!s || !OwnerAlive(*s)) return false;
  if (s->parent != kNone) s = &At(s->parent);
  return !s->dead && !s->paused;
}

float TweenRef::Duration() const {
  const Slot* s = Find(*this);
  return s ? static_cast<float>(ToSeconds(s->durU, s->realTime)) : 0.0f;
}

void TweenRef::Kill(bool complete) const {
  if (complete) {
    Complete(true);
    return;
  }
  Slot* s = Find(*this);
  if (!s) return;
  End(*s, false, OwnerAlive(*s));
}

void TweenRef::Complete(bool withCallbacks) const {
  if (Slot* s = FindFree(*this, "Complete")) CompleteSlot(*s, withCallbacks);
}

void TweenRef::Goto(float seconds) const {
  Slot* s = FindFree(*this, "Goto");
  if (!s) return;
  if (!OwnerAlive(*s)) {
    End(*s, false, false);
    return;
  }
  const std::int64_t local = ToUnits(seconds, s->realTime);
  if (s->loops > 0 && local >= Total(*s)) {
    CompleteSlot(*s, true);
    return;
  }
  s->elapsed = Add(s->delayU, local);
  if (s->kind == Kind::Sequence) {
    TeleportSequence(*s, s->elapsed);
  } else {
    RenderAt(*s, s->elapsed, true);
  }
}

void TweenRef::Pause() const {
  if (Slot* s = FindFree(*this, "Pause")) s->paused = true;
}

void TweenRef::Play() const {
  if (Slot* s = FindFree(*this, "Play")) s->paused = false;
}

void TweenRef::DoSetEase(Ease ease) const {
  if (Slot* s = Find(*this)) s->ease = ease;
}

void TweenRef::DoSetDelay(float seconds) const {
  if (Slot* s = FindFree(*this, "SetDelay")) {
    s->delay = seconds > 0.0f ? seconds : 0.0f;
    Retime(*s);
  }
}

void TweenRef::DoSetLoops(int loops, LoopType type) const {
  if (Slot* s = FindFree(*this, "SetLoops")) {
    s->loops = loops < 0 ? -1 : std::max(1, loops);
    s->loopType = type;
    SetTotal(*s);
  }
}

void TweenRef::DoSetUpdate(bool realTime) const {
  Slot* s = FindFree(*this, "SetUpdate");
  if (!s || s->realTime == realTime) return;
  if (s->kind == Kind::Sequence && s->started) {
    log::Warning("A tween sequence keeps its clock once it has started");
    return;
  }
  // Keep the time already played: 1 real unit is 50/3 µs.
  s->elapsed = realTime ? s->elapsed * 3 / 50 : Cap(s->elapsed / 3 * 50 + s->elapsed % 3 * 50 / 3);
  s->realTime = realTime;
  Retime(*s);
}

void TweenRef::DoSetRelative(bool relative) const {
  if (Slot* s = Find(*this)) s->relative = relative;
}

void TweenRef::DoOnStart(std::function<void()> fn) const {
  if (Slot* s = Find(*this)) s->onStart = std::move(fn);
}
void TweenRef::DoOnUpdate(std::function<void()> fn) const {
  if (Slot* s = Find(*this)) s->onUpdate = std::move(fn);
}
void TweenRef::DoOnComplete(std::function<void()> fn) const {
  if (Slot* s = Find(*this)) s->onComplete = std::move(fn);
}
void TweenRef::DoOnKill(std::function<void()> fn) const {
  if (Slot* s = Find(*this)) s->onKill = std::move(fn);
}

}  // namespace detail

// ---- the frame ---------------------------------------------------------------------------------

void Tweens::Update() {
  Pool& p = P();
  const std::int64_t frame = Time::frameCount();
  const std::int64_t game = std::max<std::int64_t>(Time::gameMicros() - p.lastGame, 0);
  const std::int64_t real = std::max<std::int64_t>(Time::realUnits() - p.lastReal, 0);
  p.lastGame = Time::gameMicros();
  p.lastReal = Time::realUnits();
  const std::uint64_t epoch = p.epoch;
  // By index: callbacks may start tweens, which join the end of the order (and wait a frame).
  for (std::size_t i = 0; i < p.order.size(); ++i) {
    Slot& s = At(p.order[i]);
    if (s.dead || s.parent != kNone || s.createdFrame == frame) continue;
    if (s.paused) {
      if (!OwnerAlive(s)) End(s, false, false);
      continue;
    }
    s.elapsed = Add(s.elapsed, s.realTime ? real : game);
    Step(s);
    if (!SameEpoch(epoch)) return;
  }
  Compact();
}

}  // namespace eng
