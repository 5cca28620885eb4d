#pragma once
// The inside of the tween service, shared by its files: the slot pool, the clock units, and the
// steps each file provides (values, sequences, playing). Not for the game: include Tween.h.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/Contain.h"
#include "platform/base/Time.h"
#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"

namespace eng {

namespace detail {
struct TweenAccess {
  template <class H>
  static H Make(std::uint32_t slot, std::uint64_t id) {
    return H(slot, id);
  }
  static std::uint32_t SlotOf(const TweenRef& r) { return r.slot_; }
  static std::uint64_t IdOf(const TweenRef& r) { return r.id_; }
};
}  // namespace detail

namespace tween_internal {

using detail::TweenAccess;

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
// Clock units are capped here so sums of spans never overflow; "for ever" is the cap.
constexpr std::int64_t kForever = std::int64_t{1} << 60;
constexpr std::uint32_t kChunkBits = 8;  // slots live in chunks of 256 that never move
constexpr std::uint32_t kChunkSize = 1u << kChunkBits;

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
  std::function<void(T)> set;
};
using Access = std::variant<std::monostate, Accessor<float>, Accessor<glm::vec2>, Accessor<glm::vec3>,
                            Accessor<glm::vec4>, std::function<void()>>;

// A tween or a callback placed in a sequence.
struct Entry {
  double atSeconds = 0.0;
  std::int64_t at = 0;     // in the sequence's clock units
  std::int64_t span = 0;   // the tween's delay and loops, same units
  std::int64_t last = -1;  // the tween's time written last; -1: before its start
  std::uint32_t child = kNone;
  std::function<void()> call;
};

// What only sequences and paths need, kept out of the slots every frame walks.
struct Extra {
  // Sequences.
  std::vector<Entry> entries;                // in placing order
  std::vector<std::uint32_t> callbackOrder;  // entries holding a call, by time
  double tailSeconds = 0.0;                  // where Append places
  double lastAtSeconds = 0.0;                // where Join places
  std::int64_t prevLocal = -1;               // timeline position played up to; -1 before the start
  std::int64_t content = 0;                  // content position written last
  // Paths.
  std::vector<glm::vec3> waypoints;
  PathSamples path;
};

struct Slot {
  // Read every frame.
  std::uint64_t id = 0;      // 0: free
  std::int64_t elapsed = 0;  // clock units since it started, delay included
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
  bool dead = true;
  bool paused = false;
  bool relative = false;
  std::uint32_t parent = kNone;  // the sequence driving it
  const Object* owner = nullptr;
  ObjectRef ownerRef;
  // The owner's other tweens, in the order they were made (see Pool::owners).
  std::uint32_t ownerPrev = kNone;
  std::uint32_t ownerNext = kNone;
  Transform* transform = nullptr;
  glm::vec4 from{0.0f};  // start value (a rotation as x, y, z, w)
  glm::vec4 to{0.0f};    // the end asked for; the end itself once started
  glm::vec4 arg{0.0f};   // look-at point, punch, shake strength, path up
  glm::vec4 arg2{0.0f};  // look-at up; vibrato, elasticity or fade; path orientation, resolution
  std::function<void()> onUpdate;
  Access access;
  float duration = 0.0f;
  float delay = 0.0f;
  std::uint64_t seed = 0;
  std::function<void()> onStart, onComplete, onKill;
  std::unique_ptr<Extra> extra;  // sequences and paths only
};

// The tweens of one owner, linked through their slots.
struct OwnerList {
  std::uint32_t head = kNone;
  std::uint32_t tail = kNone;
};

struct Pool {
  std::vector<std::unique_ptr<Slot[]>> chunks;
  std::uint32_t size = 0;
  std::vector<std::uint32_t> free;
  std::vector<std::uint32_t> order;  // top-level tweens in start order; ended ones until compacted
  std::uint64_t nextId = 1;
  std::uint64_t idBase = 0;  // the last id before the reset
  std::uint64_t epoch = 0;   // bumped by Clear
  std::int64_t lastGame = 0;
  std::int64_t lastReal = 0;
  // By the owner's liveness slot, so finding an object's tweens costs nothing per other tween. A
  // slot reused by a later object may still list the old owner's tweens until they are freed.
  std::vector<OwnerList> owners;
  int walking = 0;       // owner lists being walked: freeing waits
  bool compact = false;  // some tween in the order ended or joined a sequence
};

// The one pool of tweens, made on first use.
inline Pool& P() {
  static Pool p;
  return p;
}

// Slot i (below P().size); chunks never move, so the reference lasts until a reset.
inline Slot& At(std::uint32_t i) { return P().chunks[i >> kChunkBits][i & (kChunkSize - 1)]; }

// The slot a handle names, or nullptr once that tween has ended.
inline Slot* Find(const detail::TweenRef& ref) {
  const std::uint32_t i = TweenAccess::SlotOf(ref);
  const std::uint64_t id = TweenAccess::IdOf(ref);
  if (id == 0 || i >= P().size) return nullptr;
  Slot& s = At(i);
  return s.id == id && !s.dead ? &s : nullptr;
}

// The slot index a handle names, whether or not that tween has ended.
inline std::uint32_t IndexOf(const detail::TweenRef& ref) { return TweenAccess::SlotOf(ref); }

// ---- time (clock units: µs of game time, or 1/60,000 s of real time) ---------------------------

// Clamped to [0, kForever].
inline std::int64_t Cap(std::int64_t u) { return std::clamp<std::int64_t>(u, 0, kForever); }
inline std::int64_t Add(std::int64_t a, std::int64_t b) { return Cap(a + b); }  // both within the cap
// a * n, capped at kForever.
inline std::int64_t Mul(std::int64_t a, std::int64_t n) {
  if (a == 0 || n == 0) return 0;
  return a > kForever / n ? kForever : a * n;
}

// Seconds to clock units, rounded; 0 for negative and NaN, capped at kForever.
inline std::int64_t ToUnits(double seconds, bool realTime) {
  if (!(seconds > 0.0)) return 0;
  const double u = std::round(seconds * (realTime ? static_cast<double>(Time::kRealUnitsPerSecond) : 1e6));
  return u >= static_cast<double>(kForever) ? kForever : static_cast<std::int64_t>(u);
}

// Clock units back to seconds.
inline double ToSeconds(std::int64_t units, bool realTime) {
  return static_cast<double>(units) / (realTime ? static_cast<double>(Time::kRealUnitsPerSecond) : 1e6);
}

inline std::int64_t Total(const Slot& s) { return s.totalU; }  // every loop, delay excluded
// A tween's length inside a sequence, where infinite loops play once.
inline std::int64_t SpanInSequence(const Slot& c) { return Add(c.delayU, Mul(c.durU, std::max(1, c.loops))); }

// The loop holding a position: an exact loop boundary belongs to the loop it ends.
inline std::int64_t Pass(const Slot& s, std::int64_t local) {
  if (s.loops == 1) return 0;
  if (s.durU <= 0) return std::max(0, s.loops - 1);
  std::int64_t k = local <= 0 ? 0 : (local - 1) / s.durU;
  if (s.loops > 0) k = std::min<std::int64_t>(k, s.loops - 1);
  return k;
}

// A yoyo plays its odd loops backwards.
inline bool Backwards(const Slot& s, std::int64_t pass) {
  return s.loopType == LoopType::Yoyo && (pass & 1) != 0;
}

// Settles the length of every loop from one loop's and the loop count.
inline void SetTotal(Slot& s) { s.totalU = s.loops < 0 ? kForever : Mul(s.durU, s.loops); }

// Converts the seconds of a tween (a sequence: and of what it holds) to its clock's units.
void Retime(Slot& s);

// A rotation kept in a vec4 as x, y, z, w.
inline glm::quat Q(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
inline glm::vec4 V(const glm::quat& q) { return glm::vec4(q.x, q.y, q.z, q.w); }

// A property value kept in a vec4.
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

// A tween without an owner counts as owned by the living.
inline bool OwnerAlive(const Slot& s) { return s.owner == nullptr || s.ownerRef.Alive(); }

// ---- guarded calls (Tween.cpp) ----------------------------------------------------------------

// The game's code a tween calls. One that throws is logged and skipped; the tween goes on.
enum class Hook : std::uint8_t {
  OnStart,
  OnUpdate,
  OnComplete,
  OnKill,
  Call,
  SequenceCallback,
  Getter,
  Setter
};

// "OnComplete of a tween on \"Gate\"", "A callback of a sequence", ...: the owner is named while
// it lives.
std::string DescribeHook(Hook hook, Kind kind, const Object* owner, ObjectRef ownerRef);

// Runs call() for the tween; the text of the log line is made only if it throws.
template <class Call>
inline void Guard(const Slot& s, Hook hook, Call&& call) {
  Contain([hook, kind = s.kind, owner = s.owner,
           ref = s.ownerRef] { return DescribeHook(hook, kind, owner, ref); },
          std::forward<Call>(call));
}

// ---- values (TweenValues.cpp) ------------------------------------------------------------------

void Begin(Slot& s);           // reads the start value and settles the end
void Write(Slot& s, float e);  // writes the value at eased progress e

// ---- playing (Tween.cpp) -----------------------------------------------------------------------

bool SameEpoch(std::uint64_t epoch);  // no reset since epoch was read
// Calls a callback that fires at most once, moved out first so it may replace itself.
void FireOnce(const Slot& s, Hook hook, std::function<void()>& fn);
// Ends a tween and a sequence's tweens, marked ended before any callback; callbacks: the
// delayed call, OnComplete (when completed) and OnKill.
void End(Slot& s, bool completed, bool callbacks);
// Writes a tween at u clock units after its start, delay included; false once it has ended.
bool RenderAt(Slot& s, std::int64_t u, bool callbacks);
bool Render(Slot& s, std::int64_t u, bool callbacks);  // RenderAt, or a sequence's advance
// Jumps to the end (an infinite loop: of the loop it is in), writes it and ends the tween.
void CompleteSlot(Slot& s, bool callbacks);
void Step(Slot& s);  // one frame of a top-level tween whose elapsed time has moved
// The slot of a handle that is not driven by a sequence; warns (naming the call) when it is.
Slot* FindFree(const detail::TweenRef& ref, const char* what);

// ---- sequences (TweenSequence.cpp) -------------------------------------------------------------

// Plays a sequence forwards to u clock units after its start, firing what it passes; false once
// it has ended.
bool AdvanceSequence(Slot& s, std::int64_t u, bool callbacks);
void TeleportSequence(Slot& s, std::int64_t u);  // puts it at u, skipping the callbacks between

// ---- the pool (TweenPool.cpp) ------------------------------------------------------------------

void Compact();  // frees the ended tweens and drops them from the start order
// A new tween in a free slot (index set to it), at the end of the start order and of its
// owner's list; allocates only when the pool or its lists grow, and for a sequence or a path.
Slot& Create(Kind kind, const Object* owner, float duration, std::uint32_t& index);
TweenHandle HandleOf(std::uint32_t index);  // the handle of the tween in that slot now

}  // namespace tween_internal
}  // namespace eng
