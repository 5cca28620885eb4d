/*
 * Narrows down which colliders can meet, with hashed grids over x and z; height is left to the
 * bounds tests. FindPairs bins a step's proxies afresh and appends the overlapping pairs that
 * involve a trigger. QueryGrid keeps its bins between calls: Add, Note and transform writes leave
 * work queued, and Refresh or SyncStep must apply it before Gather can return current candidates.
 * SyncStep reuses the shapes, bounds and cell size that the step's proxies hold after FindPairs.
 * Small moves leave the bins alone, and growth is handled by Rebuild.
 */
#include "platform/physics/BroadPhase.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsState.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace eng::physics_detail {
namespace {

// Cell coordinates are clamped here so far-off colliders cannot overflow them.
constexpr double kMaxCell = 1 << 29;
// The top two bits of CellEntry::proxy mark a collider's lowest x column and lowest z row; the low
// 30 bits hold its index, so a step must have fewer than 2^30 proxies.
constexpr std::uint32_t kFirstX = 1u << 31;
constexpr std::uint32_t kFirstZ = 1u << 30;
constexpr std::uint32_t kProxyIndex = kFirstZ - 1;
constexpr std::uint32_t kNoEntry = 0xFFFF'FFFFu;

// Unsigned arithmetic lets negative coordinates wrap harmlessly. Different cells can share a hash,
// so whoever reads a bucket must still compare x and z.
std::uint32_t HashCell(std::int32_t x, std::int32_t z) {
  return static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 83492791u;
}

// Both ends are inclusive: (0, 0, 2, 1) holds 3 * 2 = 6 cells. The clamp in CellOf keeps this
// product within 64 bits, while 32 could overflow.
std::int64_t CellCount(const glm::ivec4& c) {
  return (static_cast<std::int64_t>(c.z) - c.x + 1) * (static_cast<std::int64_t>(c.w) - c.y + 1);
}

template <class F>
void ForEachCell(const glm::ivec4& c, F f) {
  for (int x = c.x; x <= c.z; ++x)
    for (int z = c.y; z <= c.w; ++z) f(x, z);
}

// The cell edge for colliders of these sizes (their larger extent over x and z).
float CellSizeFor(std::vector<float>& sizes) {
  if (sizes.empty()) return 1.0f;
  auto median = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2);
  // This reorders sizes, so callers pass a scratch list. An even count takes the upper middle: of
  // four sizes, the third smallest.
  std::nth_element(sizes.begin(), median, sizes.end());
  const float cell = std::max(*median * kCellPerMedianSize, kMinCellSize);
  return std::isfinite(cell) ? cell : 1.0f;
}

// Runs the cheap rejections before the exact overlap test. A pair needs a trigger and a body, and
// must not share an object or a body. The lower serial goes first, so the pair reads the same
// whichever way round i and j come.
void Consider(StepProxies& s, std::vector<Pair>& pairs, std::uint32_t i, std::uint32_t j) {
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
    pairs.push_back({a.serial, b.serial, a.collider, b.collider});
  else
    pairs.push_back({b.serial, a.serial, b.collider, a.collider});
}

}  // namespace

// Rounds down rather than towards zero, so -0.5 with an edge of 2 lands in cell -1 and not in cell
// 0. The clamp comes before the cast because an out-of-range double has no defined int value.
int CellOf(float v, double inverseCell) {
  return static_cast<int>(std::clamp(std::floor(static_cast<double>(v) * inverseCell), -kMaxCell, kMaxCell));
}

// ---- the step's grid ---------------------------------------------------------------------------

void StepProxies::Clear() {
  // The two lists are parallel by index, so they are emptied together.
  keys.clear();
  shapes.clear();
}

