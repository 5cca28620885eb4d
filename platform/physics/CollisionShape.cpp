/*
 * Tests world-space spheres, boxes and capsules against each other and against rays. Overlaps
 * orders the two shapes by kind and compares squared distances with squared radii, except for two
 * boxes, which go through separating axes. RayIntersect picks one ray routine by kind and applies
 * the distance limit afterwards. Both refuse empty shapes first, so the helpers can count on
 * finite, positive sizes. Ray directions must be unit length, and a ray that starts inside a shape
 * does not hit it.
 */
#include "platform/physics/CollisionShape.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {
namespace {

using Kind = CollisionShape::Kind;

// Added to the rotation terms of the box test so near-parallel edges do not give a false gap.
constexpr float kParallelSlack = 1e-6f;
// Golden-section steps for the segment-to-box distance: the bracket shrinks below float
// resolution of the segment's parameter well before this.
constexpr int kGoldenSteps = 48;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float Length2(const glm::vec3& v) { return glm::dot(v, v); }

glm::vec3 ClosestOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 ab = b - a;
  const float len2 = Length2(ab);
  // A zero-length segment takes t = 0 and yields a, which avoids dividing by zero; a capsule
  // shrunk to a sphere relies on this.
  const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return a + ab * t;
}

float PointSegmentDistance2(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
  return Length2(p - ClosestOnSegment(p, a, b));
}

// Closest points of two segments (Ericson, Real-Time Collision Detection, 5.1.9).
float SegmentSegmentDistance2(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                              const glm::vec3& q2) {
  const glm::vec3 d1 = q1 - p1;
  const glm::vec3 d2 = q2 - p2;
  const glm::vec3 r = p1 - p2;
  const float a = Length2(d1);
  const float e = Length2(d2);
  const float f = glm::dot(d2, r);
  float s = 0.0f;
  float t = 0.0f;
  if (a <= 0.0f && e <= 0.0f) return Length2(r);
  if (a <= 0.0f) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= 0.0f) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denom = a * e - b * b;
      // Parallel segments have no single closest pair, so s starts at 0 and the steps below settle
      // t and then s.
      s = denom > 0.0f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // Clamping t moves the point on the second segment, so s must be solved again for that end.
      // Example: (0,0) to (2,0) against (3,1) to (5,1) gives s = 0 and t = -1.5; t becomes 0, s
      // becomes 1, and the squared distance is 2.
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  return Length2((p1 + d1 * s) - (p2 + d2 * t));
}

glm::vec3 ToBoxSpace(const CollisionShape& box, const glm::vec3& p) {
  // The axes are orthonormal, so the transpose is the inverse rotation. The result is measured
  // along the box's own axes from its center.
  return glm::transpose(box.axes) * (p - box.center);
}

float PointBoxDistance2(const glm::vec3& local, const glm::vec3& half) {
  // Clamping gives the nearest point of the box, so a point inside has distance zero.
  return Length2(local - glm::clamp(local, -half, half));
}

