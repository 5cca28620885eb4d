/*
 * Plays tweens and sequences of tweens from a pool of slots that handles name by index and id.
 * Once a frame Update adds the clock's advance to each top-level tween and steps it: the start
 * value is read when the delay has passed, then the eased value is written to a transform or a
 * setter. A sequence is a slot too, and moves its tweens and callbacks along its own timeline. An
 * ended tween is marked dead at once, but its slot is freed after the frame's walk, because
 * callbacks can end or start tweens in the middle of it. Times are whole clock units, so loops and
 * ends compare exactly.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/base/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace eng {

namespace detail {
// Lets the free functions below build handles and read the slot and id inside them.
struct TweenAccess {
  template <class H>
  static H Make(std::uint32_t slot, std::uint64_t id) {
    return H(slot, id);
  }
  static std::uint32_t SlotOf(const TweenRef& r) { return r.slot_; }
  static std::uint64_t IdOf(const TweenRef& r) { return r.id_; }
};
}  // namespace detail

namespace {

using detail::TweenAccess;

// Stands for "no slot" in parent and child fields, where 0 is a real index.
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
// Clock units are capped here so sums of spans never overflow; "for ever" is the cap.
constexpr std::int64_t kForever = std::int64_t{1} << 60;
constexpr std::uint32_t kChunkBits = 8;  // slots live in chunks of 256 that never move
constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
constexpr float kPi = 3.14159265358979f;

// Decides how Begin and Write treat a slot. The vectors to, arg and arg2 hold different things for
// different kinds, so a new kind needs a case in both switches and a factory that fills them to
// match.
enum class Kind : std::uint8_t {
  Position,
  LocalPosition,
  Scale,
  Euler,
  LocalEuler,
  Rotation,
  LocalRotation,
  LookAt,
  PunchPosition,
  PunchScale,
  PunchRotation,
  ShakePosition,
  ShakeRotation,
  Path,
  Float,
  Vec2,
  Vec3,
  Vec4,
  Call,
  Sequence,
};

template <class T>
struct Accessor {
  std::function<T()> get;  // empty for a value tween, whose start is given
  // May be empty; Write then skips it.
  std::function<void(T)> set;
};
using Access = std::variant<std::monostate, Accessor<float>, Accessor<glm::vec2>, Accessor<glm::vec3>,
                            Accessor<glm::vec4>, std::function<void()>>;

// A tween or a callback placed in a sequence.
struct Entry {
  // The placing time as asked for, kept so that Retime can work out the clock units again when the
  // sequence changes clock.
  double atSeconds = 0.0;
  std::int64_t at = 0;     // in the sequence's clock units
  std::int64_t span = 0;   // the tween's delay and loops, same units
  std::int64_t last = -1;  // the tween's time written last; -1: before its start
  // kNone marks a callback entry, which RenderChildren passes over.
  std::uint32_t child = kNone;
  std::function<void()> call;
};

// What only sequences and paths need, kept out of the slots every frame walks.
struct Extra {
  // Sequences.
  std::vector<Entry> entries;                // in placing order
  // Indices rather than pointers, since entries may still grow and move while the sequence is
  // being put together.
  std::vector<std::uint32_t> callbackOrder;  // entries holding a call, by time
  double tailSeconds = 0.0;                  // where Append places
  // Moved by placed tweens but not by callbacks or intervals, so Join lines up with the last tween
  // placed.
  double lastAtSeconds = 0.0;                // where Join places
  std::int64_t prevLocal = -1;               // timeline position played up to; -1 before the start
  std::int64_t content = 0;                  // content position written last
  // Paths.
  std::vector<glm::vec3> waypoints;
  // Its storage is reserved when the tween is made; the samples are built in Begin, once the start
  // point is known.
  PathSamples path;
};

// One tween or sequence. A default-built slot is a free one: id 0 and dead, so walks over the pool
// skip it. Assigning Slot{} is how a slot is released, along with its callbacks and extra data.
struct Slot {
  // Read every frame.
  std::uint64_t id = 0;      // 0: free
  std::int64_t elapsed = 0;  // clock units since it started, delay included
  // The four unit fields are derived from the seconds below by Retime and SetTotal; a change to
  // the seconds, the loops or the clock must go through them.
  std::int64_t delayU = 0;
  std::int64_t durU = 0;    // one loop; a sequence: its content
  std::int64_t totalU = 0;  // every loop, delay excluded
  std::int64_t createdFrame = 0;
  int loops = 1;  // -1: for ever
  Kind kind = Kind::Call;
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  std::int8_t axis = -1;  // one axis of a vector target, or all
  bool realTime = false;
  bool started = false;  // the start value has been read
  // Set when the tween ends, while the id stays until Compact frees the slot. Find already refuses
  // it in between.
  bool dead = true;
  bool paused = false;
  bool relative = false;
  // A tween with a parent is left out by Update, and FindFree refuses to control it directly.
  std::uint32_t parent = kNone;  // the sequence driving it
  // After creation this is compared but not dereferenced; ownerRef is what tells whether the
  // object still exists. Null means the tween belongs to no object.
  const Object* owner = nullptr;
  ObjectRef ownerRef;
  // Belongs to the owner's game object, so OwnerAlive has to hold before it is touched.
  Transform* transform = nullptr;
  glm::vec4 from{0.0f};  // start value (a rotation as x, y, z, w)
  glm::vec4 to{0.0f};    // the end asked for; the end itself once started
  glm::vec4 arg{0.0f};   // look-at point, punch, shake strength, path up
  glm::vec4 arg2{0.0f};  // look-at up; vibrato, elasticity or fade; path orientation, resolution
  std::function<void()> onUpdate;
  Access access;
  float duration = 0.0f;
  float delay = 0.0f;
  // Counts from the last Clear, so the same order of tween creation gives the same shakes after a
  // reset.
  std::uint64_t seed = 0;
  std::function<void()> onStart, onComplete, onKill;
  std::unique_ptr<Extra> extra;  // sequences and paths only
};

// The state shared by the whole file. Ids keep rising across Clear, so a handle from before a
// reset cannot match a later tween.
struct Pool {
  // Adding a chunk leaves the others in place, so a Slot& held across a callback stays usable even
  // if that callback creates tweens.
  std::vector<std::unique_ptr<Slot[]>> chunks;
  // Slots handed out so far, free ones included; it does not shrink.
  std::uint32_t size = 0;
  std::vector<std::uint32_t> free;
  std::vector<std::uint32_t> order;  // top-level tweens in start order; ended ones until compacted
  std::uint64_t nextId = 1;
  std::uint64_t idBase = 0;  // the last id before the reset
  std::uint64_t epoch = 0;   // bumped by Clear
  // Clock readings at the last Update, from which the next one takes its step.
  std::int64_t lastGame = 0;
  std::int64_t lastReal = 0;
  bool compact = false;  // some tween in the order ended or joined a sequence
};

Pool& P() {
  static Pool p;
  return p;
}

ResetHook resetHook{[] { Tweens::Clear(); }};

// Splits the index into chunk and place: slot 300 is place 44 of chunk 1, as 300 >> 8 is 1 and 300
// & 255 is 44.
Slot& At(std::uint32_t i) { return P().chunks[i >> kChunkBits][i & (kChunkSize - 1)]; }

// The id check turns away a handle whose slot has since been given to another tween. Ended tweens
// also give null, so a handle goes quiet as soon as End marks its slot.
Slot* Find(const detail::TweenRef& ref) {
  const std::uint32_t i = TweenAccess::SlotOf(ref);
  const std::uint64_t id = TweenAccess::IdOf(ref);
  if (id == 0 || i >= P().size) return nullptr;
  Slot& s = At(i);
  return s.id == id && !s.dead ? &s : nullptr;
}

// Does no check, so use it just for a handle that was made or found a moment ago.
std::uint32_t IndexOf(const detail::TweenRef& ref) { return TweenAccess::SlotOf(ref); }

// ---- time -------------------------------------------------------------------------------------

std::int64_t Cap(std::int64_t u) { return std::clamp<std::int64_t>(u, 0, kForever); }
std::int64_t Add(std::int64_t a, std::int64_t b) { return Cap(a + b); }  // both within the cap
// Tests by division before multiplying, so a long tween with many loops settles at the cap and
// does not overflow. Both arguments are expected to be non-negative.
std::int64_t Mul(std::int64_t a, std::int64_t n) {
  if (a == 0 || n == 0) return 0;
  return a > kForever / n ? kForever : a * n;
}

std::int64_t ToUnits(double seconds, bool realTime) {
  if (!(seconds > 0.0)) return 0;
  const double u = std::round(seconds * (realTime ? static_cast<double>(Time::kRealUnitsPerSecond) : 1e6));
  // Compared as a double first, because converting a value too large for the integer type is
  // undefined.
  return u >= static_cast<double>(kForever) ? kForever : static_cast<std::int64_t>(u);
}

double ToSeconds(std::int64_t units, bool realTime) {
  return static_cast<double>(units) / (realTime ? static_cast<double>(Time::kRealUnitsPerSecond) : 1e6);
}

std::int64_t Total(const Slot& s) { return s.totalU; }
// A tween's length inside a sequence, where infinite loops play once.
std::int64_t SpanInSequence(const Slot& c) { return Add(c.delayU, Mul(c.durU, std::max(1, c.loops))); }

// The loop holding a position: an exact loop boundary belongs to the loop it ends.
std::int64_t Pass(const Slot& s, std::int64_t local) {
  if (s.loops == 1) return 0;
  // Loops of no length count as all played, so a Yoyo tween takes the direction of its last loop.
  if (s.durU <= 0) return std::max(0, s.loops - 1);
  // Subtracting 1 keeps a boundary in the loop it ends. With durU 100, position 100 gives loop 0,
  // 101 gives loop 1 and 200 still gives loop 1.
  std::int64_t k = local <= 0 ? 0 : (local - 1) / s.durU;
  if (s.loops > 0) k = std::min<std::int64_t>(k, s.loops - 1);
  return k;
}

// Loops count from 0 and the odd ones run back, so a Yoyo tween with two loops ends on its start
// value.
bool Backwards(const Slot& s, std::int64_t pass) { return s.loopType == LoopType::Yoyo && (pass & 1) != 0; }

void SetTotal(Slot& s) { s.totalU = s.loops < 0 ? kForever : Mul(s.durU, s.loops); }

// Works out all clock units again from the stored seconds. For a sequence it also moves the child
// tweens to the sequence's clock and refreshes each entry's time and span.
void Retime(Slot& s) {
  s.delayU = ToUnits(s.delay, s.realTime);
  if (s.kind != Kind::Sequence) {
    s.durU = ToUnits(s.duration, s.realTime);
    SetTotal(s);
    return;
  }
  // Begins with the tail, which may lie beyond the last entry when an interval was appended.
  std::int64_t length = ToUnits(s.extra->tailSeconds, s.realTime);
  for (Entry& e : s.extra->entries) {
    e.at = ToUnits(e.atSeconds, s.realTime);
    if (e.child != kNone) {
      Slot& c = At(e.child);
      c.realTime = s.realTime;
      Retime(c);
      e.span = SpanInSequence(c);
    }
    // Times and spans are rounded separately, so an entry's end can pass the rounded tail. Taking
    // the larger one keeps each entry's end reachable inside the content.
    length = std::max(length, Add(e.at, e.span));
  }
  s.durU = length;
  SetTotal(s);
}

// ---- values -----------------------------------------------------------------------------------

float Mix(float a, float b, float t) { return a * (1.0f - t) + b * t; }  // exact at both ends
glm::vec3 Mix3(const glm::vec4& a, const glm::vec4& b, float t) {
  return glm::vec3(a) * (1.0f - t) + glm::vec3(b) * t;
}
// The glm constructor takes w first, while the vec4 keeps it last. Q and V undo each other and
// must change together.
glm::quat Q(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
glm::vec4 V(const glm::quat& q) { return glm::vec4(q.x, q.y, q.z, q.w); }

// Progress outside 0 to 1 is held at the ends, so an overshooting ease does not swing a quaternion
// tween past its target. The ends are returned as stored, free of rounding.
glm::quat Slerp(const glm::vec4& a, const glm::vec4& b, float t) {
  if (t <= 0.0f) return Q(a);
  if (t >= 1.0f) return Q(b);
  return glm::normalize(glm::slerp(Q(a), Q(b), t));
}

// Each angle's shorter way round, in [-180, 180).
glm::vec3 ShortestTurn(const glm::vec3& degrees) {
  // 350 becomes -10, since floor(530 / 360) is 1; 180 becomes -180.
  glm::vec3 d;
  for (int i = 0; i < 3; ++i) d[i] = degrees[i] - 360.0f * std::floor((degrees[i] + 180.0f) / 360.0f);
  return d;
}

// Returns false and leaves out alone when dir is too short to give a direction; callers rely on
// that to keep the current rotation.
bool LookRotation(glm::vec3 dir, glm::vec3 up, glm::quat& out) {
  if (glm::dot(dir, dir) < 1e-12f) return false;
  dir = glm::normalize(dir);
  // An up vector along dir leaves the sideways axis undefined, so an up that is too short or
  // nearly parallel is replaced by the z axis.
  if (glm::dot(up, up) < 1e-12f || std::fabs(glm::dot(dir, glm::normalize(up))) > 0.9999f)
    up = glm::vec3(0, 0, 1);
  out = glm::quatLookAtLH(dir, up);  // looks down +z, our forward
  return true;
}

// A swing that starts towards punch, decays linearly and is exactly zero at t = 1.
glm::vec3 PunchOffset(const glm::vec3& punch, float t, float swings, float elasticity) {
  // Outside the open range the offset is exactly zero, so the target finishes on its start value.
  if (t >= 1.0f || t <= 0.0f) return glm::vec3(0.0f);
  // Each 1 / swings of the duration is one half-wave. With swings 2, t = 0.25 gives 1 * 0.75 of
  // the punch, and t = 0.75 gives -elasticity * 0.25 of it.
  float wave = std::sin(kPi * swings * t);
  // Elasticity scales the swings away from the punch; at 0 the target does not go past its start
  // to the other side.
  if (wave < 0.0f) wave *= elasticity;
  return punch * (wave * (1.0f - t));
}

// splitmix64: a counter-based generator, so any shake point is computed on its own.
std::uint64_t Mix64(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

float Unit(std::uint64_t bits) {  // 21 bits to [-1, 1]
  return static_cast<float>(bits & 0x1FFFFF) / static_cast<float>(0x1FFFFF) * 2.0f - 1.0f;
}

// Points 0 and count + 1 are the start; the points between are random offsets.
glm::vec3 ShakePoint(std::uint64_t seed, int point, int count, const glm::vec3& strength, bool fade) {
  if (point <= 0 || point > count) return glm::vec3(0.0f);
  // The offset depends on the seed and the point number alone, so frame rate and jumps in time do
  // not change the shake's shape.
  const std::uint64_t r = Mix64(seed * 0x100000001B3ull + static_cast<std::uint64_t>(point));
  // Three separate groups of 21 bits, 63 of the 64, so the axes do not share bits.
  const glm::vec3 unit(Unit(r), Unit(r >> 21), Unit(r >> 42));
  // With count 4 and fading, points 1 to 4 are scaled by 0.8, 0.6, 0.4 and 0.2.
  const float scale = fade ? 1.0f - static_cast<float>(point) / static_cast<float>(count + 1) : 1.0f;
  return unit * strength * scale;
}

// Blends linearly between neighbouring shake points. With count 4 there are five stretches: t =
// 0.5 gives x = 2.5, halfway from point 2 to point 3.
glm::vec3 ShakeOffset(const Slot& s, float t) {
  if (t >= 1.0f || t <= 0.0f) return glm::vec3(0.0f);
  const int count = std::max(1, static_cast<int>(s.arg2.x));
  const float x = t * static_cast<float>(count + 1);
  // Keeps the index on the last stretch if rounding lifts x to count + 1.
  const int i = std::min(static_cast<int>(x), count);
  const float f = x - static_cast<float>(i);
  const glm::vec3 strength(s.arg);
  const bool fade = s.arg2.y != 0.0f;
  return ShakePoint(s.seed, i, count, strength, fade) * (1.0f - f) +
         ShakePoint(s.seed, i + 1, count, strength, fade) * f;
}

// As and FromValue carry each accessor type through a vec4, so one blend formula serves them all.
template <class T>
T As(const glm::vec4& v) {
  if constexpr (std::is_same_v<T, float>) {
    return v.x;
  } else {
    return T(v);
  }
}

template <class T>
glm::vec4 FromValue(const T& v) {
  if constexpr (std::is_same_v<T, float>) {
    return glm::vec4(v, 0.0f, 0.0f, 0.0f);
  } else if constexpr (std::is_same_v<T, glm::vec2>) {
    return glm::vec4(v, 0.0f, 0.0f);
  } else if constexpr (std::is_same_v<T, glm::vec3>) {
    return glm::vec4(v, 0.0f);
  } else {
    return v;
  }
}

template <class T>
void Begin(Slot& s, Accessor<T>& acc) {
  // With no getter the start given to Tweens::Value stays in from.
  if (acc.get) s.from = FromValue<T>(acc.get());
  // A relative tween holds an offset in to until this point, and the real end afterwards.
  if (s.relative) s.to = s.from + s.to;
}

template <class T>
void Write(Slot& s, Accessor<T>& acc, float e) {
  if (acc.set) acc.set(As<T>(s.from * (1.0f - e) + s.to * e));
}

bool OwnerAlive(const Slot& s) { return s.owner == nullptr || s.ownerRef.Alive(); }

// Reads the start value and settles the end.
void Begin(Slot& s) {
  // Called once, when RenderAt first gets past the delay, so the start is what the target holds
  // then and not when the tween was made. A second call would add a relative offset twice.
  Transform* tr = s.transform;
  // A one-axis target sits in to.x whatever the axis. MoveY to 5 from (1, 2, 3) ends at (1, 5, 3),
  // or at (1, 7, 3) when relative.
  auto vectorEnd = [&s] {
    if (s.axis >= 0) {
      const float target = s.to.x;
      s.to = s.from;
      s.to[s.axis] = s.relative ? s.from[s.axis] + target : target;
    } else if (s.relative) {
      s.to = glm::vec4(glm::vec3(s.from) + glm::vec3(s.to), 0.0f);
    }
  };
  switch (s.kind) {
    case Kind::Position:
      s.from = glm::vec4(tr->position(), 0.0f);
      vectorEnd();
      break;
    case Kind::LocalPosition:
      s.from = glm::vec4(tr->localPosition, 0.0f);
      vectorEnd();
      break;
    case Kind::Scale:
      s.from = glm::vec4(tr->localScale, 0.0f);
      vectorEnd();
      break;
    case Kind::Euler:
    case Kind::LocalEuler: {
      const glm::vec3 start = s.kind == Kind::Euler ? tr->eulerAngles() : tr->localEulerAngles();
      const glm::vec3 target(s.to);
      s.from = glm::vec4(start, 0.0f);
      // An absolute turn takes the shorter way: from 350 to 10 the difference of -340 becomes +20
      // and the end is 370. A relative turn is used as given, so 720 goes round twice.
      s.to = glm::vec4(start + (s.relative ? target : ShortestTurn(target - start)), 0.0f);
      break;
    }
    case Kind::Rotation:
    case Kind::LocalRotation: {
      const glm::quat start = s.kind == Kind::Rotation ? tr->rotation() : tr->localRotation;
      s.from = V(start);
      // The offset is multiplied on the right, which applies it in the target's own rotated frame.
      if (s.relative) s.to = V(glm::normalize(start * Q(s.to)));
      break;
    }
    case Kind::LookAt: {
      const glm::quat start = tr->rotation();
      // If the target stands on the look-at point, LookRotation leaves this as it is and the tween
      // holds the current rotation.
      glm::quat end = start;
      LookRotation(glm::vec3(s.arg) - tr->position(), glm::vec3(s.arg2), end);
      s.from = V(start);
      s.to = V(end);
      break;
    }
    case Kind::PunchPosition:
    case Kind::ShakePosition:
      s.from = glm::vec4(tr->localPosition, 0.0f);
      break;
    case Kind::PunchScale:
      s.from = glm::vec4(tr->localScale, 0.0f);
      break;
    case Kind::PunchRotation:
    case Kind::ShakeRotation:
      s.from = V(tr->localRotation);
      break;
    case Kind::Path: {
      const glm::vec3 start = tr->position();
      s.from = glm::vec4(start, 0.0f);
      if (s.relative)
        for (glm::vec3& p : s.extra->waypoints) p += start;
      // Goes in after the relative shift above, which would otherwise add the start to itself.
      s.extra->waypoints.insert(s.extra->waypoints.begin(), start);  // room reserved when made
      s.extra->path.Build(s.extra->waypoints, static_cast<PathType>(static_cast<int>(s.arg.w)),
                          static_cast<int>(s.arg2.y));
      break;
    }
    case Kind::Float:
      Begin(s, *std::get_if<Accessor<float>>(&s.access));
      break;
    case Kind::Vec2:
      Begin(s, *std::get_if<Accessor<glm::vec2>>(&s.access));
      break;
    case Kind::Vec3:
      Begin(s, *std::get_if<Accessor<glm::vec3>>(&s.access));
      break;
    case Kind::Vec4:
      Begin(s, *std::get_if<Accessor<glm::vec4>>(&s.access));
      break;
    case Kind::Call:
    case Kind::Sequence:
      break;
  }
}

// current is taken by value because callers may pass the same vector as out. In the one-axis case
// the other components keep their present values, so separate X and Y tweens can run on one target
// together.
void WriteVector(Slot& s, float e, glm::vec3 current, glm::vec3& out) {
  if (s.axis >= 0) {
    current[s.axis] = Mix(s.from[s.axis], s.to[s.axis], e);
    out = current;
  } else {
    out = Mix3(s.from, s.to, e);
  }
}

// Writes the value at eased progress e.
void Write(Slot& s, float e) {
  Transform* tr = s.transform;
  switch (s.kind) {
    case Kind::Position: {
      glm::vec3 p;
      // The one-axis case needs the other components as they are now; the full case ignores this
      // argument, so the position is not read for it.
      WriteVector(s, e, s.axis >= 0 ? tr->position() : glm::vec3(0.0f), p);
      tr->SetPosition(p);
      break;
    }
    case Kind::LocalPosition:
      WriteVector(s, e, tr->localPosition, tr->localPosition);
      tr->NoteWritten();  // written through a reference
      tr->positionWritten = true;
      break;
    case Kind::Scale:
      WriteVector(s, e, tr->localScale, tr->localScale);
      tr->NoteWritten();
      break;
    case Kind::Euler:
      // Angles are mixed component by component, which keeps turns beyond 360 degrees and lets an
      // ease overshoot.
      tr->SetEulerAngles(Mix3(s.from, s.to, e));
      break;
    case Kind::LocalEuler:
      tr->SetLocalEulerAngles(Mix3(s.from, s.to, e));
      break;
    case Kind::Rotation:
    case Kind::LookAt:
      tr->SetRotation(Slerp(s.from, s.to, e));
      break;
    case Kind::LocalRotation:
      tr->localRotation = Slerp(s.from, s.to, e);
      break;
    case Kind::PunchPosition:
      // Added to the stored start each time and not to the current value, so the offsets do not
      // pile up. It also means that other writes to localPosition during the punch are
      // overwritten.
      tr->localPosition = glm::vec3(s.from) + PunchOffset(glm::vec3(s.arg), e, s.arg2.x, s.arg2.y);
      tr->positionWritten = true;
      break;
    case Kind::PunchScale:
      tr->localScale = glm::vec3(s.from) + PunchOffset(glm::vec3(s.arg), e, s.arg2.x, s.arg2.y);
      break;
    case Kind::PunchRotation: {
      const glm::vec3 offset = PunchOffset(glm::vec3(s.arg), e, s.arg2.x, s.arg2.y);
      // With no offset the start rotation is put back exactly, without the rounding of a product
      // and a normalize.
      tr->localRotation =
          offset == glm::vec3(0.0f) ? Q(s.from) : glm::normalize(Q(s.from) * Transform::FromEuler(offset));
      break;
    }
    case Kind::ShakePosition:
      tr->localPosition = glm::vec3(s.from) + ShakeOffset(s, e);
      tr->positionWritten = true;
      break;
    case Kind::ShakeRotation: {
      const glm::vec3 offset = ShakeOffset(s, e);
      tr->localRotation =
          offset == glm::vec3(0.0f) ? Q(s.from) : glm::normalize(Q(s.from) * Transform::FromEuler(offset));
      break;
    }
    case Kind::Path: {
      glm::vec3 direction;
      // Progress is a share of the path's length, held to its ends, so an overshooting ease waits
      // at the end of the path.
      const float d = std::clamp(e, 0.0f, 1.0f) * s.extra->path.Length();
      tr->SetPosition(s.extra->path.At(d, &direction));
      glm::quat facing;
      // Where the path gives no usable direction the rotation stays as it is.
      if (s.arg2.x != 0.0f && LookRotation(direction, glm::vec3(s.arg), facing)) tr->SetRotation(facing);
      break;
    }
    case Kind::Float:
      Write(s, *std::get_if<Accessor<float>>(&s.access), e);
      break;
    case Kind::Vec2:
      Write(s, *std::get_if<Accessor<glm::vec2>>(&s.access), e);
      break;
    case Kind::Vec3:
      Write(s, *std::get_if<Accessor<glm::vec3>>(&s.access), e);
      break;
    case Kind::Vec4:
      Write(s, *std::get_if<Accessor<glm::vec4>>(&s.access), e);
      break;
    case Kind::Call:
    case Kind::Sequence:
      break;
  }
}

// ---- ending -----------------------------------------------------------------------------------

// Calls a callback that fires at most once, moved out first so it may replace itself.
void FireOnce(std::function<void()>& fn) {
  if (!fn) return;
  std::function<void()> call = std::move(fn);
  // A moved-from function is left in an unspecified state, so it is emptied before the call;
  // otherwise a nested End might find something to call.
  fn = nullptr;
  call();
}

// Callbacks may call Tweens::Clear, which resets the slots and bumps the epoch. Code that still
// holds a slot compares epochs after a callback and stops if they differ.
bool SameEpoch(std::uint64_t epoch) { return P().epoch == epoch; }

// Ends a tween (and a sequence's tweens). Marked ended first, so its callbacks see it ended.
void End(Slot& s, bool completed, bool callbacks) {
  // Makes ending idempotent, so a callback that kills its own tween does not run the rest a second
  // time.
  if (s.dead) return;
  s.dead = true;
  P().compact = true;
  const bool sequence = s.kind == Kind::Sequence;
  // The quiet way out, used when the owner is gone: the child tweens are marked ended and no
  // callback of theirs or the sequence's runs.
  if (!callbacks) {
    if (sequence)
      for (const Entry& e : s.extra->entries)
        if (e.child != kNone) At(e.child).dead = true;
    return;
  }
  const std::uint64_t epoch = P().epoch;
  if (completed) {
    // The function of a DelayedCall is kept in access. It runs when the tween completes, before
    // onComplete, and is dropped when the tween is just killed.
    if (auto* call = std::get_if<std::function<void()>>(&s.access)) {
      FireOnce(*call);
      if (!SameEpoch(epoch)) return;
    }
    FireOnce(s.onComplete);
    if (!SameEpoch(epoch)) return;
  }
  // The child tweens still alive get onKill before the sequence does. They get no onComplete here,
  // since ChildComplete runs that when a tween reaches its end.
  for (std::size_t i = 0; sequence && i < s.extra->entries.size(); ++i) {
    if (s.extra->entries[i].child == kNone) continue;
    Slot& c = At(s.extra->entries[i].child);
    if (c.dead) continue;
    c.dead = true;
    FireOnce(c.onKill);
    if (!SameEpoch(epoch)) return;
  }
  FireOnce(s.onKill);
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
  // A child tween rewound to before its start comes through here with e still 0, so its start
  // value is written back.
  if (u < s.delayU) {
    if (!s.started) return true;
  } else {
    const std::int64_t local = std::min(u - s.delayU, Total(s));
    const std::int64_t pass = Pass(s, local);
    // A tween of no length counts as finished and lands on its end value.
    double t = 1.0;
    // With durU 1000 and local 1250 the pass is 1 and t is 0.25; a Yoyo tween turns that into 0.75
    // on the next line.
    if (s.durU > 0) t = static_cast<double>(local - pass * s.durU) / static_cast<double>(s.durU);
    if (Backwards(s, pass)) t = 1.0 - t;
    e = Evaluate(s.ease, static_cast<float>(t));
    if (!s.started) {
      Begin(s);
      s.started = true;
      if (callbacks) {
        FireOnce(s.onStart);
        // onStart may have killed the tween or cleared the pool. Both leave the slot dead, and
        // nothing may be written after that.
        if (s.dead) return false;
      }
    }
  }
  Write(s, e);
  if (callbacks && s.onUpdate) s.onUpdate();
  return !s.dead;
}

// A sequence's tween reaching its end going forwards: its completion, every pass.
void ChildComplete(Slot& c) {
  // Called in place and not through FireOnce, because a looping sequence reaches this end again in
  // each loop.
  if (auto* call = std::get_if<std::function<void()>>(&c.access))
    if (*call) (*call)();
  if (!c.dead && c.onComplete) c.onComplete();
}

// Writes a sequence's tweens at content position p, in placing order (reversed when going
// backwards, so the first tween on a property has the last word at the start). Each tween is
// written only when its own time changed.
bool RenderChildren(Slot& s, std::int64_t p, bool forwards, bool callbacks) {
  const std::size_t n = s.extra->entries.size();
  for (std::size_t j = 0; j < n; ++j) {
    Entry& e = s.extra->entries[forwards ? j : n - 1 - j];
    if (e.child == kNone) continue;
    Slot& c = At(e.child);
    if (c.dead) continue;
    // For an entry at 500 with span 300, p = 400 gives -1, 600 gives 100 and 1000 gives 300.
    const std::int64_t time = p < e.at ? -1 : std::min(p - e.at, e.span);
    // A finished tween is not written again, which leaves the property free for a later tween in
    // the sequence.
    if (time == e.last) continue;
    const std::int64_t before = e.last;
    e.last = time;
    // Not reached yet and never started, so there is no start value to put back.
    if (time < 0 && !c.started) continue;
    const bool alive = RenderAt(c, time, callbacks);
    if (s.dead) return false;
    // True on the step that arrives at the end from below. A tween of no length counts too, going
    // from -1 to 0.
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
  // Equal positions count as forwards, so a move of no length can still fire callbacks when
  // inclusive is set.
  const bool forwards = pb >= pa;
  if (callbacks) {
    const std::size_t n = s.extra->callbackOrder.size();
    for (std::size_t j = 0; j < n; ++j) {
      const std::uint32_t index = s.extra->callbackOrder[forwards ? j : n - 1 - j];
      const std::int64_t c = s.extra->entries[index].at;
      // Passes over callbacks behind the start. One exactly at pa was fired by the move that ended
      // there, unless inclusive says otherwise.
      if (forwards ? (c < pa || (c == pa && !inclusive)) : (c > pa || (c == pa && !inclusive))) continue;
      // callbackOrder is sorted by time, so the rest lie beyond pb as well.
      if (forwards ? c > pb : c < pb) break;
      // Brings the tweens to the callback's own time first, so the callback sees the values of
      // that moment and not those of the frame's end.
      if (!RenderChildren(s, c, forwards, true)) return false;
      s.extra->content = c;
      if (s.extra->entries[index].call) s.extra->entries[index].call();
      if (s.dead) return false;
    }
  }
  // The last stretch, from the last callback fired to pb.
  if (!RenderChildren(s, pb, forwards, callbacks)) return false;
  s.extra->content = pb;
  return true;
}

// Plays a sequence forwards to u clock units after its start (delay included), loop by loop.
bool AdvanceSequence(Slot& s, std::int64_t u, bool callbacks) {
  if (!OwnerAlive(s)) {
    End(s, false, false);
    return false;
  }
  if (u < s.delayU) return true;
  if (!s.started) {
    // Set before onStart runs, so FindSequence already refuses changes made from inside that
    // callback.
    s.started = true;
    s.extra->prevLocal = -1;
    s.extra->content = 0;
    if (callbacks) {
      FireOnce(s.onStart);
      if (s.dead) return false;
    }
  }
  const std::int64_t d = s.durU;
  const std::int64_t local1 = std::min(u - s.delayU, Total(s));
  const std::int64_t local0 = s.extra->prevLocal;
  // No forward movement since the last step, so nothing is written or fired.
  if (local0 >= 0 && local1 <= local0) return true;
  // All entries sit at position 0 here. Playing them once also avoids dividing by a zero length or
  // looping without end.
  if (d <= 0) {  // an instant: played once
    if (local0 >= 0) return true;
    s.extra->prevLocal = 0;
    return MoveContent(s, 0, 0, true, callbacks);
  }
  const std::int64_t k0 = local0 < 0 ? 0 : Pass(s, local0);
  const std::int64_t k1 = Pass(s, local1);
  // Loops crossed in one long frame are each played through, so their callbacks are not lost. With
  // d = 100 and Restart, going from 80 to 230 plays 80 to 100, then 0 to 100, then 0 to 30.
  for (std::int64_t k = k0; k <= k1; ++k) {
    const std::int64_t base = k * d;
    const std::int64_t a = k == k0 ? std::max<std::int64_t>(local0, 0) : base;
    const std::int64_t b = k == k1 ? local1 : base + d;
    const bool restart = s.loopType == LoopType::Restart;
    if (k > k0 && restart) {  // back to the start: rewind every tween
      // Rewinds in reverse placing order, so when several tweens share a property the earliest
      // one's start value is what remains.
      if (!RenderChildren(s, 0, false, callbacks)) return false;
      s.extra->content = 0;
    }
    // The very first step and each Restart loop include their starting point. A Yoyo turn does
    // not, as the callback there fired at the end of the loop before.
    const bool inclusive = k == k0 ? local0 < 0 : restart;
    const bool back = Backwards(s, k);
    // Mirrors positions on a backward loop: with d = 100, going from 100 to 130 in loop 1 runs the
    // content from 100 to 70.
    const std::int64_t pa = back ? d - (a - base) : a - base;
    const std::int64_t pb = back ? d - (b - base) : b - base;
    if (!MoveContent(s, pa, pb, inclusive, callbacks)) return false;
    s.extra->prevLocal = b;
  }
  // Fires once per step, however many loops were crossed.
  if (callbacks && s.onUpdate) s.onUpdate();
  return !s.dead;
}

// Puts a sequence at u without firing the callbacks in between.
void TeleportSequence(Slot& s, std::int64_t u) {
  // A jump into the delay changes nothing that is already written.
  if (u < s.delayU) return;
  if (!s.started) {
    s.started = true;
    s.extra->content = 0;
    FireOnce(s.onStart);
    if (s.dead) return;
  }
  const std::int64_t local = std::min(u - s.delayU, Total(s));
  std::int64_t p = 0;
  if (s.durU > 0) {
    const std::int64_t k = Pass(s, local);
    p = local - k * s.durU;
    if (Backwards(s, k)) p = s.durU - p;
  }
  // Callbacks placed in the sequence are passed over, but the tweens' own start, update and
  // completion callbacks still run.
  if (!RenderChildren(s, p, p >= s.extra->content, true)) return;
  s.extra->content = p;
  // The next AdvanceSequence goes on from here, so the callbacks that were passed over are not
  // caught up.
  s.extra->prevLocal = local;
  if (s.onUpdate) s.onUpdate();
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
  // With durU 100 and no delay, an elapsed time of 250 completes at 300, while exactly 200
  // completes at 200.
  if (s.loops < 0) {  // the end of the loop it is in
    const std::int64_t local = std::max<std::int64_t>(s.elapsed - s.delayU, 0);
    end = s.durU <= 0 ? s.delayU : Add(s.delayU, Mul(s.durU, Pass(s, local) + 1));
  }
  s.elapsed = std::max(s.elapsed, end);
  // The end value is written before the tween is marked ended, so onComplete sees the target in
  // place. A callback during Render may already have ended it.
  if (Render(s, end, callbacks) && !s.dead) End(s, true, callbacks);
}

// One frame of a top-level tween whose elapsed time has moved.
void Step(Slot& s) {
  if (s.elapsed < s.delayU) {
    // The owner is checked during the delay too, so a waiting tween does not outlive its object.
    if (!OwnerAlive(s)) End(s, false, false);
    return;
  }
  const bool done = s.loops > 0 && s.elapsed - s.delayU >= Total(s);
  // A late frame is cut back to the exact end, so the final write lands on the last value and not
  // beyond it.
  const std::int64_t u = done ? Add(s.delayU, Total(s)) : s.elapsed;
  if (Render(s, u, true) && !s.dead && done) End(s, true, true);
}

// ---- the pool ---------------------------------------------------------------------------------

void Free(std::uint32_t i) {
  // Goes down to the child tweens, which Compact leaves alone. One level is enough, as Place
  // refuses a sequence inside a sequence.
  Slot& s = At(i);
  if (s.kind == Kind::Sequence)
    for (const Entry& e : s.extra->entries)
      if (e.child != kNone) Free(e.child);
  // Sets the id back to 0, so no handle matches, and releases the callbacks with whatever they
  // captured.
  s = Slot{};
  P().free.push_back(i);
}

// Drops ended tweens from the start order, in place, and frees them.
void Compact() {
  // Runs after Update's walk over the order and not during it, because removing entries would
  // shift the indices being walked.
  Pool& p = P();
  if (!p.compact) return;
  p.compact = false;
  // Write position: kept tweens slide down over dropped ones, which preserves the start order.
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

// Takes a freed slot if there is one, otherwise the next unused one. Both are in the default
// state, so just the fields that differ are set here.
Slot& Create(Kind kind, const Object* owner, float duration, std::uint32_t& index) {
  Pool& p = P();
  if (!p.free.empty()) {
    index = p.free.back();
    p.free.pop_back();
  } else {
    // True at each multiple of 256, when the chunks so far are full.
    if ((p.size & (kChunkSize - 1)) == 0) {
      p.chunks.push_back(std::make_unique<Slot[]>(kChunkSize));
      p.free.reserve(p.chunks.size() * kChunkSize);  // so freeing never allocates
    }
    index = p.size++;
  }
  Slot& s = At(index);
  s.id = p.nextId++;
  s.seed = s.id - p.idBase;
  // Update passes over a tween in the frame that made it, so it begins to move in the next one.
  s.createdFrame = Time::frameCount();
  s.dead = false;
  s.kind = kind;
  s.owner = owner;
  s.ownerRef = owner ? owner->Ref() : ObjectRef{};
  s.duration = duration > 0.0f ? duration : 0.0f;  // NaN and negatives read as 0
  if (kind == Kind::Sequence || kind == Kind::Path) s.extra = std::make_unique<Extra>();
  Retime(s);
  p.order.push_back(index);
  return s;
}

TweenHandle HandleOf(std::uint32_t index) { return TweenAccess::Make<TweenHandle>(index, At(index).id); }

// The transform's game object becomes the owner, which ends the tween when that object is
// destroyed. An axis of -1 writes the whole vector.
TweenHandle MakeTransform(Kind kind, Transform& tr, const glm::vec4& to, float duration, int axis = -1) {
  std::uint32_t index = 0;
  Slot& s = Create(kind, &tr.gameObject(), duration, index);
  s.transform = &tr;
  s.to = to;
  s.axis = static_cast<std::int8_t>(axis);
  return HandleOf(index);
}

// Stores the punch in arg, and in arg2 the swings in x (at least 1) and the elasticity in y (held
// to 0 to 1), where Write looks for them.
TweenHandle MakePunch(Kind kind, Transform& tr, const glm::vec3& punch, float duration, int vibrato,
                      float elasticity) {
  TweenHandle h = MakeTransform(kind, tr, glm::vec4(0.0f), duration);
  Slot& s = At(IndexOf(h));
  s.arg = glm::vec4(punch, 0.0f);
  s.arg2 =
      glm::vec4(static_cast<float>(std::max(1, vibrato)), std::clamp(elasticity, 0.0f, 1.0f), 0.0f, 0.0f);
  return h;
}

// Stores the strength in arg, and in arg2 the number of shake points in x and the fade flag in y,
// as ShakeOffset reads them.
TweenHandle MakeShake(Kind kind, Transform& tr, float duration, const glm::vec3& strength, int vibrato,
                      bool fadeOut) {
  TweenHandle h = MakeTransform(kind, tr, glm::vec4(0.0f), duration);
  Slot& s = At(IndexOf(h));
  s.arg = glm::vec4(strength, 0.0f);
  s.arg2 = glm::vec4(static_cast<float>(std::max(1, vibrato)), fadeOut ? 1.0f : 0.0f, 0.0f, 0.0f);
  return h;
}

// Gives null without a word for an ended or foreign handle, and with a warning once the sequence
// has started. Playback holds references into the entries while callbacks run, so the list must
// not grow by then.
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
  // A refused tween is left as it was; if it is active outside a sequence it goes on playing by
  // itself.
  if (refusal) {
    log::Warning(std::string("A tween was not placed in a sequence: ") + refusal);
    return;
  }
  if (c->loops < 0) log::Warning("A tween with infinite loops plays them once inside a sequence");
  if (join) at = s->extra->lastAtSeconds;
  const std::uint32_t seqIndex = IndexOf(seq);
  // From here on the sequence drives the tween. Its old place in the start order goes at the next
  // Compact.
  c->parent = seqIndex;
  P().compact = true;
  at = std::max(0.0, at);
  Entry e;
  e.atSeconds = at;
  e.child = IndexOf(tween);
  s->extra->entries.push_back(std::move(e));
  s->extra->lastAtSeconds = at;
  // The delay counts once and the duration once per loop: with the entry at 1 s, delay 0.5,
  // duration 1 and 2 loops, the tail moves to 3.5 s.
  const double span =
      static_cast<double>(c->delay) + static_cast<double>(c->duration) * std::max(1, c->loops);
  // The larger of the two, so inserting a tween early does not pull the tail back.
  s->extra->tailSeconds = std::max(s->extra->tailSeconds, at + span);
  // Also puts the new child tween on the sequence's clock.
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
  // Entries are only ever appended, so an index stays right once stored.
  const auto index = static_cast<std::uint32_t>(s->extra->entries.size() - 1);
  // After every callback at the same time: those fire in placing order.
  auto pos = std::upper_bound(s->extra->callbackOrder.begin(), s->extra->callbackOrder.end(), at,
                              [s](double t, std::uint32_t i) { return t < s->extra->entries[i].atSeconds; });
  s->extra->callbackOrder.insert(pos, index);
  s->extra->tailSeconds = std::max(s->extra->tailSeconds, at);
  Retime(*s);
}

// For controls that would upset a sequence's timeline: a child tween gives a warning and null. Its
// span was fixed when it was placed, so its delay, loops and clock must not change afterwards.
Slot* FindFree(const detail::TweenRef& ref, const char* what) {
  Slot* s = Find(ref);
  if (s && s->parent != kNone) {
    log::Warning(std::string("A tween in a sequence is driven by its sequence (") + what + " ignored)");
    return nullptr;
  }
  return s;
}

}  // namespace

// ---- handles ----------------------------------------------------------------------------------

namespace detail {

bool TweenRef::IsActive() const {
  const Slot* s = Find(*this);
  return s && OwnerAlive(*s);
}

bool TweenRef::IsPlaying() const {
  const Slot* s = Find(*this);
  if (!s || !OwnerAlive(*s)) return false;
  // A child tween answers for its sequence, even when its own part has not begun or is already
  // over.
  if (s->parent != kNone) s = &At(s->parent);
  return !s->dead && !s->paused;
}

// The length of one loop without the delay; for a sequence, the length of its content. An ended
// tween gives 0.
float TweenRef::Duration() const {
  const Slot* s = Find(*this);
  return s ? static_cast<float>(ToSeconds(s->durU, s->realTime)) : 0.0f;
}

// A plain kill also works on a tween inside a sequence, which then plays on without it. With
// complete set it goes through Complete, which refuses such a tween.
void TweenRef::Kill(bool complete) const {
  if (complete) {
    Complete(true);
    return;
  }
  Slot* s = Find(*this);
  if (!s) return;
  // With the owner destroyed, onKill is left out as well.
  End(*s, false, OwnerAlive(*s));
}

void TweenRef::Complete(bool withCallbacks) const {
  if (Slot* s = FindFree(*this, "Complete")) CompleteSlot(*s, withCallbacks);
}

// The time does not include the delay, which is added below. Going to or past the end of a finite
// tween completes it, and so ends it.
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
    // 0 loops reads as 1, and each negative count becomes -1, for ever.
    s->loops = loops < 0 ? -1 : std::max(1, loops);
    s->loopType = type;
    SetTotal(*s);
  }
}

// Converts the elapsed time with the clock: 1000000 game units become 60000 real ones, and 60000 /
// 3 * 50 leads back to 1000000. Dividing first on the way back avoids an overflow near the cap.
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

// Read in Begin, so it has no effect on a tween that has already started.
void TweenRef::DoSetRelative(bool relative) const {
  if (Slot* s = Find(*this)) s->relative = relative;
}

// Each event holds one function, so setting it again replaces the earlier one.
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

// ---- sequences --------------------------------------------------------------------------------

TweenSequence TweenSequence::Append(const TweenHandle& tween) const {
  // An ended handle gives 0 here, and Place then finds no sequence and does nothing.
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
    // Lengthens the sequence even when nothing follows, because Retime starts its length from the
    // tail.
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
  return TweenAccess::Make<TweenHandle>(TweenAccess::SlotOf(*this), TweenAccess::IdOf(*this));
}

// ---- factories --------------------------------------------------------------------------------

TweenHandle Tweens::Move(Transform& tr, const glm::vec3& to, float duration) {
  return MakeTransform(Kind::Position, tr, glm::vec4(to, 0.0f), duration);
}
TweenHandle Tweens::MoveX(Transform& tr, float to, float duration) {
  // The target fills all four components, but Begin reads x and applies it to the axis given last.
  return MakeTransform(Kind::Position, tr, glm::vec4(to), duration, 0);
}
TweenHandle Tweens::MoveY(Transform& tr, float to, float duration) {
  return MakeTransform(Kind::Position, tr, glm::vec4(to), duration, 1);
}
TweenHandle Tweens::MoveZ(Transform& tr, float to, float duration) {
  return MakeTransform(Kind::Position, tr, glm::vec4(to), duration, 2);
}
TweenHandle Tweens::LocalMove(Transform& tr, const glm::vec3& to, float duration) {
  return MakeTransform(Kind::LocalPosition, tr, glm::vec4(to, 0.0f), duration);
}
TweenHandle Tweens::LocalMoveX(Transform& tr, float to, float duration) {
  return MakeTransform(Kind::LocalPosition, tr, glm::vec4(to), duration, 0);
}
TweenHandle Tweens::LocalMoveY(Transform& tr, float to, float duration) {
  return MakeTransform(Kind::LocalPosition, tr, glm::vec4(to), duration, 1);
}
TweenHandle Tweens::LocalMoveZ(Transform& tr, float to, float duration) {
  return MakeTransform(Kind::LocalPosition, tr, glm::vec4(to), duration, 2);
}

TweenHandle Tweens::Rotate(Transform& tr, const glm::vec3& eulerDegrees, float duration) {
  return MakeTransform(Kind::Euler, tr, glm::vec4(eulerDegrees, 0.0f), duration);
}
TweenHandle Tweens::LocalRotate(Transform& tr, const glm::vec3& eulerDegrees, float duration) {
  return MakeTransform(Kind::LocalEuler, tr, glm::vec4(eulerDegrees, 0.0f), duration);
}
TweenHandle Tweens::RotateQuaternion(Transform& tr, const glm::quat& to, float duration) {
  // Normalized here because Slerp hands the end back as stored.
  return MakeTransform(Kind::Rotation, tr, V(glm::normalize(to)), duration);
}
TweenHandle Tweens::LocalRotateQuaternion(Transform& tr, const glm::quat& to, float duration) {
  return MakeTransform(Kind::LocalRotation, tr, V(glm::normalize(to)), duration);
}
TweenHandle Tweens::LookAt(Transform& tr, const glm::vec3& worldPoint, float duration,
                           const glm::vec3& worldUp) {
  // The turn is worked out once, when the tween starts, from where the transform stands then; it
  // does not follow a transform that moves on meanwhile.
  TweenHandle h = MakeTransform(Kind::LookAt, tr, glm::vec4(0.0f), duration);
  Slot& s = At(IndexOf(h));
  s.arg = glm::vec4(worldPoint, 0.0f);
  s.arg2 = glm::vec4(worldUp, 0.0f);
  return h;
}

TweenHandle Tweens::Scale(Transform& tr, const glm::vec3& to, float duration) {
  return MakeTransform(Kind::Scale, tr, glm::vec4(to, 0.0f), duration);
}
TweenHandle Tweens::Scale(Transform& tr, float uniform, float duration) {
  return MakeTransform(Kind::Scale, tr, glm::vec4(glm::vec3(uniform), 0.0f), duration);
}
TweenHandle Tweens::ScaleX(Transform& tr, float to, float duration) {
  return MakeTransform(Kind::Scale, tr, glm::vec4(to), duration, 0);
}
TweenHandle Tweens::ScaleY(Transform& tr, float to, float duration) {
  return MakeTransform(Kind::Scale, tr, glm::vec4(to), duration, 1);
}
TweenHandle Tweens::ScaleZ(Transform& tr, float to, float duration) {
  return MakeTransform(Kind::Scale, tr, glm::vec4(to), duration, 2);
}

TweenHandle Tweens::PunchPosition(Transform& tr, const glm::vec3& punch, float duration, int vibrato,
                                  float elasticity) {
  return MakePunch(Kind::PunchPosition, tr, punch, duration, vibrato, elasticity);
}
TweenHandle Tweens::PunchScale(Transform& tr, const glm::vec3& punch, float duration, int vibrato,
                               float elasticity) {
  return MakePunch(Kind::PunchScale, tr, punch, duration, vibrato, elasticity);
}
TweenHandle Tweens::PunchRotation(Transform& tr, const glm::vec3& punchDegrees, float duration, int vibrato,
                                  float elasticity) {
  return MakePunch(Kind::PunchRotation, tr, punchDegrees, duration, vibrato, elasticity);
}

TweenHandle Tweens::ShakePosition(Transform& tr, float duration, const glm::vec3& strength, int vibrato,
                                  bool fadeOut) {
  return MakeShake(Kind::ShakePosition, tr, duration, strength, vibrato, fadeOut);
}
TweenHandle Tweens::ShakePosition(Transform& tr, float duration, float strength, int vibrato, bool fadeOut) {
  return MakeShake(Kind::ShakePosition, tr, duration, glm::vec3(strength), vibrato, fadeOut);
}
TweenHandle Tweens::ShakeRotation(Transform& tr, float duration, const glm::vec3& strengthDegrees,
                                  int vibrato, bool fadeOut) {
  return MakeShake(Kind::ShakeRotation, tr, duration, strengthDegrees, vibrato, fadeOut);
}
TweenHandle Tweens::ShakeRotation(Transform& tr, float duration, float strengthDegrees, int vibrato,
                                  bool fadeOut) {
  return MakeShake(Kind::ShakeRotation, tr, duration, glm::vec3(strengthDegrees), vibrato, fadeOut);
}

TweenHandle Tweens::Path(Transform& tr, std::span<const glm::vec3> points, float duration,
                         const PathOptions& options) {
  TweenHandle h = MakeTransform(Kind::Path, tr, glm::vec4(0.0f), duration);
  Slot& s = At(IndexOf(h));
  // Room for the start point too, and for every sample, so starting allocates nothing more.
  s.extra->waypoints.reserve(points.size() + 1);
  s.extra->waypoints.assign(points.begin(), points.end());
  // One more than the points given, for the start that Begin puts in front.
  const std::size_t samples = PathSamples::SampleCount(points.size() + 1, options.type, options.resolution);
  s.extra->path.points.reserve(samples);
  s.extra->path.lengths.reserve(samples);
  // The path type travels as a float in w, and Begin casts it back.
  s.arg = glm::vec4(options.up, static_cast<float>(static_cast<int>(options.type)));
  s.arg2 = glm::vec4(options.orientToPath ? 1.0f : 0.0f, static_cast<float>(std::max(1, options.resolution)),
                     0.0f, 0.0f);
  return h;
}

template <TweenValue T>
TweenHandle Tweens::To(const Object* owner, std::type_identity_t<std::function<T()>> get,
                       std::type_identity_t<std::function<void(T)>> set, T end, float duration) {
  // The kind must match the accessor type stored below, because Begin and Write fetch the accessor
  // by kind without checking that it is there.
  constexpr Kind kind = std::is_same_v<T, float>       ? Kind::Float
                        : std::is_same_v<T, glm::vec2> ? Kind::Vec2
                        : std::is_same_v<T, glm::vec3> ? Kind::Vec3
                                                       : Kind::Vec4;
  std::uint32_t index = 0;
  Slot& s = Create(kind, owner, duration, index);
  s.to = FromValue<T>(end);
  s.access = Accessor<T>{std::move(get), std::move(set)};
  return HandleOf(index);
}

// The template's body is in this file, so these four instantiations are the ones other files can
// link against.
template TweenHandle Tweens::To<float>(const Object*, std::function<float()>, std::function<void(float)>,
                                       float, float);
template TweenHandle Tweens::To<glm::vec2>(const Object*, std::function<glm::vec2()>,
                                           std::function<void(glm::vec2)>, glm::vec2, float);
template TweenHandle Tweens::To<glm::vec3>(const Object*, std::function<glm::vec3()>,
                                           std::function<void(glm::vec3)>, glm::vec3, float);
template TweenHandle Tweens::To<glm::vec4>(const Object*, std::function<glm::vec4()>,
                                           std::function<void(glm::vec4)>, glm::vec4, float);

// The function is stored as the setter, which leaves the handle's own update callback free. There
// is no owner, so KillOf does not reach this tween.
TweenHandle Tweens::Value(float from, float to, float duration, std::function<void(float)> onUpdate) {
  std::uint32_t index = 0;
  Slot& s = Create(Kind::Float, nullptr, duration, index);
  s.from = glm::vec4(from, 0.0f, 0.0f, 0.0f);
  s.to = glm::vec4(to, 0.0f, 0.0f, 0.0f);
  s.access = Accessor<float>{nullptr, std::move(onUpdate)};
  return HandleOf(index);
}

// The wait is the tween's duration, and End calls the function on completion.
TweenHandle Tweens::DelayedCall(float seconds, std::function<void()> fn, bool realTime) {
  std::uint32_t index = 0;
  Slot& s = Create(Kind::Call, nullptr, seconds, index);
  s.access = std::move(fn);
  s.ease = Ease::Linear;
  if (realTime) {
    s.realTime = true;
    // Create worked out the units on the game clock, so they are redone for the real one.
    Retime(s);
  }
  return HandleOf(index);
}

// Starts with no length and grows as tweens, callbacks and intervals are placed.
TweenSequence Tweens::Sequence(const Object* owner) {
  std::uint32_t index = 0;
  Slot& s = Create(Kind::Sequence, owner, 0.0f, index);
  s.ease = Ease::Linear;
  return TweenAccess::Make<TweenSequence>(index, s.id);
}

// ---- the service ------------------------------------------------------------------------------

int Tweens::KillOf(const Object* owner, bool complete) {
  if (!owner) return 0;
  int count = 0;
  const std::uint32_t size = P().size;  // not the tweens their callbacks make
  // Walks the slots and not the start order, so tweens inside sequences are found too.
  for (std::uint32_t i = 0; i < size; ++i) {
    Slot& s = At(i);
    if (s.id == 0 || s.dead || s.owner != owner) continue;
    ++count;
    // A tween inside a sequence is killed without completing even when complete is set.
    if (complete && s.parent == kNone) {
      CompleteSlot(s, true);
    } else {
      End(s, false, OwnerAlive(s));
    }
  }
  return count;
}

// A sequence counts as one, whatever it holds.
int Tweens::ActiveCount() {
  int count = 0;
  for (std::uint32_t i : P().order) {
    const Slot& s = At(i);
    if (s.id != 0 && !s.dead && s.parent == kNone) ++count;
  }
  return count;
}

void Tweens::Update() {
  Pool& p = P();
  const std::int64_t frame = Time::frameCount();
  // Never negative, so a clock that was set back stops tweens for a frame and does not rewind
  // them.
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
      // A paused tween still ends when its owner is destroyed.
      if (!OwnerAlive(s)) End(s, false, false);
      continue;
    }
    s.elapsed = Add(s.elapsed, s.realTime ? real : game);
    Step(s);
    // A callback cleared the pool, so the order is empty and the clock readings have been reset;
    // the rest of the frame is dropped.
    if (!SameEpoch(epoch)) return;
  }
  Compact();
}

// Drops all tweens without calling their callbacks. The chunks are kept for reuse, and each slot
// goes back on the free list.
void Tweens::Clear() {
  Pool& p = P();
  for (std::uint32_t i = 0; i < p.size; ++i) At(i) = Slot{};
  p.free.clear();
  for (std::uint32_t i = p.size; i-- > 0;) p.free.push_back(i);  // the lowest slot first
  p.order.clear();
  // Makes seeds count from 1 again while the ids themselves carry on.
  p.idBase = p.nextId - 1;
  p.lastGame = 0;
  p.lastReal = 0;
  p.compact = false;
  ++p.epoch;
}

}  // namespace eng
