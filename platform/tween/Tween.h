#pragma once
// Tweens: a value driven from where it is to an end over a duration, shaped by an ease.
//
//   eng::Tweens::Move(tr, {0, 2, 0}, 0.5f).SetEase(eng::Ease::OutBack).OnComplete([] { ... });
//   eng::Tweens::To(image, [=] { return image->color; }, [=](glm::vec4 c) { image->color = c; },
//                   glm::vec4(1, 1, 1, 0), 0.3f);
//   eng::Tweens::Sequence().Append(a).AppendInterval(0.2f).AppendCallback(fn).Append(b);
//
// Timing. A tween started in frame f first advances in frame f + 1, in the frame's tween phase,
// by the time its clock moved since it started; it ends in the first frame where that time
// reaches its delay plus its duration times its loops, writing its exact end value. A tween of
// duration 0 ends in the next frame's tween phase. Each tween runs on game time (stopped by a
// time scale of 0) or, with SetUpdate(true), on real time. Delayed calls follow the same rule.
//
// The start value is read when the tween first plays (after its delay), not when it is made.
// Every tween has an owner: the object whose transform or property it writes (null for value
// tweens, delayed calls and free property tweens). Once the owner is destroyed, the tween ends
// at its next step without writing and without any callback.
//
// Two tweens on one property never stop each other: all run, in start order, so the newest
// writes last, and each completes on its own. A caller replacing a tween kills the old one.
//
// Callbacks: OnStart when it first plays; OnUpdate after each write; OnComplete when it reaches
// its end (never for infinite loops, unless completed by hand); OnKill whenever it stops, after
// OnComplete, except when it ends quietly (a destroyed owner, Complete(false), the world
// reset). A tween reads as no longer active inside its own OnComplete and OnKill.
// Tweens must not be reset (eng::Engine::Reset) from inside a tween's callback.
#include <concepts>
#include <cstdint>
#include <functional>
#include <span>
#include <type_traits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenPath.h"

namespace eng {

class Transform;
class TweenHandle;
class TweenSequence;

enum class LoopType : std::uint8_t {
  Restart,  // each loop starts again from the start value
  Yoyo,     // every other loop plays backwards, along the same eased curve
};

struct PathOptions {
  PathType type = PathType::CatmullRom;
  int resolution = 10;        // samples per segment of a Catmull-Rom path
  bool orientToPath = false;  // turn the forward axis along the segment being travelled
  glm::vec3 up{0.0f, 1.0f, 0.0f};
};

// The value types of property tweens.
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, glm::vec2> || std::same_as<T, glm::vec3> ||
    std::same_as<T, glm::vec4>;

namespace detail {

struct TweenAccess;

// What every tween handle can do. A handle names one tween by its id; once that tween has
// ended every call is ignored and the queries read false.
class TweenRef {
 public:
  TweenRef() = default;

  bool IsActive() const;   // made and not yet ended (its owner alive); false for a default handle
  bool IsPlaying() const;  // active and not paused (a sequence's tween: its sequence's)
  // The tween's number, unique since the program started; 0 for a default handle.
  std::uint64_t Id() const { return id_; }
  // Seconds of one loop (a sequence: of its content), delay excluded; 0 once ended.
  float Duration() const;

  // Stops where it is: OnKill, no OnComplete. Kill(true) is Complete().
  void Kill(bool complete = false) const;
  // Jumps to the end (the last loop's end; for infinite loops the current loop's end) and
  // writes the end value. With callbacks: OnUpdate, OnComplete, OnKill (and a sequence fires
  // the callbacks it passes); without: no callback at all.
  void Complete(bool withCallbacks = true) const;
  // Jumps to seconds after the start (delay excluded), loops included, and writes that value;
  // a sequence's callbacks in between are skipped. At or past the end it is Complete().
  void Goto(float seconds) const;
  void Pause() const;  // holds it where it is until Play; ignored for a sequence's tween
  void Play() const;   // resumes a paused tween; ignored for a sequence's tween

  bool operator==(const TweenRef&) const = default;

 protected:
  TweenRef(std::uint32_t slot, std::uint64_t id) : slot_(slot), id_(id) {}

  void DoSetEase(Ease ease) const;
  void DoSetDelay(float seconds) const;
  void DoSetLoops(int loops, LoopType type) const;
  void DoSetUpdate(bool realTime) const;
  void DoSetRelative(bool relative) const;
  void DoOnStart(std::function<void()> fn) const;
  void DoOnUpdate(std::function<void()> fn) const;
  void DoOnComplete(std::function<void()> fn) const;
  void DoOnKill(std::function<void()> fn) const;