// The grid is hashed into buckets by a counting sort, so the cost grows with colliders and
// contacts, and the buffers are reused from step to step.
void FindPairs(StepProxies& s, std::vector<Pair>& pairs) {
  // Cleared before the early return so no indices from an earlier step linger. That return also
  // leaves cellSize as it was.
  s.large.clear();
  const std::size_t n = s.keys.size();
  if (n < 2) return;

  s.sizes.clear();
  for (const ProxyKey& p : s.keys) {
    const glm::vec3 d = p.box.size();
    s.sizes.push_back(std::max(d.x, d.z));
  }
  const float cell = CellSizeFor(s.sizes);
  s.cellSize = cell;
  const double inverseCell = 1.0 / static_cast<double>(cell);

  std::size_t entryCount = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    ProxyKey& p = s.keys[i];
    p.cells = glm::ivec4(CellOf(p.box.min.x, inverseCell), CellOf(p.box.min.z, inverseCell),
                         CellOf(p.box.max.x, inverseCell), CellOf(p.box.max.z, inverseCell));
    const std::int64_t cells = CellCount(p.cells);
    // A collider over many cells stays out of the grid and is compared with all others at the end.
    // The flag is only ever set here, so keys must arrive without it.
    if (cells > kMaxCellsPerCollider) {
      p.flags |= kLarge;
      s.large.push_back(i);
    } else {
      entryCount += static_cast<std::size_t>(cells);
    }
  }

  // A power of two lets the mask replace a modulo: 20 entries give 32 buckets.
  std::size_t buckets = 16;
  while (buckets < entryCount) buckets *= 2;
  const std::uint32_t mask = static_cast<std::uint32_t>(buckets - 1);
  s.bucketStart.assign(buckets + 1, 0);
  // Counts go one place up, so the running sum turns them into start offsets: counts 2, 0, 3
  // become 0, 2, 2, 5, and bucket b ends where b + 1 starts.
  for (const ProxyKey& p : s.keys)
    if (!(p.flags & kLarge))
      ForEachCell(p.cells, [&](int x, int z) { ++s.bucketStart[(HashCell(x, z) & mask) + 1]; });
  for (std::size_t b = 0; b < buckets; ++b) s.bucketStart[b + 1] += s.bucketStart[b];
  // The fill positions advance on a copy, as bucketStart is still needed to bound the buckets
  // below.
  s.bucketFill.assign(s.bucketStart.begin(), s.bucketStart.end() - 1);
  s.entries.resize(entryCount);
  for (std::uint32_t i = 0; i < n; ++i) {
    const ProxyKey& p = s.keys[i];
    if (p.flags & kLarge) continue;
    ForEachCell(p.cells, [&](int x, int z) {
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
        // Two colliders can share several cells, but only the lowest corner of the shared area
        // carries both marks, so each pair is considered once. With x cells 0..2 and 1..3 and z
        // cells 0..1 for both, that is cell (1, 0).
        const std::uint32_t first = e.proxy | f.proxy;
        if ((first & kFirstX) && (first & kFirstZ))
          Consider(s, pairs, e.proxy & kProxyIndex, f.proxy & kProxyIndex);
      }
    }
  }

  // Two large colliders would meet twice here, so the lower index alone considers them.
  for (std::uint32_t i : s.large)
    for (std::uint32_t j = 0; j < n; ++j)
      if (j != i && !((s.keys[j].flags & kLarge) && j < i)) Consider(s, pairs, i, j);

  // Bucket order follows the hash, hence the sort. The list is appended to and not cleared here,
  // so pairs the caller left in it are sorted too.
  std::sort(pairs.begin(), pairs.end());
}

// ---- the queries' grid -------------------------------------------------------------------------

std::uint32_t QueryGrid::Add(Collider* c) {
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
    // Resetting the slot drops the former collider's bins and flags, including a pending flag left
    // from before its removal.
    proxies_[slot] = Proxy{};
  } else {
    slot = static_cast<std::uint32_t>(proxies_.size());
    proxies_.emplace_back();
    stamps_.push_back(0);
  }
  proxies_[slot].collider = c;
  // The shape is not read yet, since the collider may not be attached to its object; Refresh picks
  // it up.
  Note(slot);
  return slot;
}

