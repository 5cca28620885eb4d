// The value writers: each kind's start value, and its value at an eased progress.
#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Transform.h"
#include "platform/tween/TweenSlot.h"

namespace eng::tween_internal {
namespace {

constexpr float kPi = 3.14159265358979f;

float Mix(float a, float b, float t) { return a * (1.0f - t) + b * t; }  // exact at both ends
glm::vec3 Mix3(const glm::vec4& a, const glm::vec4& b, float t) {
  return glm::vec3(a) * (1.0f - t) + glm::vec3(b) * t;
}

// The ends are returned as stored, free of rounding. An eased progress outside 0 to 1 is held at
// the nearer end, so rotations do not overshoot.
glm::quat Slerp(const glm::vec4& a, const glm::vec4& b, float t) {
  if (t <= 0.0f) return Q(a);
  if (t >= 1.0f) return Q(b);
  return glm::normalize(glm::slerp(Q(a), Q(b), t));
}

// Each angle's shorter way round, in [-180, 180).
glm::vec3 ShortestTurn(const glm::vec3& degrees) {
  glm::vec3 d;
  // 270 becomes -90, -190 becomes 170, and 180 becomes -180.
  for (int i = 0; i < 3; ++i) d[i] = degrees[i] - 360.0f * std::floor((degrees[i] + 180.0f) / 360.0f);
  return d;
}

// Returns false and leaves out untouched when dir is almost zero, so callers can keep a rotation
// they already have.
bool LookRotation(glm::vec3 dir, glm::vec3 up, glm::quat& out) {
  if (glm::dot(dir, dir) < 1e-12f) return false;
  dir = glm::normalize(dir);
  // The length is tested first, since normalising a zero up would give NaN. An up almost parallel
  // to dir fixes no roll, so z is used instead.
  if (glm::dot(up, up) < 1e-12f || std::fabs(glm::dot(dir, glm::normalize(up))) > 0.9999f)
    up = glm::vec3(0, 0, 1);
  out = glm::quatLookAtLH(dir, up);  // looks down +z, our forward
  return true;
}

// A swing that starts towards punch, decays linearly and is exactly zero at t = 1.
glm::vec3 PunchOffset(const glm::vec3& punch, float t, float swings, float elasticity) {
  if (t >= 1.0f || t <= 0.0f) return glm::vec3(0.0f);
  // Each unit of swings is half a wave. With swings = 4 and elasticity = 0.5, t = 0.125 gives
  // 0.875 of the punch and t = 0.375 gives -0.3125. Elasticity 0 keeps the swing on the punch's
  // side.
  float wave = std::sin(kPi * swings * t);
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

// Only the low 21 bits count: all clear gives -1 and all set gives 1.
float Unit(std::uint64_t bits) {  // 21 bits to [-1, 1]
  return static_cast<float>(bits & 0x1FFFFF) / static_cast<float>(0x1FFFFF) * 2.0f - 1.0f;
}

// Points 0 and count + 1 are the start; the points between are random offsets.
glm::vec3 ShakePoint(std::uint64_t seed, int point, int count, const glm::vec3& strength, bool fade) {
  if (point <= 0 || point > count) return glm::vec3(0.0f);
  // The offset depends only on seed and point, so nothing is stored, and playing backwards or
  // skipping frames meets the same points.
  const std::uint64_t r = Mix64(seed * 0x100000001B3ull + static_cast<std::uint64_t>(point));
  // Shifts of 0, 21 and 42 give each axis its own bits of the one 64-bit number.
  const glm::vec3 unit(Unit(r), Unit(r >> 21), Unit(r >> 42));
  // With three points the fading scales are 0.75, 0.5 and 0.25.
  const float scale = fade ? 1.0f - static_cast<float>(point) / static_cast<float>(count + 1) : 1.0f;
  return unit * strength * scale;
}

glm::vec3 ShakeOffset(const Slot& s, float t) {
  if (t >= 1.0f || t <= 0.0f) return glm::vec3(0.0f);
  const int count = std::max(1, static_cast<int>(s.arg2.x));
  // With count = 3, t = 0.375 gives x = 1.5, halfway between points 1 and 2.
  const float x = t * static_cast<float>(count + 1);
  // For t just under 1, x can round up to count + 1. Capping i then makes f = 1, which lands on
  // the zero end point.
  const int i = std::min(static_cast<int>(x), count);
  const float f = x - static_cast<float>(i);
  const glm::vec3 strength(s.arg);
  const bool fade = s.arg2.y != 0.0f;
  return ShakePoint(s.seed, i, count, strength, fade) * (1.0f - f) +
         ShakePoint(s.seed, i + 1, count, strength, fade) * f;
}

template <class T>
T As(const glm::vec4& v) {
  if constexpr (std::is_same_v<T, float>) {
    return v.x;
  } else {
    return T(v);
  }
}

template <class T>
void Begin(Slot& s, Accessor<T>& acc) {
  // Without a getter, from already holds the given start. If the getter throws, Guard logs it and
  // from keeps its earlier value.
  if (acc.get) Guard(s, Hook::Getter, [&s, &acc] { s.from = FromValue<T>(acc.get()); });
  // Has to follow the getter, as the end is measured from the start just read.
  if (s.relative) s.to = s.from + s.to;
}

template <class T>
void Write(Slot& s, Accessor<T>& acc, float e) {
  // The progress is not clamped, so an ease that overshoots carries the value past its end.
  if (acc.set) Guard(s, Hook::Setter, [&s, &acc, e] { acc.set(As<T>(s.from * (1.0f - e) + s.to * e)); });
}

}  // namespace

// Reads the start value and settles the end.
void Begin(Slot& s) {
  // Meant to run once per tween: relative ends are added to s.to in place and a path gains its
  // start point, so a second run would apply both again.
  Transform* tr = s.transform;
  // Call only after s.from is set. A one-axis target arrives in to.x whatever the axis: with axis
  // = 1, from (1, 2, 3) and to.x = 5, the end is (1, 5, 3), or (1, 7, 3) when relative.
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
      // An absolute target takes the short way: from 350 to 10 the end is stored as 370, a turn of
      // 20. A relative one keeps its full size, so 720 spins twice.
      s.to = glm::vec4(start + (s.relative ? target : ShortestTurn(target - start)), 0.0f);
      break;
    }
    case Kind::Rotation:
    case Kind::LocalRotation: {
      const glm::quat start = s.kind == Kind::Rotation ? tr->rotation() : tr->localRotation;
      s.from = V(start);
      // Multiplying on the right turns about the start rotation's own axes.
      if (s.relative) s.to = V(glm::normalize(start * Q(s.to)));
      break;
    }
    case Kind::LookAt: {
      const glm::quat start = tr->rotation();
      glm::quat end = start;
      // If the point is at the object's own position this fails and end stays equal to start, so
      // the tween holds still.
      LookRotation(glm::vec3(s.arg) - tr->position(), glm::vec3(s.arg2), end);
      s.from = V(start);
      s.to = V(end);
      break;
    }
    // Punches and shakes need no end, since Write adds an offset to the start that is zero at both
    // ends.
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
      // Relative waypoints are shifted before the start is inserted, or the start would be shifted
      // by itself.
      if (s.relative)
        for (glm::vec3& p : s.extra->waypoints) p += start;
      s.extra->waypoints.insert(s.extra->waypoints.begin(), start);  // room reserved when made
      s.extra->path.Build(s.extra->waypoints, static_cast<PathType>(static_cast<int>(s.arg.w)),
                          static_cast<int>(s.arg2.y));
      break;
    }
    case Kind::Float:
      // The kind must match the alternative held in access, because the pointer is dereferenced
      // without a test.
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

// current is a copy, so out may refer to the same field. With one axis set, the other two keep
// their present values, which lets separate tweens drive different axes of one vector.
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
      // Mixing angles instead of quaternions preserves turns of more than 180 degrees.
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
      tr->localPosition = glm::vec3(s.from) + PunchOffset(glm::vec3(s.arg), e, s.arg2.x, s.arg2.y);
      tr->positionWritten = true;
      break;
    case Kind::PunchScale:
      tr->localScale = glm::vec3(s.from) + PunchOffset(glm::vec3(s.arg), e, s.arg2.x, s.arg2.y);
      break;
    case Kind::PunchRotation: {
      const glm::vec3 offset = PunchOffset(glm::vec3(s.arg), e, s.arg2.x, s.arg2.y);
      // A zero offset restores the start rotation exactly, without the rounding of a product.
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
      // Unlike the vector kinds, a path is held to its ends when an ease overshoots.
      const float d = std::clamp(e, 0.0f, 1.0f) * s.extra->path.Length();
      tr->SetPosition(s.extra->path.At(d, &direction));
      glm::quat facing;
      // Where the path has no usable direction, the rotation is left as it was.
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
    // Neither kind has a value of its own to write.
    case Kind::Call:
    case Kind::Sequence:
      break;
  }
}

}  // namespace eng::tween_internal
