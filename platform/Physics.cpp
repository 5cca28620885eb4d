/*
 * Steps rigid bodies against a flat ground plane, reports trigger contacts and landings to
 * listeners, and answers overlap and ray queries. Colliders and bodies sit in registries held by
 * one shared State. A step moves the bodies, snapshots active colliders as proxies, lifts sunken
 * bodies, finds touching pairs and only then calls listeners. Comparing the sorted pairs with
 * those of the step before yields enter, stay and exit. Queries skip the proxies and read the
 * colliders' present shapes.
 */
#include "platform/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/Collider.h"
#include "platform/Collision.h"
#include "platform/CollisionShape.h"
#include "platform/ContactListener.h"
#include "platform/GameObject.h"
#include "platform/Reset.h"
#include "platform/Rigidbody.h"
#include "platform/Time.h"

namespace eng {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// A body this close above the plane still rests on it (metres).
constexpr float kGroundSkin = 1e-4f;
// Grid cells are this many times the median collider size, so a typical collider covers one
// or two cells along each axis.
constexpr float kCellPerMedianSize = 2.0f;
// Keeps the cell size above zero when the median collider is a point, since FindPairs divides by
// it.
constexpr float kMinCellSize = 1e-3f;
// A collider covering more cells than this (a wide trigger zone) skips the grid and is tested
// against every other collider instead.
constexpr std::int64_t kMaxCellsPerCollider = 64;
// Cell coordinates are clamped here so far-off colliders cannot overflow them.
constexpr double kMaxCell = 1 << 29;

// One active collider as this step sees it.
struct Proxy {
  Collider* collider;
  std::uint64_t serial;
  GameObject* object;
  Rigidbody* body;
  CollisionShape shape;
  Bounds box;
  // Inclusive range of grid cells the box covers, filled in by FindPairs.
  glm::ivec3 cellMin;
  glm::ivec3 cellMax;
  bool trigger;
  bool large;
};

// Two touching colliders, keyed by their creation serials. Both pointers stay valid while the
// pair is listed: a destroyed collider's pairs leave the list before its memory is freed.
struct Pair {
  std::uint64_t lo;
  std::uint64_t hi;
  Collider* a;  // the collider with serial lo
  Collider* b;
  // Orders by lo, then hi. DeliverContacts relies on both pair lists being sorted this way.
  bool operator<(const Pair& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
};

// One cell covered by one proxy, which is given as an index into State::proxies. A proxy covering
// four cells has four entries.
struct CellEntry {
  glm::ivec3 cell;
  std::uint32_t proxy;
};

// A body that came to rest in this step, with the velocity it had before ResolveGround zeroed it.
struct Landing {
  Rigidbody* body;
  glm::vec3 velocity;
};

// Every buffer is kept between steps, so a step in the steady state allocates nothing.
struct State {
  std::vector<Collider*> colliders;  // creation order; nullptr where one was freed
  std::vector<Rigidbody*> bodies;
  bool colliderHoles = false;
  bool bodyHoles = false;
  std::vector<Proxy> proxies;
  std::vector<std::uint32_t> large;
  std::vector<float> sizes;
  // Bucket b owns entries[bucketStart[b]] up to, but not including, entries[bucketStart[b + 1]],
  // hence one element more than there are buckets.
  std::vector<std::uint32_t> bucketStart;
  std::vector<std::uint32_t> bucketFill;
  std::vector<CellEntry> entries;
  std::vector<Pair> touching;  // after the last step, sorted
  std::vector<Pair> next;
  // Spare buffer that ColliderDestroyed borrows for its list of ended pairs.
  std::vector<Pair> flush;
  std::vector<Landing> landings;
  bool stepping = false;
};

// Never destroyed: colliders freed during static destruction still unregister safely.
State& S() {
  static State* s = new State();
  return *s;
}

ResetHook g_reset{[] {
  State& s = S();
  // Contacts are forgotten here without any Exit call.
  s.touching.clear();
  s.next.clear();
  s.proxies.clear();
  s.landings.clear();
  s.stepping = false;
  std::erase(s.colliders, nullptr);
  std::erase(s.bodies, nullptr);
  s.colliderHoles = s.bodyHoles = false;
  Physics::gravity = glm::vec3(0.0f, -9.81f, 0.0f);
  Physics::groundEnabled = true;
  Physics::groundHeight = 0.0f;
}};

// ---- delivery ----------------------------------------------------------------------------------

enum class Contact { Enter, Stay, Exit };

void Notify(GameObject* go, Collider* other, Contact what) {
  // An object hidden since the last step hears no Exit itself, while the other side of the pair
  // still does.
  if (!go->Alive() || !go->activeInHierarchy()) return;
  const auto& components = go->components();
  const std::size_t count = components.size();  // components added by a callback wait for the next
  // The second bound is checked afresh on each pass because a callback may also shorten the list.
  for (std::size_t i = 0; i < count && i < components.size(); ++i) {
    Component* c = components[i].get();
    if (!c->Alive()) continue;
    // Listeners are found by a cast across to the interface, so a component takes part simply by
    // also deriving from ContactListener.
    auto* listener = dynamic_cast<ContactListener*>(c);
    if (!listener) continue;
    switch (what) {
      case Contact::Enter:
        listener->OnTriggerEnter(other);
        break;
      case Contact::Stay:
        listener->OnTriggerStay(other);
        break;
      case Contact::Exit:
        listener->OnTriggerExit(other);
        break;
    }
    if (!go->Alive() || !go->activeInHierarchy()) return;  // a callback destroyed or hid it
  }
}

// The side of self: its object's listeners, then its rigid body's object when that is a parent.
// A destroyed collider's side hears nothing.
void DeliverSide(Collider* self, Collider* other, Contact what) {
  if (!self->Alive()) return;
  GameObject* own = self->gameObject();
  Notify(own, other, what);
  // The object's own listeners may just have destroyed this collider, so it is checked again
  // before its body is asked for.
  if (!self->Alive()) return;
  Rigidbody* body = self->attachedRigidbody();
  if (body && body->gameObject() != own) Notify(body->gameObject(), other, what);
}

// Side a holds the lower serial, so the older collider's listeners are called first.
void Deliver(const Pair& p, Contact what) {
  DeliverSide(p.a, p.b, what);
  DeliverSide(p.b, p.a, what);
}

// ---- bodies ------------------------------------------------------------------------------------

// Physics moves are not gameplay writes: navigation must not take them for a teleport.
void MoveWorld(Transform& t, const glm::vec3& delta) {
  // The flag is put back rather than cleared, so a gameplay write made before the step still
  // counts as one.
  const bool written = t.positionWritten;
  if (t.parent())
    t.SetPosition(t.position() + delta);
  else
    t.localPosition += delta;
  t.positionWritten = written;
}

}  // namespace

void Physics::Integrate(float dt) {
  State& s = S();
  for (Rigidbody* b : s.bodies) {
    if (!b) continue;
    // These are reset before any early exit below, so a dead, kinematic or hidden body cannot
    // carry last step's lift or lowest point into ResolveGround.
    b->simulated_ = false;
    b->stepLowest_ = kInfinity;
    b->stepLift_ = 0.0f;
    if (!b->Alive()) continue;
    // A rigid body has no enabled switch of its own: isKinematic is its switch.
    if (b->isKinematic || !b->gameObject()->activeInHierarchy()) {
      // Forces asked for while the body is switched off are dropped; otherwise they would pile up
      // and fire all at once when it is switched on.
      b->pendingAcceleration_ = b->pendingVelocityChange_ = glm::vec3(0.0f);
      // Clearing this makes the body report a new landing if it is on the ground when it is
      // simulated again.
      b->grounded_ = false;
      continue;
    }
    const glm::vec3 acceleration = b->pendingAcceleration_ + (b->useGravity ? Physics::gravity : glm::vec3(0.0f));
    // Acceleration is scaled by the step and a velocity change is not. The new velocity then moves
    // the body: from rest under -9.81 with dt 0.02, v.y becomes -0.1962 and the body drops
    // 0.003924.
    glm::vec3 v = b->velocity + b->pendingVelocityChange_ + acceleration * dt;
    // Dividing, instead of subtracting a share, means strong drag slows a body but cannot reverse
    // it: drag 1 and dt 0.02 turn 10 into about 9.8, and drag 100 turns it into about 3.33.
    if (b->drag > 0.0f) v /= 1.0f + b->drag * dt;
    b->pendingAcceleration_ = b->pendingVelocityChange_ = glm::vec3(0.0f);
    b->velocity = v;
    MoveWorld(b->transform(), v * dt);
    b->simulated_ = true;
  }
}

// Needs stepLowest_ from BuildProxies, which in turn needs the positions Integrate has just
// written. Bodies are pushed up out of the plane, and those not moving upwards come to rest.
void Physics::ResolveGround() {
  State& s = S();
  s.landings.clear();
  bool lifted = false;
  const float ground = Physics::groundHeight;
  for (Rigidbody* b : s.bodies) {
    if (!b || !b->simulated_) continue;
    const float lowest = b->stepLowest_;
    // The lowest point stays infinite for a body with no active solid collider, so such a body
    // falls through the plane.
    if (!Physics::groundEnabled || !std::isfinite(lowest)) {
      b->grounded_ = false;
      continue;
    }
    if (lowest < ground) {
      // With the plane at 0 and a lowest point of -0.03, the lift is 0.03.
      b->stepLift_ = ground - lowest;
      MoveWorld(b->transform(), glm::vec3(0.0f, b->stepLift_, 0.0f));
      lifted = true;
    }
    // Uses the lowest point from before the lift, so a body just pushed up counts as resting too.
    // One moving upwards does not, which lets a jump leave the ground.
    const bool resting = lowest <= ground + kGroundSkin && b->velocity.y <= 0.0f;
    if (resting) {
      // Only the change from airborne to resting is a landing. The velocity has to be copied
      // before the next line clears it, sideways motion included.
      if (!b->grounded_) s.landings.push_back({b, b->velocity});
      b->velocity = glm::vec3(0.0f);
    }
    b->grounded_ = resting;
  }
  // The proxies were built before the lift. Those of lifted bodies must follow it, or FindPairs
  // would test them at their sunken place.
  if (!lifted) return;
  for (Proxy& p : s.proxies) {
    if (!p.body || p.body->stepLift_ == 0.0f) continue;
    p.shape.Translate(glm::vec3(0.0f, p.body->stepLift_, 0.0f));
    p.box = p.shape.bounds();
  }
}

namespace {

void DeliverLandings(State& s) {
  for (const Landing& l : s.landings) {
    if (!l.body->Alive()) continue;  // destroyed by an earlier landing's listener
    Collision collision;
    collision.otherName = Physics::kGroundName;
    collision.otherTag = Physics::kGroundName;
    collision.rigidbody = l.body;
    // Read at delivery, so it includes the lift as well as any move made by an earlier landing's
    // listener.
    const glm::vec3 at = l.body->transform().position();
    collision.point = glm::vec3(at.x, Physics::groundHeight, at.z);
    collision.impactVelocity = l.velocity;
    GameObject* go = l.body->gameObject();
    if (!go->Alive() || !go->activeInHierarchy()) continue;
    const auto& components = go->components();
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count && i < components.size(); ++i) {
      Component* c = components[i].get();
      if (!c->Alive()) continue;
      if (auto* listener = dynamic_cast<ContactListener*>(c)) listener->OnCollisionEnter(collision);
      // Ends only this body's calls; the remaining landings are still delivered.
      if (!go->Alive() || !go->activeInHierarchy()) break;
    }
  }
}

// ---- contacts ----------------------------------------------------------------------------------

}  // namespace

