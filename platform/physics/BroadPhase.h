#pragma once
// The broad phase: grids laid over the ground plane (x and z; height is left to the bounds
// tests). The step hashes its active colliders into a fresh grid each step to find the
// candidate pairs; the queries keep a grid of every collider from query to query, refreshed for
// what moved. Not for the game: the game's entry point is Physics.h.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "platform/base/Bounds.h"
#include "platform/physics/CollisionShape.h"

namespace eng {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

namespace physics_detail {

struct Pair;

// Cells are this many times the median collider size, so a typical collider covers one or two
// cells along each axis.
constexpr float kCellPerMedianSize = 2.0f;
constexpr float kMinCellSize = 1e-3f;
// A collider covering more cells than this (a wide trigger zone) skips the grid and is tested
// against every other collider, or by every query, instead.
constexpr std::int64_t kMaxCellsPerCollider = 64;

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
constexpr std::uint32_t kTrigger = 1u << 0;
constexpr std::uint32_t kLarge = 1u << 1;

// A collider's entry in one cell of the step's grid. The flags say whether the cell is the
// collider's first along x and along z: a pair sharing several cells is tested only in the cell
// that is first for one of them along each axis, so each pair is met once.
struct CellEntry {
  std::int32_t x;
  std::int32_t z;
  std::uint32_t proxy;  // index, then the two flags in the top bits
};

// The step's active colliders and its grid's buffers, reused from step to step.
struct StepProxies {
  std::vector<ProxyKey> keys;
  std::vector<ProxyShape> shapes;
  std::vector<std::uint32_t> large;
  std::vector<float> sizes;
  std::vector<std::uint32_t> bucketStart;
  std::vector<std::uint32_t> bucketFill;
  std::vector<CellEntry> entries;
  float cellSize = 0.0f;  // of the last step's grid, metres
  void Clear();
};

// Appends to pairs every touching pair of the proxies that counts (a trigger on one side, a
// rigid body on one side, not one object or one body), sorted by serials.
void FindPairs(StepProxies& p, std::vector<Pair>& pairs);

// The cell of a coordinate, clamped so far-off colliders cannot overflow it.
int CellOf(float v, double inverseCell);

// The queries' grid: every registered collider binned by its bounds as last seen, kept current
// by refreshing, before each query, the colliders whose transforms were written since, those
// created or enabled since, and (at each step) every active one from the step's shapes.
// Allocates only while it grows.
class QueryGrid {
 public:
  // A collider near a query, with its shape and serial as the grid last saw them.
  struct Candidate {
    std::uint64_t serial;
    Collider* collider;
    const CollisionShape* shape;
    const Bounds* box;
  };

  // A new collider: refreshed at the next query. Returns its slot.
  std::uint32_t Add(Collider* c);
  // The collider is being freed.
  void Remove(std::uint32_t slot);
  // Refresh the collider at the next query (enabled, activated, or its shape settings written).
  void Note(std::uint32_t slot);
  // Brings the bins up to date with the transforms as they are now.
  void Refresh();
  // After a step's shapes are final: rebins every active collider from them.
  void SyncStep(const StepProxies& p);

  // The colliders whose bins touch the box's x/z footprint and whose bounds touch the box, each
  // once, in no order (a sphere's center and radius also skip the cells its circle misses); or
  // nullptr when the box covers more cells than there are colliders (scan them all instead).
  const std::vector<Candidate>* Gather(const Bounds& box, const glm::vec3* center = nullptr,
                                       float radius = 0.0f);
  // Visits the colliders whose bins the ray's x/z path crosses, cell by cell along the unit
  // direction, each once; visit(candidate) returns the distance of the nearest hit so far (or
  // maxDistance), and the walk ends once the next cell starts beyond it. Large colliders come
  // first. Returns false, having visited nothing, when the walk would cross more cells than
  // there are colliders (scan them all instead).
  template <class F>
  bool WalkRay(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, F&& visit);

 private:
  // What a gather or a walk reads of every candidate comes first, in one cache line.
  struct alignas(64) Proxy {
    Collider* collider = nullptr;  // nullptr: a free slot
    std::uint64_t serial = 0;
    Bounds box;               // as last seen
    glm::vec2 keepMin{0.0f};  // x and z: bounds inside these keep their bins
    glm::vec2 keepMax{0.0f};
    std::uint32_t firstEntry = 0xFFFF'FFFFu;  // its chain of entries
    bool binned = false;
    bool pending = false;                     // in pending_
    CollisionShape shape;                     // as last seen
    glm::ivec4 cells{0};                      // x min, z min, x max, z max, when binned
    std::uint32_t largeIndex = 0xFFFF'FFFFu;  // in large_, when binned large
    float size = 0.0f;                        // of its bounds along x or z, whichever is larger
  };
  struct Entry {
    std::int32_t x;
    std::int32_t z;
    std::uint32_t proxy;
    std::uint32_t next;  // in its bucket
    std::uint32_t prev;
    std::uint32_t nextOfProxy;
  };

