#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Reset.h"
#include "platform/base/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace eng {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// A body this close above the plane still rests on it (metres).
constexpr float kGroundSkin = 1e-4f;
// The broad phase is a grid laid over the ground plane (x and z); height is left to the bounds
// test. Cells are this many times the median collider size, so a typical collider covers one or
// two cells along each axis.
constexpr float kCellPerMedianSize = 2.0f;
constexpr float kMinCellSize = 1e-3f;
// A collider covering more cells than this (a wide trigger zone) skips the grid and is tested
// against every other collider instead.
constexpr std::int64_t kMaxCellsPerCollider = 64;
// Cell coordinates are clamped here so far-off colliders cannot overflow them.
constexpr double kMaxCell = 1 << 29;
constexpr std::uint32_t kTrigger = 1u << 0;
constexpr std::uint32_t kLarge = 1u << 1;

// One active collider as this step sees it: what the pair search reads for every candidate,
// kept to one cache line ...
struct ProxyKey {
  Bounds box;
  GameObject* object;
  Rigidbody* body;
  std::uint32_t flags;
  glm::ivec4 cells;  // x min, z min, x max, z max
};
// ... and what only a candidate whose bounds overlap needs.
struct ProxyShape {
  CollisionShape shape;
  Collider* collider;
  std::uint64_t serial;
};

// Two touching colliders, keyed by their creation serials. Both pointers stay valid while the
// pair is listed: a destroyed collider's pairs leave the list before its memory is freed.
struct Pair {
  std::uint64_t lo;
  std::uint64_t hi;
  Collider* a;  // the collider with serial lo
  Collider* b;
  bool operator<(const Pair& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
};

// A collider's entry in one grid cell. The flags say whether the cell is the collider's first
// along x and along z: a pair sharing several cells is tested only in the cell that is first
// for one of them along each axis (the larger of their lowest cells), so each pair is met once.
struct CellEntry {
  std::int32_t x;
  std::int32_t z;
  std::uint32_t proxy;  // index, then the two flags in the top bits
};
constexpr std::uint32_t kFirstX = 1u << 31;
constexpr std::uint32_t kFirstZ = 1u << 30;
constexpr std::uint32_t kProxyIndex = kFirstZ - 1;

// The rigid body of each object carrying one, for the step: an open-addressed table.
struct BodySlot {
  const GameObject* object;
  Rigidbody* body;
};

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
  std::vector<ProxyKey> keys;
  std::vector<ProxyShape> shapes;
  std::vector<BodySlot> bodyTable;
  std::vector<std::uint32_t> large;
  std::vector<float> sizes;
  std::vector<std::uint32_t> bucketStart;
  std::vector<std::uint32_t> bucketFill;
  std::vector<CellEntry> entries;
  std::vector<Pair> touching;  // after the last step, sorted
  std::vector<Pair> next;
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
  s.touching.clear();
  s.next.clear();
  s.keys.clear();
  s.shapes.clear();
  s.bodyTable.clear();
  s.landings.clear();
  s.stepping = false;
  // The registries hold only live colliders and bodies (the world reset freed the rest); the
  // next step compacts their holes.
  Physics::gravity = glm::vec3(0.0f, -9.81f, 0.0f);
  Physics::groundEnabled = true;
  Physics::groundHeight = 0.0f;
}};

// ---- delivery ----------------------------------------------------------------------------------

enum class Contact { Enter, Stay, Exit };

void Notify(GameObject* go, Collider* other, Contact what) {
  if (!go->Alive() || !go->activeInHierarchy()) return;
  const auto& components = go->components();
  const std::size_t count = components.size();  // components added by a callback wait for the next
  for (std::size_t i = 0; i < count && i < components.size(); ++i) {
    Component* c = components[i].get();
    if (!c->Alive()) continue;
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

std::size_t HashObject(const GameObject* go, std::size_t mask) {
  return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(go) >> 4) * 0x9E3779B97F4A7C15ull) & mask;
}