// Snapshots the colliders after the bodies have moved. One that is disabled, hidden or without a
// shape gets no proxy, so its pairs end with an Exit in this step.
void Physics::BuildProxies() {
  State& s = S();
  s.proxies.clear();
  for (Collider* c : s.colliders) {
    if (!c || !c->isActiveAndEnabled()) continue;
    Proxy p;
    p.shape = c->WorldShape();
    if (p.shape.Empty()) continue;
    p.collider = c;
    p.serial = c->CreationSerial();
    p.object = c->gameObject();
    p.body = c->attachedRigidbody();
    p.box = p.shape.bounds();
    p.trigger = c->isTrigger;
    p.large = false;
    // Triggers are left out, so a wide sensor around a unit does not hold it up off the ground.
    if (p.body && p.body->simulated_ && !p.trigger) p.body->stepLowest_ = std::min(p.body->stepLowest_, p.box.min.y);
    s.proxies.push_back(p);
  }
}

namespace {

void Consider(State& s, std::uint32_t i, std::uint32_t j) {
  const Proxy& p = s.proxies[i];
  const Proxy& q = s.proxies[j];
  // Solid colliders do not report each other: at least one of the two must be a trigger, and at
  // least one must have a rigid body.
  if (!p.trigger && !q.trigger) return;
  if (!p.body && !q.body) return;
  // Parts of one object, or of one body, do not touch each other.
  if (p.object == q.object || (p.body && p.body == q.body)) return;
  // The cheap box test spares most candidates the exact shape test.
  if (!p.box.Intersects(q.box) || !Overlaps(p.shape, q.shape)) return;
  // The lower serial goes first whatever the proxy order, so the same two colliders give an equal
  // key in every step.
  if (p.serial < q.serial)
    s.next.push_back({p.serial, q.serial, p.collider, q.collider});
  else
    s.next.push_back({q.serial, p.serial, q.collider, p.collider});
}

// Rounds down, so with cells of size 2 a coordinate of -0.5 lands in cell -1 and not in cell 0.
// The clamp comes before the cast because an out-of-range double has no defined int value.
glm::ivec3 CellOf(const glm::vec3& v, double inverseCell) {
  glm::ivec3 c;
  for (int k = 0; k < 3; ++k)
    c[k] = static_cast<int>(std::clamp(std::floor(static_cast<double>(v[k]) * inverseCell), -kMaxCell, kMaxCell));
  return c;
}

// Unsigned arithmetic makes the overflow wrap. Different cells may share a bucket, so FindPairs
// compares the cells themselves as well.
std::uint32_t HashCell(const glm::ivec3& c) {
  return static_cast<std::uint32_t>(c.x) * 73856093u ^ static_cast<std::uint32_t>(c.y) * 19349663u ^
         static_cast<std::uint32_t>(c.z) * 83492791u;
}

template <class F>
void ForEachCell(const Proxy& p, F f) {
  for (int x = p.cellMin.x; x <= p.cellMax.x; ++x)
    for (int y = p.cellMin.y; y <= p.cellMax.y; ++y)
      for (int z = p.cellMin.z; z <= p.cellMax.z; ++z) f(glm::ivec3(x, y, z));
}

// A uniform grid hashed into buckets by a counting sort: cost grows with colliders and
// contacts. A pair sharing several cells is tested only in the one at the larger of their
// lowest cells, so nothing needs de-duplicating.
void FindPairs(State& s) {
  // Cleared before the early return, so that with fewer than two proxies each earlier pair gets
  // its Exit.
  s.next.clear();
  s.large.clear();
  const std::size_t n = s.proxies.size();
  if (n < 2) return;

  s.sizes.clear();
  for (const Proxy& p : s.proxies) {
    const glm::vec3 d = p.box.size();
    s.sizes.push_back(std::max({d.x, d.y, d.z}));
  }
  // Only the middle element has to be in place, which nth_element does without a full sort. The
  // median keeps a few huge colliders from inflating the cell size.
  auto median = s.sizes.begin() + static_cast<std::ptrdiff_t>(n / 2);
  std::nth_element(s.sizes.begin(), median, s.sizes.end());
  float cell = std::max(*median * kCellPerMedianSize, kMinCellSize);
  if (!std::isfinite(cell)) cell = 1.0f;
  const double inverseCell = 1.0 / static_cast<double>(cell);

  std::size_t entryCount = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    Proxy& p = s.proxies[i];
    p.cellMin = CellOf(p.box.min, inverseCell);
    p.cellMax = CellOf(p.box.max, inverseCell);
    std::int64_t cells = 1;
    // Counted in 64 bits. A box covering 4 by 4 by 4 cells gives 64 and stays in the grid; 5 by 4
    // by 4 gives 80 and counts as large.
    for (int k = 0; k < 3; ++k) cells *= static_cast<std::int64_t>(p.cellMax[k]) - p.cellMin[k] + 1;
    p.large = cells > kMaxCellsPerCollider;
    if (p.large)
      s.large.push_back(i);
    else
      entryCount += static_cast<std::size_t>(cells);
  }