void QueryGrid::Remove(std::uint32_t slot) {
  // Ignoring a slot that is already free keeps it from entering the free list twice and being
  // given to two colliders.
  if (slot >= proxies_.size() || !proxies_[slot].collider) return;
  if (proxies_[slot].binned) Unbin(slot);
  proxies_[slot].collider = nullptr;
  free_.push_back(slot);
}

void QueryGrid::Note(std::uint32_t slot) {
  Proxy& p = proxies_[slot];
  // The flag keeps a slot from being queued again while it waits.
  if (p.pending) return;
  p.pending = true;
  pending_.push_back(slot);
}

void QueryGrid::RefreshCollider(Collider* c) {
  const std::uint32_t slot = Access::QuerySlot(c);
  // The slot must still belong to this collider, or another one's proxy would be overwritten.
  if (slot >= proxies_.size() || proxies_[slot].collider != c) return;
  const CollisionShape shape = c->WorldShape();
  Update(slot, shape, shape.Empty() ? Bounds{} : shape.bounds(), c->CreationSerial());
}

// Applies written transforms first, then queued slots, and rebuilds last, so the new cell size and
// bucket count reflect all the updates.
void QueryGrid::Refresh() {
  Transform::TakeWritten([&](Transform& t) {
    // The written transform's object and everything under it moved.
    walk_.clear();
    walk_.push_back(&t.gameObject());
    while (!walk_.empty()) {
      GameObject* go = walk_.back();
      walk_.pop_back();
      for (const auto& component : go->components())
        if (auto* c = dynamic_cast<Collider*>(component.get())) RefreshCollider(c);
      for (GameObject* child : go->children()) walk_.push_back(child);
    }
  });
  if (!pending_.empty()) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
      const std::uint32_t slot = pending_[i];
      Proxy& p = proxies_[slot];
      // A slot removed while queued has no collider, and one reused while queued is listed twice;
      // the cleared flag makes the second listing drop out.
      if (!p.pending || !p.collider) continue;
      if (!p.collider->gameObject()) {  // not yet attached to its object
        pending_[kept++] = slot;
        continue;
      }
      p.pending = false;
      RefreshCollider(p.collider);
    }
    pending_.resize(kept);
  }
  // Once the number binned has more than doubled, plus 64, the cell size is chosen again: a grid
  // built for 100 is redone at 265. A rebuild for want of buckets keeps its cell size.
  if (binnedCount_ > 2 * builtFor_ + 64) {
    sizes_.clear();
    for (const Proxy& p : proxies_)
      if (p.collider && p.binned) sizes_.push_back(p.size);
    Rebuild(CellSizeFor(sizes_));
  } else if (rebuild_) {
    Rebuild(cell_);
  }
}

void QueryGrid::SyncStep(const StepProxies& s) {
  // The step read every active collider's transform: what was written before it is in its
  // shapes. Inactive colliders are skipped by queries and noted again when they wake.
  Transform::TakeWritten([](Transform&) {});
  // The step's cell size is adopted only when the grid has none or they differ more than fourfold:
  // with an edge of 2, above 8 or below 0.5. Smaller drifts do not justify binning everything
  // again.
  if (s.cellSize > 0.0f && (cell_ <= 0.0f || s.cellSize > 4.0f * cell_ || s.cellSize < 0.25f * cell_)) {
    for (std::size_t i = 0; i < s.keys.size(); ++i) {
      const std::uint32_t slot = Access::QuerySlot(s.shapes[i].collider);
      Proxy& p = proxies_[slot];
      p.shape = s.shapes[i].shape;
      p.serial = s.shapes[i].serial;
      p.box = s.keys[i].box;
      const glm::vec3 d = p.box.size();
      p.size = std::max(d.x, d.z);
      p.binned = true;  // binned afresh by the rebuild
    }
    Rebuild(s.cellSize);
    return;
  }
  for (std::size_t i = 0; i < s.keys.size(); ++i) {
    const std::uint32_t slot = Access::QuerySlot(s.shapes[i].collider);
    const Proxy& p = proxies_[slot];
    const Bounds& box = s.keys[i].box;
    if (p.binned && p.box.min == box.min && p.box.max == box.max && p.serial == s.shapes[i].serial) continue;
    Update(slot, s.shapes[i].shape, box, s.shapes[i].serial);
  }
  // Waiting until the loop is done means at most one rebuild for overfull buckets, however many
  // updates asked for it.
  if (rebuild_) Rebuild(cell_);
}