 private:
  friend struct TweenAccess;
  std::uint32_t slot_ = 0;
  std::uint64_t id_ = 0;  // 0: no tween
};

// The settings, each returning the handle so calls chain.
template <class Self>
class TweenSettings : public TweenRef {
 public:
  // The shape of its progress (default kDefaultEase); no effect on a sequence itself.
  Self SetEase(Ease ease) const {
    DoSetEase(ease);
    return Me();
  }
  // Seconds on its clock before it first plays (negative and NaN read as 0); ignored for a
  // sequence's tween once placed.
  Self SetDelay(float seconds) const {
    DoSetDelay(seconds);
    return Me();
  }
  // loops: how many times it plays, -1 for ever (0 reads as 1).
  Self SetLoops(int loops, LoopType type = LoopType::Restart) const {
    DoSetLoops(loops, type);
    return Me();
  }
  // true: real time, running on while the time scale is 0.
  Self SetUpdate(bool realTime) const {
    DoSetUpdate(realTime);
    return Me();
  }
  // The end is an offset from the start value (a rotation: applied after the start rotation;
  // Euler offsets beyond 180 degrees turn that far). Read when the tween first plays.
  Self SetRelative(bool relative = true) const {
    DoSetRelative(relative);
    return Me();
  }
  // The callbacks (see the top of this file), each replacing the one set before; the tween owns
  // the callable. One that throws is logged ("OnComplete of a tween on \"Gate\" failed: ...") and
  // skipped; the tween goes on.
  Self OnStart(std::function<void()> fn) const {
    DoOnStart(std::move(fn));
    return Me();
  }
  Self OnUpdate(std::function<void()> fn) const {
    DoOnUpdate(std::move(fn));
    return Me();
  }
  Self OnComplete(std::function<void()> fn) const {
    DoOnComplete(std::move(fn));
    return Me();
  }
  Self OnKill(std::function<void()> fn) const {
    DoOnKill(std::move(fn));
    return Me();
  }

 protected:
  TweenSettings() = default;
  TweenSettings(std::uint32_t slot, std::uint64_t id) : TweenRef(slot, id) {}

 private:
  Self Me() const { return static_cast<const Self&>(*this); }
};

}  // namespace detail

class TweenHandle final : public detail::TweenSettings<TweenHandle> {
 public:
  TweenHandle() = default;

 private:
  friend struct detail::TweenAccess;
  TweenHandle(std::uint32_t slot, std::uint64_t id) : TweenSettings(slot, id) {}
};

// A timeline of tweens and callbacks, played as one tween. A tween placed in it is driven by the
// sequence alone: its own clock, pause and Goto no longer apply, and it ends with the sequence.
// Place tweens before the sequence first plays (and set their delay and loops before placing
// them); a sequence cannot hold another sequence. Its length is the latest end of what it holds.
// Callbacks at a time fire once each time the playhead passes that time (a yoyo's backward loop
// too), in time order and after the tweens up to that time are written, however long the frame.
// Eases do not apply to a sequence itself.
class TweenSequence final : public detail::TweenSettings<TweenSequence> {
 public:
  TweenSequence() = default;

  // Placing: each returns the sequence. A tween that is not active, already placed or started,
  // or a sequence, is refused with a warning and left as it was; so is anything placed once the
  // sequence has started.
  TweenSequence Append(const TweenHandle& tween) const;  // at the current end
  TweenSequence Join(const TweenHandle& tween) const;    // at the time of the last placed tween
  TweenSequence Insert(float atSeconds, const TweenHandle& tween) const;  // at seconds from its start
  TweenSequence AppendInterval(float seconds) const;  // moves the end on (negative reads as 0)
  // Callbacks at the current end, or at seconds from the start; the sequence owns them.
  TweenSequence AppendCallback(std::function<void()> fn) const;
  TweenSequence InsertCallback(float atSeconds, std::function<void()> fn) const;

  operator TweenHandle() const;  // NOLINT: a sequence is kept, killed and completed as a tween

 private:
  friend struct detail::TweenAccess;
  TweenSequence(std::uint32_t slot, std::uint64_t id) : TweenSettings(slot, id) {}
};

// Every factory returns the handle of a new tween, which the service owns and frees once it
// has ended (the handle only names it). Durations are seconds on the tween's clock; a negative
// or NaN duration reads as 0. No factory fails.
class Tweens {
 public:
  // ---- transforms (the owner is the transform's game object) ----------------------------
  static TweenHandle Move(Transform& tr, const glm::vec3& to, float duration);       // world position
  static TweenHandle MoveX(Transform& tr, float to, float duration);                 // world x only
  static TweenHandle MoveY(Transform& tr, float to, float duration);                 // world y only
  static TweenHandle MoveZ(Transform& tr, float to, float duration);                 // world z only
  static TweenHandle LocalMove(Transform& tr, const glm::vec3& to, float duration);  // local position
  static TweenHandle LocalMoveX(Transform& tr, float to, float duration);            // local x only
  static TweenHandle LocalMoveY(Transform& tr, float to, float duration);            // local y only
  static TweenHandle LocalMoveZ(Transform& tr, float to, float duration);            // local z only