  // A power of two, so the mask can stand in for a modulo, and at least twice the entries to keep
  // buckets short: 10 entries give 32 buckets.
  std::size_t buckets = 16;
  while (buckets < entryCount * 2) buckets *= 2;
  const std::uint32_t mask = static_cast<std::uint32_t>(buckets - 1);
  // Counts go one slot to the right, so the running sum below turns them into start offsets:
  // counts 2, 0, 3 become starts 0, 2, 2 and the end 5.
  s.bucketStart.assign(buckets + 1, 0);
  for (const Proxy& p : s.proxies)
    if (!p.large) ForEachCell(p, [&](const glm::ivec3& c) { ++s.bucketStart[(HashCell(c) & mask) + 1]; });
  for (std::size_t b = 0; b < buckets; ++b) s.bucketStart[b + 1] += s.bucketStart[b];
  // A moving write position for each bucket; bucketStart must stay intact for the search below.
  s.bucketFill.assign(s.bucketStart.begin(), s.bucketStart.end() - 1);
  s.entries.resize(entryCount);
  for (std::uint32_t i = 0; i < n; ++i) {
    const Proxy& p = s.proxies[i];
    if (p.large) continue;
    ForEachCell(p, [&](const glm::ivec3& c) { s.entries[s.bucketFill[HashCell(c) & mask]++] = {c, i}; });
  }