// A margin around the bounds, so a point on a collider's surface is inside its bins' area
// whatever the rounding of the cell boundaries and of the ray's steps.
float QueryGrid::Margin(const Bounds& box) const {
  // Float spacing widens away from the origin, so the margin grows with distance: an edge of 2 and
  // a reach of 100 give 0.002 + 0.001 = 0.003.
  const float reach =
      std::max({std::fabs(box.min.x), std::fabs(box.max.x), std::fabs(box.min.z), std::fabs(box.max.z)});
  return cell_ * 1e-3f + reach * 1e-5f;
}

glm::ivec4 QueryGrid::CellsOf(const Bounds& box) const {
  const float margin = Margin(box);
  return glm::ivec4(CellOf(box.min.x - margin, inverseCell_), CellOf(box.min.z - margin, inverseCell_),
                    CellOf(box.max.x + margin, inverseCell_), CellOf(box.max.z + margin, inverseCell_));
}

std::uint32_t QueryGrid::Bucket(std::int32_t x, std::int32_t z) const {
  // Needs heads_ sized to a power of two, which Rebuild guarantees; before the first Rebuild there
  // are no buckets to index.
  return HashCell(x, z) & static_cast<std::uint32_t>(heads_.size() - 1);
}

void QueryGrid::Update(std::uint32_t slot, const CollisionShape& shape, const Bounds& box,
                       std::uint64_t serial) {
  Proxy& p = proxies_[slot];
  // Bounds without finite x and z have no cells. The collider leaves the bins but keeps its slot,
  // so a later update can bring it back.
  if (shape.Empty() || !std::isfinite(box.min.x) || !std::isfinite(box.max.x) || !std::isfinite(box.min.z) ||
      !std::isfinite(box.max.z)) {
    if (p.binned) Unbin(slot);
    return;
  }
  // Stored before the early return below, because Gather tests and hands out these values even
  // when the bins stay put.
  p.shape = shape;
  p.serial = serial;
  p.box = box;
  const glm::vec3 d = box.size();
  p.size = std::max(d.x, d.z);
  // The first collider sets a provisional cell size. Rebuild bins only slots already marked as
  // binned, so a new one still carries on to Bin.
  if (cell_ <= 0.0f) {
    Rebuild(std::max(p.size * kCellPerMedianSize, kMinCellSize));
    if (p.binned) return;
  }
  if (p.binned) {
    // Still inside the area its bins cover: the bins stay (they need only cover it).
    if (box.min.x >= p.keepMin.x && box.min.z >= p.keepMin.y && box.max.x <= p.keepMax.x &&
        box.max.z <= p.keepMax.y)
      return;
    Unbin(slot);
  }
  Bin(slot, box);
}

