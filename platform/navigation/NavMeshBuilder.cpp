#include "platform/navigation/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/Log.h"
#include "platform/navigation/NavMeshSource.h"

namespace eng {
namespace {

constexpr unsigned short kWalkFlag = 1;  // every walkable polygon; the default filter takes it

// Recast's messages go to the engine log; its timers stay off (no wall clock).
class BuildContext : public rcContext {
 public:
  BuildContext() : rcContext(true) { enableTimer(false); }

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    const std::string text = "Navigation mesh build: " + std::string(msg, static_cast<std::size_t>(len));
    if (category == RC_LOG_ERROR) log::Error(text);
    if (category == RC_LOG_WARNING) log::Warning(text);
  }
};

struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// An obstacle's outline on the ground (convex, x-z) and its height range.
struct Footprint {
  std::vector<float> outline;  // x, y, z each
  float minY = 0.0f;
  float maxY = 0.0f;
};

float Cross2D(const glm::vec3& o, const glm::vec3& a, const glm::vec3& b) {
  return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

Footprint MakeFootprint(std::vector<glm::vec3> corners) {
  Footprint f;
  f.minY = f.maxY = corners.front().y;
  for (const glm::vec3& c : corners) {
    f.minY = std::min(f.minY, c.y);
    f.maxY = std::max(f.maxY, c.y);
  }
  // Convex hull in x-z (monotone chain).
  std::sort(corners.begin(), corners.end(),
            [](const glm::vec3& a, const glm::vec3& b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
  std::vector<glm::vec3> hull(2 * corners.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    while (k >= 2 && Cross2D(hull[k - 2], hull[k - 1], corners[i]) <= 0.0f) --k;
    hull[k++] = corners[i];
  }
  for (std::size_t i = corners.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross2D(hull[k - 2], hull[k - 1], corners[i]) <= 0.0f) --k;
    hull[k++] = corners[i];
  }
  hull.resize(k > 0 ? k - 1 : 0);
  for (const glm::vec3& h : hull) f.outline.insert(f.outline.end(), {h.x, f.minY, h.z});
  return f;
}

}  // namespace

void NavMeshFree::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

NavMeshPtr BuildNavMesh(const NavMeshSettings& st, const std::vector<const NavMeshSource*>& sources,
                        int* polygons) {
  *polygons = 0;
  // Walkable geometry first, obstacles after: where spans merge, the later obstacle's top wins.
  std::vector<float> walkVerts, blockVerts;
  std::vector<int> walkTris, blockTris;
  std::vector<Footprint> footprints;
  for (const NavMeshSource* source : sources) {
    if (source->walkable) {
      source->AppendTriangles(walkVerts, walkTris);
    } else {
      source->AppendTriangles(blockVerts, blockTris);
      footprints.push_back(MakeFootprint(source->WorldCorners()));
    }
  }
  if (walkTris.empty()) return nullptr;

  const int walkVertCount = static_cast<int>(walkVerts.size() / 3);
  const int walkTriCount = static_cast<int>(walkTris.size() / 3);
  const int blockVertCount = static_cast<int>(blockVerts.size() / 3);
  const int blockTriCount = static_cast<int>(blockTris.size() / 3);

  rcConfig cfg{};
  cfg.cs = st.cellSize;
  cfg.ch = st.cellHeight;
  cfg.walkableSlopeAngle = st.maxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(st.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(st.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(st.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;  // cells; smaller islands are dropped
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(walkVerts.data(), walkVertCount, cfg.bmin, cfg.bmax);
  if (blockVertCount > 0) {
    float bmin[3], bmax[3];
    rcCalcBounds(blockVerts.data(), blockVertCount, bmin, bmax);
    rcVmin(cfg.bmin, bmin);
    rcVmax(cfg.bmax, bmax);
  }
  cfg.bmax[1] += st.agentHeight;  // room above the highest surface for its clearance
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  BuildContext ctx;
  auto fail = [](const char* step) {
    log::Error(std::string("Navigation mesh build failed: ") + step);
    return nullptr;
  };

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("heightfield");
  std::vector<unsigned char> walkAreas(static_cast<std::size_t>(walkTriCount), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, walkVerts.data(), walkVertCount, walkTris.data(),
                          walkTriCount, walkAreas.data());
  if (!rcRasterizeTriangles(&ctx, walkVerts.data(), walkVertCount, walkTris.data(), walkAreas.data(),
                            walkTriCount, *solid, cfg.walkableClimb))
    return fail("rasterising the ground");
  if (blockTriCount > 0) {
    std::vector<unsigned char> blockAreas(static_cast<std::size_t>(blockTriCount), RC_NULL_AREA);
    if (!rcRasterizeTriangles(&ctx, blockVerts.data(), blockVertCount, blockTris.data(), blockAreas.data(),
                              blockTriCount, *solid, cfg.walkableClimb))
      return fail("rasterising the obstacles");
  }
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
    return fail("compact heightfield");
  solid.reset();
  // An obstacle also clears the ground its outline covers, down to an agent's height below
  // it, so a thin or low one (lower than a step) is not walked over. Before the erosion, so the
  // radius is kept clear around it too.
  for (const Footprint& f : footprints)
    if (f.outline.size() >= 9)
      rcMarkConvexPolyArea(&ctx, f.outline.data(), static_cast<int>(f.outline.size() / 3),
                           f.minY - st.agentHeight, f.maxY + cfg.ch, RC_NULL_AREA, *compact);
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) return fail("erosion");
  if (!rcBuildDistanceField(&ctx, *compact)) return fail("distance field");
  if (!rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("regions");

  std::unique_ptr<rcContourSet, ContoursDeleter> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return fail("contours");
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return fail("polygons");
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
  if (!detail ||
      !rcBuildPolyMeshDetail(&ctx, *poly, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    return fail("detail mesh");
  if (poly->npolys == 0) return nullptr;  // nothing wide enough for an agent
  // One tile holds at most 65,534 vertices (16-bit indices); the battlefield needs a few hundred.
  if (poly->nverts >= 0xffff) return fail("too many vertices for one tile; make the cells larger");
  for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  // Recast puts a surface on the voxel boundary above it. Lowered by one voxel, the mesh reads
  // ground on a boundary (the lowest ground always is) at its true height, and any other within
  // a voxel below it.
  for (int i = 0; i < detail->nverts; ++i) detail->verts[3 * i + 1] -= cfg.ch;

  dtNavMeshCreateParams params{};
  params.verts = poly->verts;
  params.vertCount = poly->nverts;
  params.polys = poly->polys;
  params.polyAreas = poly->areas;
  params.polyFlags = poly->flags;
  params.polyCount = poly->npolys;
  params.nvp = poly->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = st.agentHeight;
  params.walkableRadius = st.agentRadius;
  params.walkableClimb = st.maxClimb;
  rcVcopy(params.bmin, poly->bmin);
  rcVcopy(params.bmax, poly->bmax);
  params.bmin[1] -= cfg.ch;
  params.bmax[1] -= cfg.ch;
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("Detour tile data");

  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh) {
    dtFree(data);
    return fail("Detour mesh");
  }
  if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return fail("Detour mesh");
  }
  *polygons = poly->npolys;
  return mesh;
}

}  // namespace eng