// The body found for the object when the step began (its first in creation order), or nullptr.
Rigidbody* TableBody(const State& s, const GameObject* go) {
  if (s.bodyTable.empty()) return nullptr;
  const std::size_t mask = s.bodyTable.size() - 1;
  for (std::size_t i = HashObject(go, mask);; i = (i + 1) & mask) {
    const BodySlot& slot = s.bodyTable[i];
    if (slot.object == go) return slot.body;
    if (!slot.object) return nullptr;
  }
}

// The step's view of attachedRigidbody(): the same walk up the parents, with a table look-up in
// place of a scan of each object's components.
Rigidbody* StepBody(const State& s, const Collider* c) {
  for (const GameObject* g = c->gameObject(); g; g = g->parent())
    if (Rigidbody* body = TableBody(s, g)) return body;
  return nullptr;
}

// The side of self: its object's listeners, then its rigid body's object when that is a parent.
// A destroyed collider's side hears nothing. Inside a step the body is the one found when the
// step began; a body removed by a listener since is skipped.
void DeliverSide(Collider* self, Collider* other, Contact what, bool inStep) {
  if (!self->Alive()) return;
  GameObject* own = self->gameObject();
  Notify(own, other, what);
  if (!self->Alive()) return;
  Rigidbody* body = inStep ? StepBody(S(), self) : self->attachedRigidbody();
  if (body && body->Alive() && body->gameObject() != own) Notify(body->gameObject(), other, what);
}

void Deliver(const Pair& p, Contact what) {
  DeliverSide(p.a, p.b, what, true);
  DeliverSide(p.b, p.a, what, true);
}

// ---- bodies ------------------------------------------------------------------------------------

// Physics moves are not gameplay writes: navigation must not take them for a teleport.
void MoveWorld(Transform& t, const glm::vec3& delta) {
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
    b->simulated_ = false;
    b->stepLowest_ = kInfinity;
    b->stepLift_ = 0.0f;
    if (!b->Alive()) continue;
    // A rigid body has no enabled switch of its own: isKinematic is its switch.
    if (b->isKinematic || !b->gameObject()->activeInHierarchy()) {
      b->pendingAcceleration_ = b->pendingVelocityChange_ = glm::vec3(0.0f);
      b->grounded_ = false;
      continue;
    }
    const glm::vec3 acceleration =
        b->pendingAcceleration_ + (b->useGravity ? Physics::gravity : glm::vec3(0.0f));
    glm::vec3 v = b->velocity + b->pendingVelocityChange_ + acceleration * dt;
    if (b->drag > 0.0f) v /= 1.0f + b->drag * dt;
    b->pendingAcceleration_ = b->pendingVelocityChange_ = glm::vec3(0.0f);
    b->velocity = v;
    MoveWorld(b->transform(), v * dt);
    b->simulated_ = true;
  }
}

void Physics::ResolveGround() {
  State& s = S();
  s.landings.clear();
  bool lifted = false;
  const float ground = Physics::groundHeight;
  for (Rigidbody* b : s.bodies) {
    if (!b || !b->simulated_) continue;
    const float lowest = b->stepLowest_;
    if (!Physics::groundEnabled || !std::isfinite(lowest)) {
      b->grounded_ = false;
      continue;
    }
    if (lowest < ground) {
      b->stepLift_ = ground - lowest;
      MoveWorld(b->transform(), glm::vec3(0.0f, b->stepLift_, 0.0f));
      lifted = true;
    }
    const bool resting = lowest <= ground + kGroundSkin && b->velocity.y <= 0.0f;
    if (resting) {
      if (!b->grounded_) s.landings.push_back({b, b->velocity});
      b->velocity = glm::vec3(0.0f);
    }
    b->grounded_ = resting;
  }
  if (!lifted) return;
  for (std::size_t i = 0; i < s.keys.size(); ++i) {
    ProxyKey& key = s.keys[i];
    if (!key.body || key.body->stepLift_ == 0.0f) continue;
    s.shapes[i].shape.Translate(glm::vec3(0.0f, key.body->stepLift_, 0.0f));
    key.box = s.shapes[i].shape.bounds();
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
      if (!go->Alive() || !go->activeInHierarchy()) break;
    }
  }
}

}  // namespace

