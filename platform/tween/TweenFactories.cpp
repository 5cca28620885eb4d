// The factories: a tween of each kind, set up in a fresh slot.
#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenSlot.h"

namespace eng {

using namespace tween_internal;

namespace {

// Create takes the slot, files it under the transform's game object and writes the slot's number
// into index. Owning it that way is what lets KillOf on the object find the tween. The callers
// pass axis 0, 1 or 2 to aim at X, Y or Z alone, and leave it at -1 when the target covers the
// whole value.
TweenHandle MakeTransform(Kind kind, Transform& tr, const glm::vec4& to, float duration, int axis = -1) {
  std::uint32_t index = 0;
  Slot& s = Create(kind, &tr.gameObject(), duration, index);
  s.transform = &tr;
  s.to = to;
  s.axis = static_cast<std::int8_t>(axis);
  return HandleOf(index);
}

// A punch has no end value, so to stays zero and the punch vector travels in arg. In arg2, x is
// the vibrato, raised to at least 1, and y is the elasticity, held within 0 to 1: a vibrato of 0
// with an elasticity of 1.5 is stored as (1, 1, 0, 0).
TweenHandle MakePunch(Kind kind, Transform& tr, const glm::vec3& punch, float duration, int vibrato,
                      float elasticity) {
  TweenHandle h = MakeTransform(kind, tr, glm::vec4(0.0f), duration);
  // MakeTransform returns only a handle, so the slot is looked up again through its index to fill
  // in the remaining arguments.
  Slot& s = At(IndexOf(h));
  s.arg = glm::vec4(punch, 0.0f);
  s.arg2 =
      glm::vec4(static_cast<float>(std::max(1, vibrato)), std::clamp(elasticity, 0.0f, 1.0f), 0.0f, 0.0f);
  return h;
}

// Laid out like a punch, with the strength in arg and the vibrato in arg2.x, but arg2.y is an
// on/off flag here: 1 to fade out, 0 not to. Code reading arg2.y must therefore go by the slot's
// kind.
TweenHandle MakeShake(Kind kind, Transform& tr, float duration, const glm::vec3& strength, int vibrato,
                      bool fadeOut) {
  TweenHandle h = MakeTransform(kind, tr, glm::vec4(0.0f), duration);
  Slot& s = At(IndexOf(h));
  s.arg = glm::vec4(strength, 0.0f);
  s.arg2 = glm::vec4(static_cast<float>(std::max(1, vibrato)), fadeOut ? 1.0f : 0.0f, 0.0f, 0.0f);
  return h;
}

}  // namespace

// ---- factories --------------------------------------------------------------------------------

TweenHandle Tweens::Move(Transform& tr, const glm::vec3& to, float duration) {
  return MakeTransform(Kind::Position, tr, glm::vec4(to, 0.0f), duration);
}
TweenHandle Tweens::MoveX(Transform& tr, float to, float duration) {
  // The single target is copied into all four components, so it can be read at whichever component
  // the axis names. MoveY to 5 stores (5, 5, 5, 5) with axis 1. The other one-axis factories do
  // the same.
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
  // The angles are stored as given, in degrees and without wrapping, so a target of 720 stays 720
  // in the slot.
  return MakeTransform(Kind::Euler, tr, glm::vec4(eulerDegrees, 0.0f), duration);
}
TweenHandle Tweens::LocalRotate(Transform& tr, const glm::vec3& eulerDegrees, float duration) {
  return MakeTransform(Kind::LocalEuler, tr, glm::vec4(eulerDegrees, 0.0f), duration);
}
TweenHandle Tweens::RotateQuaternion(Transform& tr, const glm::quat& to, float duration) {
  // The target is brought to unit length first, since only a unit quaternion is a pure rotation;
  // callers may pass one that has drifted.
  return MakeTransform(Kind::Rotation, tr, V(glm::normalize(to)), duration);
}
TweenHandle Tweens::LocalRotateQuaternion(Transform& tr, const glm::quat& to, float duration) {
  return MakeTransform(Kind::LocalRotation, tr, V(glm::normalize(to)), duration);
}
TweenHandle Tweens::LookAt(Transform& tr, const glm::vec3& worldPoint, float duration,
                           const glm::vec3& worldUp) {
  // No target rotation is worked out here. The slot keeps the world point in arg and the up vector
  // in arg2, and to is left at zero.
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
  // Widened through vec3 so that w stays 0, the same layout as the vector overload. No axis is
  // passed, because all three components are targeted.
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
  // The three punches differ only in their kind; the argument layout and limits come from
  // MakePunch.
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
  // One strength is spread evenly over the axes: 2 becomes (2, 2, 2).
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

// The points are copied into the slot, so the caller's span need only live for this call. They
// don't include the start, which is why the sizes below count one more. The slot has its extra
// block because Create allocates one for the Path kind.
TweenHandle Tweens::Path(Transform& tr, std::span<const glm::vec3> points, float duration,
                         const PathOptions& options) {
  TweenHandle h = MakeTransform(Kind::Path, tr, glm::vec4(0.0f), duration);
  Slot& s = At(IndexOf(h));
  // Room for the start point too, and for every sample, so starting allocates nothing more.
  s.extra->waypoints.reserve(points.size() + 1);
  // Assigning fewer elements than were reserved keeps the capacity, so the spare place for the
  // start point survives.
  s.extra->waypoints.assign(points.begin(), points.end());
  // With 3 points, Catmull-Rom and a resolution of 10, the start makes it 4 points and 3 segments,
  // so 3 * 10 + 1 = 31 samples are reserved.
  const std::size_t samples = PathSamples::SampleCount(points.size() + 1, options.type, options.resolution);
  s.extra->path.points.reserve(samples);
  s.extra->path.lengths.reserve(samples);
  // The path type rides in w as a float; its values are small whole numbers, which a float holds
  // exactly.
  s.arg = glm::vec4(options.up, static_cast<float>(static_cast<int>(options.type)));
  s.arg2 = glm::vec4(options.orientToPath ? 1.0f : 0.0f, static_cast<float>(std::max(1, options.resolution)),
                     0.0f, 0.0f);
  return h;
}

// T is deduced from the end value alone: type_identity_t keeps get and set out of deduction, so
// lambdas can be passed and converted to std::function. The owner may be null; the tween then
// joins no owner's list.
template <TweenValue T>
TweenHandle Tweens::To(const Object* owner, std::type_identity_t<std::function<T()>> get,
                       std::type_identity_t<std::function<void(T)>> set, T end, float duration) {
  // The last branch takes whatever is not float, vec2 or vec3, so a new value type needs its own
  // branch here as well as an instantiation below.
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

// The template's body lives in this source file, so other files can link only against the types
// instantiated here.
template TweenHandle Tweens::To<float>(const Object*, std::function<float()>, std::function<void(float)>,
                                       float, float);
template TweenHandle Tweens::To<glm::vec2>(const Object*, std::function<glm::vec2()>,
                                           std::function<void(glm::vec2)>, glm::vec2, float);
template TweenHandle Tweens::To<glm::vec3>(const Object*, std::function<glm::vec3()>,
                                           std::function<void(glm::vec3)>, glm::vec3, float);
template TweenHandle Tweens::To<glm::vec4>(const Object*, std::function<glm::vec4()>,
                                           std::function<void(glm::vec4)>, glm::vec4, float);

// The start value is known up front, so it is written to from and the getter is left empty. With
// no owner, KillOf can't reach this tween; the returned handle is the caller's hold on it.
TweenHandle Tweens::Value(float from, float to, float duration, std::function<void(float)> onUpdate) {
  std::uint32_t index = 0;
  Slot& s = Create(Kind::Float, nullptr, duration, index);
  s.from = glm::vec4(from, 0.0f, 0.0f, 0.0f);
  s.to = glm::vec4(to, 0.0f, 0.0f, 0.0f);
  s.access = Accessor<float>{nullptr, std::move(onUpdate)};
  return HandleOf(index);
}

// The wait is stored as the slot's duration, not its delay, and the function itself takes the
// place of an accessor. Create turns a negative wait into 0.
TweenHandle Tweens::DelayedCall(float seconds, std::function<void()> fn, bool realTime) {
  std::uint32_t index = 0;
  Slot& s = Create(Kind::Call, nullptr, seconds, index);
  s.access = std::move(fn);
  s.ease = Ease::Linear;
  if (realTime) {
    s.realTime = true;
    // Create has already converted the times using the slot's earlier clock setting, so changing
    // realTime means converting them again.
    Retime(s);
  }
  return HandleOf(index);
}

// Starts with a duration of 0 because a sequence's length comes from its entries: Retime takes the
// latest end among them, or the tail if that is later. The handle is made directly, as HandleOf
// would give a plain TweenHandle.
TweenSequence Tweens::Sequence(const Object* owner) {
  std::uint32_t index = 0;
  Slot& s = Create(Kind::Sequence, owner, 0.0f, index);
  s.ease = Ease::Linear;
  return TweenAccess::Make<TweenSequence>(index, s.id);
}

}  // namespace eng