  // To Euler angles (degrees), each angle along its shorter way round, interpolated angle by
  // angle (the fast way, not a slerp).
  static TweenHandle Rotate(Transform& tr, const glm::vec3& eulerDegrees, float duration);
  static TweenHandle LocalRotate(Transform& tr, const glm::vec3& eulerDegrees, float duration);
  // Along the shortest arc (a slerp of quaternions).
  static TweenHandle RotateQuaternion(Transform& tr, const glm::quat& to, float duration);
  static TweenHandle LocalRotateQuaternion(Transform& tr, const glm::quat& to, float duration);
  // Turns forward towards a world point (the rotation to face it is taken when it starts).
  static TweenHandle LookAt(Transform& tr, const glm::vec3& worldPoint, float duration,
                            const glm::vec3& worldUp = glm::vec3(0.0f, 1.0f, 0.0f));

  // Local scale: all three axes, the same on all three, or one axis.
  static TweenHandle Scale(Transform& tr, const glm::vec3& to, float duration);
  static TweenHandle Scale(Transform& tr, float uniform, float duration);
  static TweenHandle ScaleX(Transform& tr, float to, float duration);
  static TweenHandle ScaleY(Transform& tr, float to, float duration);
  static TweenHandle ScaleZ(Transform& tr, float to, float duration);

  // Punches: a damped swing around the start value that returns exactly to it. The first swing
  // reaches towards `punch`; vibrato is the number of swings (at least 1); elasticity (0 to 1) is
  // how far the swings go back past the start. Position and rotation (degrees) are local.
  static TweenHandle PunchPosition(Transform& tr, const glm::vec3& punch, float duration, int vibrato = 10,
                                   float elasticity = 1.0f);
  static TweenHandle PunchScale(Transform& tr, const glm::vec3& punch, float duration, int vibrato = 10,
                                float elasticity = 1.0f);
  static TweenHandle PunchRotation(Transform& tr, const glm::vec3& punchDegrees, float duration,
                                   int vibrato = 10, float elasticity = 1.0f);

  // Shakes: the local position (or rotation, degrees) jumps between `vibrato` random offsets
  // within +-strength on each axis, shrinking towards the end with fadeOut, and returns exactly
  // to the start. The offsets come from the tween's own generator, seeded with the tween's
  // number since the last reset, not from eng::SharedRandom: shaking draws none of the game's
  // random values, and a run replays the same shakes.
  static TweenHandle ShakePosition(Transform& tr, float duration, const glm::vec3& strength, int vibrato = 10,
                                   bool fadeOut = true);
  static TweenHandle ShakePosition(Transform& tr, float duration, float strength = 1.0f, int vibrato = 10,
                                   bool fadeOut = true);
  static TweenHandle ShakeRotation(Transform& tr, float duration, const glm::vec3& strengthDegrees,
                                   int vibrato = 10, bool fadeOut = true);
  static TweenHandle ShakeRotation(Transform& tr, float duration, float strengthDegrees = 90.0f,
                                   int vibrato = 10, bool fadeOut = true);

  // World position along a path from where it is through the points, at constant speed (the
  // ease shapes the distance travelled). Relative: the points are offsets from the start.
  static TweenHandle Path(Transform& tr, std::span<const glm::vec3> points, float duration,
                          const PathOptions& options = {});

  // ---- properties --------------------------------------------------------------------------
  // Any float or vector property of an object (vec4: an RGBA colour). get is read once, when
  // the tween first plays; set is called each frame. owner may be null for a free tween.
  template <TweenValue T>
  static TweenHandle To(const Object* owner, std::type_identity_t<std::function<T()>> get,
                        std::type_identity_t<std::function<void(T)>> set, T end, float duration);

  // A free value from `from` to `to`, handed to onUpdate each frame (the tween owns it).
  static TweenHandle Value(float from, float to, float duration, std::function<void(float)> onUpdate);

  // Calls fn after the seconds, on game time (or real time): a tween that only completes.
  static TweenHandle DelayedCall(float seconds, std::function<void()> fn, bool realTime = false);

  // An empty sequence; with an owner, it ends quietly once that object is destroyed.
  static TweenSequence Sequence(const Object* owner = nullptr);

  // ---- the service --------------------------------------------------------------------------
  // Kills (or completes) every tween whose owner is the object, a sequence's tweens included, in
  // the order they were made; returns how many (0 for null). The tweens their callbacks make
  // are left running. Costs only that object's tweens, however many others run.
  static int KillOf(const Object* owner, bool complete = false);
  static int ActiveCount();  // tweens and sequences not yet ended, sequences' tweens excluded
  static void Update();      // the frame's tween phase
  static void Clear();       // ends every tween at once, without callbacks (the world reset)
};

}  // namespace eng