// ---- contacts ----------------------------------------------------------------------------------

void Physics::BuildProxies() {
  State& s = S();
  // Every live body by its object, first in creation order.
  std::size_t size = 16;
  while (size < s.bodies.size() * 2) size *= 2;
  s.bodyTable.assign(size, BodySlot{nullptr, nullptr});
  for (Rigidbody* b : s.bodies) {
    if (!b || !b->Alive()) continue;
    for (std::size_t i = HashObject(b->gameObject(), size - 1);; i = (i + 1) & (size - 1)) {
      BodySlot& slot = s.bodyTable[i];
      if (slot.object == b->gameObject()) break;
      if (!slot.object) {
        slot = {b->gameObject(), b};
        break;
      }
    }
  }

  s.keys.clear();
  s.shapes.clear();
  for (Collider* c : s.colliders) {
    if (!c || !c->isActiveAndEnabled()) continue;
    const CollisionShape shape = c->WorldShape();
    if (shape.Empty()) continue;
    Rigidbody* body = StepBody(s, c);
    const Bounds box = shape.bounds();
    if (body && body->simulated_ && !c->isTrigger) body->stepLowest_ = std::min(body->stepLowest_, box.min.y);
    s.keys.push_back({box, c->gameObject(), body, c->isTrigger ? kTrigger : 0u, glm::ivec4(0)});
    s.shapes.push_back({shape, c, c->CreationSerial()});
  }
}

namespace {

void Consider(State& s, std::uint32_t i, std::uint32_t j) {
  const ProxyKey& p = s.keys[i];
  const ProxyKey& q = s.keys[j];
  if (!((p.flags | q.flags) & kTrigger)) return;
  if (!p.body && !q.body) return;
  if (p.object == q.object || (p.body && p.body == q.body)) return;
  if (!p.box.Intersects(q.box)) return;
  const ProxyShape& a = s.shapes[i];
  const ProxyShape& b = s.shapes[j];
  if (!Overlaps(a.shape, b.shape)) return;
  if (a.serial < b.serial)
    s.next.push_back({a.serial, b.serial, a.collider, b.collider});
  else
    s.next.push_back({b.serial, a.serial, b.collider, a.collider});
}

int CellOf(float v, double inverseCell) {
  return static_cast<int>(std::clamp(std::floor(static_cast<double>(v) * inverseCell), -kMaxCell, kMaxCell));
}

std::uint32_t HashCell(std::int32_t x, std::int32_t z) {
  return static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 83492791u;
}

template <class F>
void ForEachCell(const ProxyKey& p, F f) {
  for (int x = p.cells.x; x <= p.cells.z; ++x)
    for (int z = p.cells.y; z <= p.cells.w; ++z) f(x, z);
}

// The grid is hashed into buckets by a counting sort, so the cost grows with colliders and
// contacts, and the buffers are reused from step to step.
void FindPairs(State& s) {
  s.next.clear();
  s.large.clear();
  const std::size_t n = s.keys.size();
  if (n < 2) return;

  s.sizes.clear();
  for (const ProxyKey& p : s.keys) {
    const glm::vec3 d = p.box.size();
    s.sizes.push_back(std::max(d.x, d.z));
  }
  auto median = s.sizes.begin() + static_cast<std::ptrdiff_t>(n / 2);
  std::nth_element(s.sizes.begin(), median, s.sizes.end());
  float cell = std::max(*median * kCellPerMedianSize, kMinCellSize);
  if (!std::isfinite(cell)) cell = 1.0f;
  const double inverseCell = 1.0 / static_cast<double>(cell);

  std::size_t entryCount = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    ProxyKey& p = s.keys[i];
    p.cells = glm::ivec4(CellOf(p.box.min.x, inverseCell), CellOf(p.box.min.z, inverseCell),
                         CellOf(p.box.max.x, inverseCell), CellOf(p.box.max.z, inverseCell));
    const std::int64_t cells = (static_cast<std::int64_t>(p.cells.z) - p.cells.x + 1) *
                               (static_cast<std::int64_t>(p.cells.w) - p.cells.y + 1);
    if (cells > kMaxCellsPerCollider) {
      p.flags |= kLarge;
      s.large.push_back(i);
    } else {
      entryCount += static_cast<std::size_t>(cells);
    }
  }

