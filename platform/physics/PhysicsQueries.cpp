// Queries: sphere and box overlaps and ray casts, through the queries' grid.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsState.h"

namespace eng {

using namespace physics_detail;

namespace {

bool Queryable(const Collider* c, std::uint32_t layerMask, bool includeTriggers) {
  if (!c || !c->isActiveAndEnabled() || (c->isTrigger && !includeTriggers)) return false;
  const int layer = c->layer();
  return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u) != 0;
}

// Calls f for each queryable collider touching the shape, in creation order, until f says stop.
// The grid gives the candidates, with their shapes as they are now.
template <class F>
void ForEachOverlap(const CollisionShape& query, std::uint32_t layerMask, bool includeTriggers, F f) {
  if (query.Empty()) return;
  State& s = S();
  s.grid.Refresh();
  const Bounds box = query.bounds();
  auto hits = [&](Collider* c, const CollisionShape& shape, const Bounds& bounds) {
    return box.Intersects(bounds) && Overlaps(query, shape) && Queryable(c, layerMask, includeTriggers);
  };
  const bool sphere = query.kind == CollisionShape::Kind::Sphere;
  if (const std::vector<QueryGrid::Candidate>* candidates =
          s.grid.Gather(box, sphere ? &query.center : nullptr, query.radius)) {
    // The grid meets them in no order: the hits are put in creation order. The shapes are the
    // grid's own; the colliders and their objects are read only for the hits, in a pass of their
    // own so those reads overlap.
    s.hits.clear();
    for (const QueryGrid::Candidate& c : *candidates)
      if (Overlaps(query, *c.shape)) s.hits.emplace_back(c.serial, c.collider);
    std::erase_if(s.hits,
                  [&](const auto& hit) { return !Queryable(hit.second, layerMask, includeTriggers); });
    std::sort(s.hits.begin(), s.hits.end());
    for (const auto& hit : s.hits)
      if (!f(hit.second)) return;
  } else {
    for (Collider* c : s.colliders) {
      if (!c) continue;
      const CollisionShape shape = c->WorldShape();
      if (!shape.Empty() && hits(c, shape, shape.bounds()) && !f(c)) return;
    }
  }
}

std::vector<Collider*> Collect(const CollisionShape& query, std::uint32_t layerMask, bool includeTriggers) {
  std::vector<Collider*> out;
  ForEachOverlap(query, layerMask, includeTriggers, [&](Collider* c) {
    out.push_back(c);
    return true;
  });
  return out;
}

int CollectInto(const CollisionShape& query, Collider** out, int cap, std::uint32_t layerMask,
                bool includeTriggers) {
  if (!out || cap <= 0) return 0;
  int count = 0;
  ForEachOverlap(query, layerMask, includeTriggers, [&](Collider* c) {
    out[count++] = c;
    return count < cap;
  });
  return count;
}

// False only when the ray surely misses the bounds within maxDistance: a cheap test on the grid's
// own data before the exact one. The bounds are widened a hair so rounding never drops a hit.
bool MayHit(const Bounds& box, const glm::vec3& origin, const glm::vec3& dir, float maxDistance) {
  double enter = 0.0;
  double exit = static_cast<double>(maxDistance);
  for (int a = 0; a < 3; ++a) {
    const double slack =
        1e-5 * (std::fabs(static_cast<double>(box.min[a])) + std::fabs(static_cast<double>(box.max[a]))) +
        1e-6;
    const double lo = static_cast<double>(box.min[a]) - slack;
    const double hi = static_cast<double>(box.max[a]) + slack;
    const double o = origin[a];
    const double d = dir[a];
    if (d == 0.0) {
      if (o < lo || o > hi) return false;
      continue;
    }
    double t1 = (lo - o) / d;
    double t2 = (hi - o) / d;
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    exit = std::min(exit, t2);
    if (enter > exit) return false;
  }
  return true;
}

}  // namespace

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                              bool includeTriggers) {
  return Collect(CollisionShape::Sphere(center, radius), layerMask, includeTriggers);
}

int Physics::OverlapSphereNonAlloc(const glm::vec3& center, float radius, Collider** out, int cap,
                                   std::uint32_t layerMask, bool includeTriggers) {
  return CollectInto(CollisionShape::Sphere(center, radius), out, cap, layerMask, includeTriggers);
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& rotation, std::uint32_t layerMask,
                                           bool includeTriggers) {
  return Collect(CollisionShape::Box(center, rotation, halfExtents), layerMask, includeTriggers);
}

int Physics::OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents, Collider** out,
                                int cap, const glm::quat& rotation, std::uint32_t layerMask,
                                bool includeTriggers) {
  return CollectInto(CollisionShape::Box(center, rotation, halfExtents), out, cap, layerMask,
                     includeTriggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, bool includeTriggers) {
  const float len = glm::length(direction);
  if (!(len > 0.0f) || !std::isfinite(len) || !(maxDistance >= 0.0f)) return false;
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;
  const glm::vec3 dir = direction / len;
  State& s = S();
  s.grid.Refresh();
  float best = maxDistance;
  std::uint64_t bestSerial = 0;
  Collider* nearest = nullptr;
  glm::vec3 bestNormal(0.0f);
  // The nearest hit wins; equal distances go to the older collider, whatever the visiting order.
  auto visit = [&](const QueryGrid::Candidate& candidate) {
    Collider* c = candidate.collider;
    float distance = 0.0f;
    glm::vec3 normal(0.0f);
    if (!MayHit(*candidate.box, origin, dir, best) ||
        !RayIntersect(*candidate.shape, origin, dir, best, distance, normal))
      return best;
    const std::uint64_t serial = candidate.serial;
    if (nearest && (distance > best || (distance == best && serial > bestSerial))) return best;
    if (!Queryable(c, layerMask, includeTriggers)) return best;
    nearest = c;
    best = distance;
    bestSerial = serial;
    bestNormal = normal;
    return best;
  };
  if (!s.grid.WalkRay(origin, dir, maxDistance, visit)) {
    for (Collider* c : s.colliders) {
      if (!c) continue;
      const CollisionShape shape = c->WorldShape();
      const Bounds bounds = shape.Empty() ? Bounds{} : shape.bounds();
      visit(QueryGrid::Candidate{c->CreationSerial(), c, &shape, &bounds});
    }
  }
  if (!nearest) return false;
  hit.point = origin + dir * best;
  hit.normal = bestNormal;
  hit.distance = best;
  hit.collider = Handle<Collider>(nearest);
  return true;
}

}  // namespace eng