  void RefreshCollider(Collider* c);
  void Update(std::uint32_t slot, const CollisionShape& shape, const Bounds& box, std::uint64_t serial);
  void Bin(std::uint32_t slot, const Bounds& box);
  void Unbin(std::uint32_t slot);
  void Rebuild(float cellSize);
  std::uint32_t NextStamp();
  std::uint32_t Bucket(std::int32_t x, std::int32_t z) const;
  float Margin(const Bounds& box) const;
  glm::ivec4 CellsOf(const Bounds& box) const;
  template <class F>
  void VisitCell(std::int32_t x, std::int32_t z, std::uint32_t stamp, F&& f);

  std::vector<Proxy> proxies_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> pending_;
  std::vector<Entry> entries_;
  std::uint32_t freeEntry_ = 0xFFFF'FFFFu;
  std::size_t usedEntries_ = 0;
  std::vector<std::uint32_t> heads_;  // bucket heads
  std::vector<std::uint32_t> large_;  // slots binned as large, unordered
  std::vector<GameObject*> walk_;     // objects under a written transform
  std::vector<Candidate> gathered_;
  std::vector<float> sizes_;
  std::size_t binnedCount_ = 0;
  std::size_t builtFor_ = 0;  // colliders binned when the cell size was chosen
  float cell_ = 0.0f;         // metres; 0 until first built
  double inverseCell_ = 0.0;
  glm::ivec4 populated_{0, 0, -1, -1};  // the cells holding any entry (grows until a rebuild)
  std::vector<std::uint32_t> stamps_;   // by slot: the last gather or walk that met it
  std::uint32_t stamp_ = 0;
  bool rebuild_ = false;  // the buckets are overfull: rebuild after this refresh
};

template <class F>
void QueryGrid::VisitCell(std::int32_t x, std::int32_t z, std::uint32_t stamp, F&& f) {
  for (std::uint32_t e = heads_[Bucket(x, z)]; e != 0xFFFF'FFFFu; e = entries_[e].next) {
    const Entry& entry = entries_[e];
    if (entry.x != x || entry.z != z) continue;
    if (stamps_[entry.proxy] == stamp) continue;
    stamps_[entry.proxy] = stamp;
    f(proxies_[entry.proxy]);
  }
}

// A 2D walk over x and z (Amanatides and Woo), clipped to the cells that hold any collider.
template <class F>
bool QueryGrid::WalkRay(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, F&& visit) {
  const bool cells = binnedCount_ > large_.size() && cell_ > 0.0f;
  double enter = 0.0;
  double exit = static_cast<double>(maxDistance);
  const double o[2] = {origin.x, origin.z};
  const double d[2] = {dir.x, dir.z};
  const int lo[2] = {populated_.x, populated_.y};
  const int hi[2] = {populated_.z, populated_.w};
  const double c = static_cast<double>(cell_);
  bool inside = cells;
  for (int a = 0; a < 2 && inside; ++a) {
    const double from = static_cast<double>(lo[a]) * c;
    const double to = (static_cast<double>(hi[a]) + 1.0) * c;
    if (d[a] == 0.0) {
      inside = o[a] >= from && o[a] <= to;
      continue;
    }
    double t1 = (from - o[a]) / d[a];
    double t2 = (to - o[a]) / d[a];
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    exit = std::min(exit, t2);
  }
  inside = inside && enter <= exit;
  const bool flat = d[0] == 0.0 && d[1] == 0.0;  // straight up or down: one column
  if (inside && !flat) {
    const double length = (std::fabs(d[0]) + std::fabs(d[1])) * (exit - enter) / c + 2.0;
    if (!(length <= static_cast<double>(binnedCount_ + 64))) return false;
  }

  const std::uint32_t stamp = NextStamp();
  float reach = maxDistance;
  for (std::size_t i = 0; i < large_.size(); ++i) {
    const Proxy& p = proxies_[large_[i]];
    reach = visit(Candidate{p.serial, p.collider, &p.shape, &p.box});
  }
  if (!inside) return true;

  int cell[2];
  int step[2];
  double next[2];
  double delta[2];
  for (int a = 0; a < 2; ++a) {
    const double at = o[a] + d[a] * enter;
    cell[a] = static_cast<int>(
        std::clamp(std::floor(at / c), static_cast<double>(lo[a]), static_cast<double>(hi[a])));
    step[a] = d[a] > 0.0 ? 1 : (d[a] < 0.0 ? -1 : 0);
    if (step[a] == 0) {
      next[a] = std::numeric_limits<double>::infinity();
      delta[a] = 0.0;
    } else {
      const double boundary = (static_cast<double>(cell[a]) + (step[a] > 0 ? 1.0 : 0.0)) * c;
      next[a] = (boundary - o[a]) / d[a];
      delta[a] = c / std::fabs(d[a]);
    }
  }
  // Cells are binned with a margin, so a cell entered a hair after the nearest hit holds
  // nothing nearer; the slack only absorbs rounding in the boundary distances.
  const double slack = c * 1e-4;
  for (;;) {
    VisitCell(cell[0], cell[1], stamp, [&](const Proxy& p) {
      reach = visit(Candidate{p.serial, p.collider, &p.shape, &p.box});
    });
    if (flat) return true;
    const int a = next[0] <= next[1] ? 0 : 1;
    const double t = next[a];
    if (t > exit + slack || t > static_cast<double>(reach) + slack) return true;
    cell[a] += step[a];
    if (cell[a] < lo[a] || cell[a] > hi[a]) return true;
    next[a] += delta[a];
  }
}

}  // namespace physics_detail
}  // namespace eng