  for (std::size_t b = 0; b < buckets; ++b) {
    const std::uint32_t end = s.bucketStart[b + 1];
    for (std::uint32_t x = s.bucketStart[b]; x < end; ++x) {
      const CellEntry& e = s.entries[x];
      for (std::uint32_t y = x + 1; y < end; ++y) {
        const CellEntry& f = s.entries[y];
        if (f.cell != e.cell) continue;
        const Proxy& p = s.proxies[e.proxy];
        const Proxy& q = s.proxies[f.proxy];
        // Lowest cells (0,0,0) and (1,0,0) meet in (1,0,0) only, although both proxies may also
        // cover (1,1,0).
        if (e.cell != glm::max(p.cellMin, q.cellMin)) continue;  // tested in another shared cell
        Consider(s, e.proxy, f.proxy);
      }
    }
  }

  // Large proxies are not in the grid, so each is tested against all others. Two large ones would
  // meet twice, so the pair is taken only from the lower index.
  for (std::uint32_t i : s.large)
    for (std::uint32_t j = 0; j < n; ++j)
      if (j != i && !(s.proxies[j].large && j < i)) Consider(s, i, j);

  std::sort(s.next.begin(), s.next.end());
}

// Walks both sorted lists side by side. With 1-2 and 1-3 before and 1-3 and 2-4 now, it sends Exit
// for 1-2, Stay for 1-3 and Enter for 2-4.
void DeliverContacts(State& s) {
  const std::vector<Pair>& before = s.touching;
  const std::vector<Pair>& now = s.next;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < before.size() || j < now.size()) {
    if (j == now.size() || (i < before.size() && before[i] < now[j])) {
      Deliver(before[i++], Contact::Exit);
    } else if (i == before.size() || now[j] < before[i]) {
      Deliver(now[j++], Contact::Enter);
    } else {
      Deliver(now[j++], Contact::Stay);
      ++i;
    }
  }
  // The new pairs become the reference for the next step, and the old buffer is reused.
  s.touching.swap(s.next);
  s.next.clear();
}