void QueryGrid::Bin(std::uint32_t slot, const Bounds& box) {
  Proxy& p = proxies_[slot];
  p.cells = CellsOf(box);
  p.binned = true;
  ++binnedCount_;
  // The keep area is the binned cells shrunk by twice the margin, so a box moving inside it stays
  // clear of their edges. Cells 1..2 with an edge of 2 and a slack of 0.01 keep x from 2.01 to
  // 5.99. The y members hold z.
  const float slack = 2.0f * Margin(box);
  p.keepMin = glm::vec2(static_cast<float>(p.cells.x * static_cast<double>(cell_)) + slack,
                        static_cast<float>(p.cells.y * static_cast<double>(cell_)) + slack);
  p.keepMax = glm::vec2(static_cast<float>((p.cells.z + 1.0) * static_cast<double>(cell_)) - slack,
                        static_cast<float>((p.cells.w + 1.0) * static_cast<double>(cell_)) - slack);
  if (CellCount(p.cells) > kMaxCellsPerCollider) {
    // Remembering the position in large_ lets Unbin remove the slot without a search.
    p.largeIndex = static_cast<std::uint32_t>(large_.size());
    large_.push_back(slot);
    return;
  }
  p.firstEntry = kNoEntry;
  ForEachCell(p.cells, [&](int x, int z) {
    std::uint32_t e;
    if (freeEntry_ != kNoEntry) {
      e = freeEntry_;
      freeEntry_ = entries_[e].next;
    } else {
      e = static_cast<std::uint32_t>(entries_.size());
      entries_.emplace_back();
    }
    const std::uint32_t b = Bucket(x, z);
    // Each entry sits in two lists: its bucket's, linked both ways for quick removal, and its
    // proxy's, which Unbin follows.
    entries_[e] = {x, z, slot, heads_[b], kNoEntry, p.firstEntry};
    if (heads_[b] != kNoEntry) entries_[heads_[b]].prev = e;
    heads_[b] = e;
    p.firstEntry = e;
    ++usedEntries_;
  });
  // A minimum above the maximum means nothing is binned yet. The area only grows until the next
  // Rebuild, so after removals it may be larger than needed.
  if (populated_.x > populated_.z) {
    populated_ = p.cells;
  } else {
    populated_ = glm::ivec4(std::min(populated_.x, p.cells.x), std::min(populated_.y, p.cells.y),
                            std::max(populated_.z, p.cells.z), std::max(populated_.w, p.cells.w));
  }
  // Only flagged here, because Rebuild itself calls Bin and must not be re-entered.
  if (usedEntries_ > heads_.size()) rebuild_ = true;
}

void QueryGrid::Unbin(std::uint32_t slot) {
  Proxy& p = proxies_[slot];
  p.binned = false;
  --binnedCount_;
  if (p.largeIndex != kNoEntry) {
    // The last slot fills the gap. It may be this very slot, so largeIndex is reset only after the
    // move.
    const std::uint32_t moved = large_.back();
    large_[p.largeIndex] = moved;
    proxies_[moved].largeIndex = p.largeIndex;
    large_.pop_back();
    p.largeIndex = kNoEntry;
    return;
  }
  for (std::uint32_t e = p.firstEntry; e != kNoEntry;) {
    Entry& entry = entries_[e];
    const std::uint32_t following = entry.nextOfProxy;
    // An entry without a predecessor heads its bucket, so the head must move on instead. Its next
    // link is then reused to chain the free list.
    if (entry.prev != kNoEntry)
      entries_[entry.prev].next = entry.next;
    else
      heads_[Bucket(entry.x, entry.z)] = entry.next;
    if (entry.next != kNoEntry) entries_[entry.next].prev = entry.prev;
    entry.next = freeEntry_;
    freeEntry_ = e;
    --usedEntries_;
    e = following;
  }
  p.firstEntry = kNoEntry;
}

// Bins again, from their stored bounds, all the slots marked as binned; callers must have those
// bounds up to date.
void QueryGrid::Rebuild(float cellSize) {
  cell_ = cellSize;
  inverseCell_ = 1.0 / static_cast<double>(cellSize);
  rebuild_ = false;
  std::size_t binned = 0;
  for (const Proxy& p : proxies_) binned += p.collider && p.binned ? 1 : 0;
  // Room for twice the entries expected: 300 in use and 100 binned colliders ask for 600, so 1024
  // buckets.
  std::size_t buckets = 16;
  while (buckets < 2 * std::max(usedEntries_, 2 * binned)) buckets *= 2;
  heads_.assign(buckets, kNoEntry);
  entries_.clear();
  freeEntry_ = kNoEntry;
  usedEntries_ = 0;
  large_.clear();
  binnedCount_ = 0;
  populated_ = glm::ivec4(0, 0, -1, -1);
  for (std::uint32_t slot = 0; slot < proxies_.size(); ++slot) {
    Proxy& p = proxies_[slot];
    if (!p.collider || !p.binned) continue;
    p.binned = false;
    // The large list was emptied above; a stale index would make Unbin treat a small collider as a
    // large one.
    p.largeIndex = kNoEntry;
    Bin(slot, p.box);
  }
  builtFor_ = binnedCount_;
  // Bin may have raised the flag again if smaller cells made more entries than expected; dropping
  // it avoids repeating the same rebuild at the next refresh.
  rebuild_ = false;
}