  std::size_t buckets = 16;
  while (buckets < entryCount) buckets *= 2;
  const std::uint32_t mask = static_cast<std::uint32_t>(buckets - 1);
  s.bucketStart.assign(buckets + 1, 0);
  for (const ProxyKey& p : s.keys)
    if (!(p.flags & kLarge))
      ForEachCell(p, [&](int x, int z) { ++s.bucketStart[(HashCell(x, z) & mask) + 1]; });
  for (std::size_t b = 0; b < buckets; ++b) s.bucketStart[b + 1] += s.bucketStart[b];
  s.bucketFill.assign(s.bucketStart.begin(), s.bucketStart.end() - 1);
  s.entries.resize(entryCount);
  for (std::uint32_t i = 0; i < n; ++i) {
    const ProxyKey& p = s.keys[i];
    if (p.flags & kLarge) continue;
    ForEachCell(p, [&](int x, int z) {
      const std::uint32_t first = (x == p.cells.x ? kFirstX : 0u) | (z == p.cells.y ? kFirstZ : 0u);
      s.entries[s.bucketFill[HashCell(x, z) & mask]++] = {x, z, i | first};
    });
  }

  for (std::size_t b = 0; b < buckets; ++b) {
    const std::uint32_t end = s.bucketStart[b + 1];
    for (std::uint32_t x = s.bucketStart[b]; x < end; ++x) {
      const CellEntry& e = s.entries[x];
      for (std::uint32_t y = x + 1; y < end; ++y) {
        const CellEntry& f = s.entries[y];
        if (f.x != e.x || f.z != e.z) continue;
        const std::uint32_t first = e.proxy | f.proxy;
        if ((first & kFirstX) && (first & kFirstZ)) Consider(s, e.proxy & kProxyIndex, f.proxy & kProxyIndex);
      }
    }
  }

  for (std::uint32_t i : s.large)
    for (std::uint32_t j = 0; j < n; ++j)
      if (j != i && !((s.keys[j].flags & kLarge) && j < i)) Consider(s, i, j);

  std::sort(s.next.begin(), s.next.end());
}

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
  s.touching.swap(s.next);
  s.next.clear();
}

// ---- queries -----------------------------------------------------------------------------------

bool Queryable(const Collider* c, std::uint32_t layerMask, bool includeTriggers) {
  if (!c || !c->isActiveAndEnabled() || (c->isTrigger && !includeTriggers)) return false;
  const int layer = c->layer();
  return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u) != 0;
}

// Calls f for each queryable collider touching the shape, in creation order, until f says stop.
template <class F>
void ForEachOverlap(const CollisionShape& query, std::uint32_t layerMask, bool includeTriggers, F f) {
  if (query.Empty()) return;
  const Bounds box = query.bounds();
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
    return count < cap;
  });
  return count;
}

}  // namespace

// ---- registry ----------------------------------------------------------------------------------

void Physics::Register(Collider* collider) {
  State& s = S();
  collider->registryIndex_ = s.colliders.size();
  s.colliders.push_back(collider);
}

void Physics::Unregister(Collider* collider) {
  State& s = S();
  const std::size_t i = collider->registryIndex_;
  if (i < s.colliders.size() && s.colliders[i] == collider) {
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
  gone.swap(s.flush);
  gone.clear();
  for (const Pair& p : s.touching)
    if (p.a == collider || p.b == collider) gone.push_back(p);
  if (!gone.empty()) {
    std::erase_if(s.touching, [&](const Pair& p) { return p.a == collider || p.b == collider; });
    for (const Pair& p : gone) {
      Collider* other = p.a == collider ? p.b : p.a;
      DeliverSide(other, collider, Contact::Exit, false);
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
  const glm::vec3 dir = direction / len;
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