// ---- queries -----------------------------------------------------------------------------------

bool Queryable(const Collider* c, std::uint32_t layerMask, bool includeTriggers) {
  if (!c || !c->isActiveAndEnabled() || (c->isTrigger && !includeTriggers)) return false;
  const int layer = c->layer();
  // The range check comes first because shifting a 32-bit mask by a negative amount or by 32 and
  // more is undefined.
  return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u) != 0;
}

// Calls f for each queryable collider touching the shape, in creation order, until f says stop.
template <class F>
void ForEachOverlap(const CollisionShape& query, std::uint32_t layerMask, bool includeTriggers, F f) {
  if (query.Empty()) return;
  const Bounds box = query.bounds();
  // Scans every registered collider with its present shape, so a query sees moves made since the
  // last step. The cost grows with the number of colliders, not with the hits.
  for (Collider* c : S().colliders) {
    if (!Queryable(c, layerMask, includeTriggers)) continue;
    const CollisionShape shape = c->WorldShape();
    if (shape.Empty() || !box.Intersects(shape.bounds()) || !Overlaps(query, shape)) continue;
    if (!f(c)) return;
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
    // Stops the scan once the buffer is full, so the oldest matching colliders are the ones kept.
    return count < cap;
  });
  return count;
}

}  // namespace

// ---- registry ----------------------------------------------------------------------------------

void Physics::Register(Collider* collider) {
  State& s = S();
  // The stored index lets Unregister find the slot without a search.
  collider->registryIndex_ = s.colliders.size();
  s.colliders.push_back(collider);
}