// The squared distance from a segment to a box is convex along the segment, so a
// golden-section search finds its minimum.
float SegmentBoxDistance2(const CollisionShape& box, const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 la = ToBoxSpace(box, a);
  const glm::vec3 ab = ToBoxSpace(box, b) - la;
  auto at = [&](float t) { return PointBoxDistance2(la + ab * t, box.halfExtents); };
  constexpr float kInvPhi = 0.6180339887f;
  float lo = 0.0f;
  float hi = 1.0f;
  float x1 = hi - kInvPhi * (hi - lo);
  float x2 = lo + kInvPhi * (hi - lo);
  float f1 = at(x1);
  float f2 = at(x2);
  // A probe at zero already lies in the box and nothing can be nearer, so the search stops early.
  for (int i = 0; i < kGoldenSteps && f1 > 0.0f && f2 > 0.0f; ++i) {
    // The minimum lies on the side of the lower probe. The golden ratio puts the surviving probe
    // exactly where the narrower bracket needs one, so each pass evaluates only one new point.
    if (f1 <= f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - kInvPhi * (hi - lo);
      f1 = at(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + kInvPhi * (hi - lo);
      f2 = at(x2);
    }
  }
  // The probes start at about 0.38 and 0.62 and only approach the ends, so both ends are measured
  // directly.
  return std::min({f1, f2, at(0.0f), at(1.0f)});
}

// Separating-axis test of two oriented boxes (Ericson 4.4.1): 3 + 3 face axes, 9 edge axes.
bool BoxBox(const CollisionShape& a, const CollisionShape& b) {
  float r[3][3];
  float absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Row i, column j is the cosine between a's axis i and b's axis j, which lets the tests
      // below work in a's frame.
      r[i][j] = glm::dot(a.axes[i], b.axes[j]);
      absR[i][j] = std::fabs(r[i][j]) + kParallelSlack;
    }
  const glm::vec3 d = b.center - a.center;
  const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
  const glm::vec3& ea = a.halfExtents;
  const glm::vec3& eb = b.halfExtents;
  for (int i = 0; i < 3; ++i) {
    // This is how far b reaches along a's axis i. With half extents of 1 and b turned 45 degrees
    // about y, it is about 1.414 along x, so a gap there needs centers more than 2.414 apart.
    // Exact contact counts as overlap because the comparison is strict.
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::fabs(t[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + eb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3;
      const int j2 = (j + 2) % 3;
      // The axis is the cross product of a's axis i and b's axis j. It is perpendicular to both,
      // so each box contributes only its two other extents.
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

// Entry of a ray into a sphere from outside; false when it misses or starts inside.
bool RaySphere(const glm::vec3& c, float radius, const glm::vec3& o, const glm::vec3& d, float& t) {
  const glm::vec3 m = o - c;
  const float b = glm::dot(m, d);
  const float cc = Length2(m) - radius * radius;
  if (cc < 0.0f) return false;
  // From here the origin is on or outside the sphere, so a ray heading away from the center cannot
  // enter it.
  if (b > 0.0f) return false;
  const float disc = b * b - cc;
  if (disc < 0.0f) return false;
  // The smaller root is the entry. From 5 units away, aimed at the center of a unit sphere, b =
  // -5, cc = 24 and disc = 1, so t = 4. The clamp removes a tiny negative from rounding when the
  // ray starts on the surface.
  t = std::max(0.0f, -b - std::sqrt(disc));
  return true;
}

// Intersects the ray's intervals inside the three pairs of parallel faces: the latest entry is the
// hit, and it must not come after the earliest exit.
bool RayBox(const CollisionShape& box, const glm::vec3& o, const glm::vec3& d, float& t, glm::vec3& normal) {
  const glm::vec3 lo = ToBoxSpace(box, o);
  const glm::vec3 ld = glm::transpose(box.axes) * d;
  const glm::vec3& h = box.halfExtents;
  float tNear = -INFINITY;
  float tFar = INFINITY;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these faces never crosses them, so it either stays between them throughout
    // or misses; dividing here could give NaN.
    if (ld[i] == 0.0f) {
      if (lo[i] < -h[i] || lo[i] > h[i]) return false;
      continue;
    }
    float t1 = (-h[i] - lo[i]) / ld[i];
    float t2 = (h[i] - lo[i]) / ld[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tNear) {
      tNear = t1;
      // The axis entered last owns the face that was hit, and so decides the normal.
      axis = i;
    }
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return false;
  }
  // A negative entry also covers a box wholly behind the origin.
  if (axis < 0 || tNear < 0.0f) return false;  // starts inside
  t = tNear;
  glm::vec3 local(0.0f);
  // The normal points against the ray along the axis that was hit.
  local[axis] = ld[axis] > 0.0f ? -1.0f : 1.0f;
  normal = box.axes * local;
  return true;
}

bool RayCapsule(const CollisionShape& cap, const glm::vec3& o, const glm::vec3& d, float& t,
                glm::vec3& normal) {
  const glm::vec3& a = cap.segmentA;
  const glm::vec3& b = cap.segmentB;
  const float r = cap.radius;
  // This has to come before the sphere tests: a ray starting in the middle of the capsule is
  // outside both end spheres and would otherwise report entering one of them.
  if (PointSegmentDistance2(o, a, b) < r * r) return false;  // starts inside
  // The first entry into the union of the side and the two end spheres: the flat ends of the
  // side lie inside the spheres, so only the side's curved face needs testing.
  float best = INFINITY;
  float hit = 0.0f;
  if (RaySphere(a, r, o, d, hit)) best = hit;
  if (RaySphere(b, r, o, d, hit)) best = std::min(best, hit);
  const glm::vec3 ab = b - a;
  const float len = std::sqrt(Length2(ab));
  if (len > 0.0f) {
    const glm::vec3 u = ab / len;
    const glm::vec3 m = o - a;
    // Removing the part along the axis from both offset and direction reduces the side to a ray
    // against a circle of radius r.
    const glm::vec3 mp = m - u * glm::dot(m, u);
    const glm::vec3 dp = d - u * glm::dot(d, u);
    const float qa = Length2(dp);
    // A ray parallel to the axis cannot enter through the curved side, so the end spheres alone
    // decide.
    if (qa > 0.0f) {
      const float qb = glm::dot(mp, dp);
      const float qc = Length2(mp) - r * r;
      const float disc = qb * qb - qa * qc;
      if (disc >= 0.0f) {
        const float side = (-qb - std::sqrt(disc)) / qa;
        const float s = glm::dot(m + d * side, u);
        // The circle test treats the side as endless, so a hit counts only when it falls between
        // the two ends.
        if (side >= 0.0f && s >= 0.0f && s <= len) best = std::min(best, side);
      }
    }
  }
  if (!std::isfinite(best)) return false;
  t = best;
  const glm::vec3 p = o + d * t;
  const glm::vec3 n = p - ClosestOnSegment(p, a, b);
  const float n2 = Length2(n);
  // Dividing by a zero length would give NaN, so a hit point on the segment itself takes the
  // reversed ray direction.
  normal = n2 > 0.0f ? n / std::sqrt(n2) : -d;
  return true;
}

}  // namespace

CollisionShape CollisionShape::Sphere(const glm::vec3& c, float r) {
  CollisionShape s;
  s.kind = Kind::Sphere;
  s.center = c;
  s.radius = r;
  return s;
}

CollisionShape CollisionShape::Box(const glm::vec3& c, const glm::quat& rotation, const glm::vec3& half) {
  CollisionShape s;
  s.kind = Kind::Box;
  s.center = c;
  // Normalizing keeps the axes orthonormal, which ToBoxSpace and BoxBox depend on.
  s.axes = glm::mat3_cast(glm::normalize(rotation));
  s.halfExtents = half;
  return s;
}

CollisionShape CollisionShape::Capsule(const glm::vec3& a, const glm::vec3& b, float r) {
  CollisionShape s;
  s.kind = Kind::Capsule;
  s.center = (a + b) * 0.5f;
  s.segmentA = a;
  s.segmentB = b;
  s.radius = r;
  return s;
}

// The comparisons are negated so that a NaN size also counts as empty. A capsule whose two ends
// coincide is not empty: it still has the volume of a sphere.
bool CollisionShape::Empty() const {
  if (!Finite(center)) return true;
  switch (kind) {
    case Kind::Sphere:
      return !(radius > 0.0f) || !std::isfinite(radius);
    case Kind::Box:
      return !(halfExtents.x > 0.0f && halfExtents.y > 0.0f && halfExtents.z > 0.0f) ||
             !Finite(halfExtents) || !Finite(axes[0]) || !Finite(axes[1]) || !Finite(axes[2]);
    case Kind::Capsule:
      return !(radius > 0.0f) || !std::isfinite(radius) || !Finite(segmentA) || !Finite(segmentB);
  }
  return true;
}

Bounds CollisionShape::bounds() const {
  switch (kind) {
    case Kind::Sphere:
      return {center - glm::vec3(radius), center + glm::vec3(radius)};
    case Kind::Box: {
      glm::vec3 e(0.0f);
      // Each axis adds its absolute reach along x, y and z. A box with half extents of 1 turned 45
      // degrees about y reaches about 1.414 along x and z, and 1 along y.
      for (int j = 0; j < 3; ++j) e += glm::abs(axes[j]) * halfExtents[j];
      return {center - e, center + e};
    }
    case Kind::Capsule:
      return {glm::min(segmentA, segmentB) - glm::vec3(radius),
              glm::max(segmentA, segmentB) + glm::vec3(radius)};
  }
  return {center, center};
}

// Moves the center and both segment ends together, whatever the kind, so a capsule's center stays
// its midpoint. The axes and sizes do not depend on position.
void CollisionShape::Translate(const glm::vec3& delta) {
  center += delta;
  segmentA += delta;
  segmentB += delta;
}

bool Overlaps(const CollisionShape& a, const CollisionShape& b) {
  if (a.Empty() || b.Empty()) return false;
  // Overlap is symmetric, so swapping leaves the answer unchanged and halves the mixed cases. The
  // swapped call has its kinds in order and cannot swap again.
  if (a.kind > b.kind) return Overlaps(b, a);  // Sphere < Box < Capsule from here on
  switch (a.kind) {
    case Kind::Sphere: {
      switch (b.kind) {
        case Kind::Sphere: {
          const float r = a.radius + b.radius;
          // Touching counts: two spheres of radius 0.5 with centers 1 apart give 1 <= 1.
          return Length2(a.center - b.center) <= r * r;
        }
        case Kind::Box:
          return PointBoxDistance2(ToBoxSpace(b, a.center), b.halfExtents) <= a.radius * a.radius;
        case Kind::Capsule: {
          const float r = a.radius + b.radius;
          return PointSegmentDistance2(a.center, b.segmentA, b.segmentB) <= r * r;
        }
      }
      break;
    }
    case Kind::Box:
      if (b.kind == Kind::Box) return BoxBox(a, b);
      return SegmentBoxDistance2(a, b.segmentA, b.segmentB) <= b.radius * b.radius;
    case Kind::Capsule: {
      const float r = a.radius + b.radius;
      // Two capsules overlap when their inner segments come within the sum of the radii.
      return SegmentSegmentDistance2(a.segmentA, a.segmentB, b.segmentA, b.segmentB) <= r * r;
    }
  }
  return false;
}

bool RayIntersect(const CollisionShape& shape, const glm::vec3& origin, const glm::vec3& direction,
                  float maxDistance, float& distance, glm::vec3& normal) {
  if (shape.Empty()) return false;
  float t = 0.0f;
  glm::vec3 n(0.0f);
  bool hit = false;
  switch (shape.kind) {
    case Kind::Sphere:
      hit = RaySphere(shape.center, shape.radius, origin, direction, t);
      if (hit) n = glm::normalize(origin + direction * t - shape.center);
      break;
    case Kind::Box:
      hit = RayBox(shape, origin, direction, t, n);
      break;
    case Kind::Capsule:
      hit = RayCapsule(shape, origin, direction, t, n);
      break;
  }
  // The limit is inclusive. On a miss, distance and normal keep the caller's values, as both are
  // written only below.
  if (!hit || t > maxDistance) return false;
  distance = t;
  normal = n;
  return true;
}

}  // namespace eng