std::uint32_t QueryGrid::NextStamp() {
  // Stamps start at 0, so 0 is never handed out. When the counter wraps, old marks are wiped, as
  // they could match a new stamp.
  if (++stamp_ == 0) {
    std::fill(stamps_.begin(), stamps_.end(), 0u);
    stamp_ = 1;
  }
  return stamp_;
}

const std::vector<QueryGrid::Candidate>* QueryGrid::Gather(const Bounds& box, const glm::vec3* center,
                                                           float radius) {
  // The result is overwritten by the next call and points into the proxies, so use it before
  // adding colliders. Its order is not sorted by serial.
  gathered_.clear();
  const std::uint32_t stamp = NextStamp();
  // A sphere also drops the bounds it cannot reach (with slack for rounding; the exact test decides).
  const float reach2 = radius * radius * (1.0f + 1e-4f) + 1e-6f;
  auto take = [&](const Proxy& p) {
    if (!p.box.Intersects(box)) return;
    if (center) {
      // The gap from the centre to the bounds on each axis, zero within them: bounds from 2 to 4
      // and a centre at 0 give 2.
      const glm::vec3 d = glm::max(glm::max(p.box.min - *center, *center - p.box.max), glm::vec3(0.0f));
      if (glm::dot(d, d) > reach2) return;
    }
    gathered_.push_back({p.serial, p.collider, &p.shape, &p.box});
  };
  // Large colliders count as binned too, so equality means the cells are empty.
  if (binnedCount_ > large_.size()) {
    const glm::ivec4 want(CellOf(box.min.x, inverseCell_), CellOf(box.min.z, inverseCell_),
                          CellOf(box.max.x, inverseCell_), CellOf(box.max.z, inverseCell_));
    const glm::ivec4 cells(std::max(want.x, populated_.x), std::max(want.y, populated_.y),
                           std::min(want.z, populated_.z), std::min(want.w, populated_.w));
    if (cells.x <= cells.z && cells.y <= cells.w) {
      // Null means the box covers too many cells to be worth visiting, not that nothing was found:
      // with 10 binned, from 75 cells on. The caller must handle it.
      if (CellCount(cells) > static_cast<std::int64_t>(binnedCount_) + 64) return nullptr;
      // A sphere skips the cells its circle over x and z misses (with a hair of slack).
      const double c = static_cast<double>(cell_);
      const double reach = static_cast<double>(radius) + c * 1e-3;
      ForEachCell(cells, [&](int x, int z) {
        if (center) {
          // The distance along x to the cell's span: with an edge of 2, cell 3 spans 6..8, so a
          // centre at 1 is 5 away.
          const double dx =
              std::max({static_cast<double>(x) * c - center->x, 0.0, center->x - (x + 1.0) * c});
          const double dz =
              std::max({static_cast<double>(z) * c - center->z, 0.0, center->z - (z + 1.0) * c});
          if (dx * dx + dz * dz > reach * reach) return;
        }
        VisitCell(x, z, stamp, take);
      });
    }
  }
  // Large colliders are in no cell and are listed once each, so they need no stamp.
  for (std::uint32_t slot : large_) take(proxies_[slot]);
  return &gathered_;
}

}  // namespace eng::physics_detail