void Physics::Unregister(Collider* collider) {
  State& s = S();
  const std::size_t i = collider->registryIndex_;
  if (i < s.colliders.size() && s.colliders[i] == collider) {
    // Leaves a hole instead of shifting the list, which keeps the other indices valid and lets a
    // query loop carry on. CompactRegistries closes it at the next step.
    s.colliders[i] = nullptr;
    s.colliderHoles = true;
  }
  // Normally gone already (ColliderDestroyed); this covers a collider freed without its hooks.
  std::erase_if(s.touching, [&](const Pair& p) { return p.a == collider || p.b == collider; });
}

void Physics::ColliderDestroyed(Collider* collider) {
  State& s = S();
  if (s.stepping) return;  // cannot happen: destruction hooks never run inside a step
  std::vector<Pair> gone;
  // Takes over the spare buffer to avoid an allocation. The list is local, so a listener that
  // destroys another collider gets its own list in the nested call.
  gone.swap(s.flush);
  gone.clear();
  for (const Pair& p : s.touching)
    if (p.a == collider || p.b == collider) gone.push_back(p);
  if (!gone.empty()) {
    // The pairs go before any listener runs, so a nested destruction cannot send the same Exit
    // twice.
    std::erase_if(s.touching, [&](const Pair& p) { return p.a == collider || p.b == collider; });
    for (const Pair& p : gone) {
      Collider* other = p.a == collider ? p.b : p.a;
      // Only the surviving side is told.
      DeliverSide(other, collider, Contact::Exit);
    }
  }
  gone.clear();
  s.flush.swap(gone);
}

void Physics::Register(Rigidbody* body) {
  State& s = S();
  body->registryIndex_ = s.bodies.size();
  s.bodies.push_back(body);
}

void Physics::Unregister(Rigidbody* body) {
  State& s = S();
  const std::size_t i = body->registryIndex_;
  if (i < s.bodies.size() && s.bodies[i] == body) {
    s.bodies[i] = nullptr;
    s.bodyHoles = true;
  }
}

// Runs at the start of a step, before anything iterates the lists. Erasing keeps creation order,
// and the indices are then rewritten to match.
void Physics::CompactRegistries() {
  State& s = S();
  if (s.colliderHoles) {
    std::erase(s.colliders, nullptr);
    for (std::size_t i = 0; i < s.colliders.size(); ++i) s.colliders[i]->registryIndex_ = i;
    s.colliderHoles = false;
  }
  if (s.bodyHoles) {
    std::erase(s.bodies, nullptr);
    for (std::size_t i = 0; i < s.bodies.size(); ++i) s.bodies[i]->registryIndex_ = i;
    s.bodyHoles = false;
  }
}

// ---- the step ----------------------------------------------------------------------------------

void Physics::Step() {
  State& s = S();
  // A listener that calls Step gets no nested step.
  if (s.stepping) return;
  s.stepping = true;
  CompactRegistries();
  Integrate(Time::fixedDeltaTime());
  BuildProxies();
  ResolveGround();
  FindPairs(s);
  // Everything of this step is known before any listener runs.
  DeliverLandings(s);
  DeliverContacts(s);
  s.stepping = false;
}

std::size_t Physics::TouchingPairCount() { return S().touching.size(); }

// ---- queries -----------------------------------------------------------------------------------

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

int Physics::OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents, Collider** out, int cap,
                                const glm::quat& rotation, std::uint32_t layerMask, bool includeTriggers) {
  return CollectInto(CollisionShape::Box(center, rotation, halfExtents), out, cap, layerMask, includeTriggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, bool includeTriggers) {
  const float len = glm::length(direction);
  // Written as negated comparisons so that NaN is refused along with a zero direction or a
  // negative distance. The hit is left untouched whenever the result is false.
  if (!(len > 0.0f) || !std::isfinite(len) || !(maxDistance >= 0.0f)) return false;
  const glm::vec3 dir = direction / len;
  // Shrinks with each hit and is handed on as the limit for the next collider: hits at 5 and then
  // 3 leave 3.
  float best = maxDistance;
  bool found = false;
  for (Collider* c : S().colliders) {
    if (!Queryable(c, layerMask, includeTriggers)) continue;
    float distance = 0.0f;
    glm::vec3 normal(0.0f);
    if (!RayIntersect(c->WorldShape(), origin, dir, best, distance, normal)) continue;
    if (found && distance >= best) continue;  // ties keep the older collider
    found = true;
    best = distance;
    hit.point = origin + dir * distance;
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = Handle<Collider>(c);
  }
  return found;
}

}  // namespace eng
