/*
 * Hashes everything that goes into a mesh and turns the geometry of one tile into Detour data. The
 * hash functions each take a running hash and return it extended, so ContentHash can chain them
 * into one key. BuildNavTile keeps nothing between calls: triangles and boxes become solid spans
 * in a voxel heightfield, which is filtered, compacted, eroded by the agent radius, split into
 * regions, traced into contours and meshed into polygons. Each stage reads the one before it, so
 * their order is fixed. A tile that runs out of walkable surface on the way ends early, as a
 * success with no data.
 */
#include "engine/nav/NavMeshBuilder.h"

#include "engine/nav/NavTileBuild.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace engine {

// FNV-1a: xor a byte in, then multiply, with the 64-bit product wrapping. Passing an earlier
// result as the seed continues that hash, and a size of zero gives the seed back unchanged.
uint64_t Fnv1a64(const void* data, size_t size, uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t h = seed;
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

namespace {

// Hashed ahead of everything else in ContentHash. Raise it when the build starts giving different
// output for the same input, or whole meshes cached earlier would still match.
constexpr uint32_t kHashVersion = 2;

// One overload per Recast type lets a single unique_ptr alias own them all, so the early returns
// in BuildNavTile release whatever was allocated so far.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RcPtr = std::unique_ptr<T, RecastDeleter>;

// Fills the columns of the heightfield inside a (possibly rotated) box with one solid span.
void RasterizeSolidBox(rcContext& ctx, rcHeightfield& hf, const NavGeometry::SolidBox& box,
                       unsigned char area, int mergeThreshold) {
    Vector3 lo = box.center, hi = box.center;
    // World bounds of the rotated box. Bit i of the corner number picks the sign of half axis i:
    // corner 5 (binary 101) is the centre plus axis 0, minus axis 1, plus axis 2.
    for (int corner = 0; corner < 8; ++corner) {
        Vector3 p = box.center;
        for (int i = 0; i < 3; ++i) p += box.halfAxes[i] * ((corner >> i) & 1 ? 1.0f : -1.0f);
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    const float cs = hf.cs, ch = hf.ch;
    // Only columns under those bounds are visited, clamped to the grid. A box far off to one side
    // gives a first index above the last, and the loops do nothing.
    const int x0 = std::max(0, static_cast<int>((lo.x - hf.bmin[0]) / cs));
    const int x1 = std::min(hf.width - 1, static_cast<int>((hi.x - hf.bmin[0]) / cs));
    const int z0 = std::max(0, static_cast<int>((lo.z - hf.bmin[2]) / cs));
    const int z1 = std::min(hf.height - 1, static_cast<int>((hi.z - hf.bmin[2]) / cs));
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            // The vertical line through the cell centre against the box's three slabs.
            Vector3 p{hf.bmin[0] + (x + 0.5f) * cs, 0, hf.bmin[2] + (z + 0.5f) * cs};
            // The range of y inside the box starts unbounded, and each slab that the line crosses
            // at an angle narrows it.
            float ymin = -1e30f, ymax = 1e30f;
            bool inside = true;
            for (int i = 0; i < 3 && inside; ++i) {
                Vector3 a = box.halfAxes[i];
                float len2 = a.sqrMagnitude();
                // An axis of no length has no direction to test and would divide by zero, so a box
                // flattened to nothing on one axis adds no span.
                if (len2 < 1e-12f) {
                    inside = false;
                    break;
                }
                // s(y) = dot(p + y*up - c, a) / |a|^2 must lie in [-1, 1].
                float s0 = Vector3::Dot(p - box.center, a) / len2, ds = a.y / len2;
                // The axis is level, so moving up the line does not change s. The slab then holds
                // either the whole line or none of it.
                if (std::fabs(ds) < 1e-9f) {
                    inside = std::fabs(s0) <= 1;
                    continue;
                }
                // Heights where the line enters and leaves the slab; a negative ds swaps them,
                // hence the min and max below. An upright axis of length 1 with the box centre at
                // y = 2 gives s0 = -2 and ds = 1, so the range is 1 to 3.
                float ya = (-1 - s0) / ds, yb = (1 - s0) / ds;
                ymin = std::max(ymin, std::min(ya, yb));
                ymax = std::min(ymax, std::max(ya, yb));
            }
            if (!inside || ymax <= ymin) continue;
            // Rounded outward so the span covers the box. With 0.2 m cells, a box from 0.5 to 1.1
            // m above the grid floor fills cells 2 to 6.
            int smin = static_cast<int>(std::floor((ymin - hf.bmin[1]) / ch));
            int smax = static_cast<int>(std::ceil((ymax - hf.bmin[1]) / ch));
            // The bottom stays one below the maximum, so the top always has room to be at least
            // one cell higher and a very thin box still leaves a span.
            smin = std::clamp(smin, 0, RC_SPAN_MAX_HEIGHT - 1);
            smax = std::clamp(smax, smin + 1, RC_SPAN_MAX_HEIGHT);
            rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin),
                      static_cast<unsigned short>(smax), area, mergeThreshold);
        }
}

// A walkable box's top is walkable only when its most upward face is not too steep.
unsigned char SolidBoxArea(const NavGeometry::SolidBox& box, float minNormalY) {
    // The caller still rasterizes such a box, so it blocks space without offering a floor.
    if (box.area == NavArea::NotWalkable) return RC_NULL_AREA;
    float best = 0;
    // Either end of an axis can be the upper face, so the sign is dropped. With a 45 degree limit
    // (0.707), a box tipped 50 degrees about a level axis still passes: its old top has y 0.643,
    // but the side that turned upward has 0.766.
    for (const Vector3& a : box.halfAxes) best = std::max(best, std::fabs(a.normalized().y));
    return best >= minNormalY ? static_cast<unsigned char>(box.area) : RC_NULL_AREA;
}

}  // namespace

// A setting that affects the build has to be listed here; otherwise changing it would leave the
// key as it was and an outdated mesh would be loaded.
uint64_t NavHashSettings(const NavMeshBuildSettings& s, uint64_t h) {
    return NavHashFloats(
        {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope,
         s.maxEdgeLength, s.maxSimplificationError, static_cast<float>(s.minRegionSize),
         static_cast<float>(s.mergeRegionSize), s.detailSampleDistance, s.detailSampleMaxError,
         static_cast<float>(s.tileSize)},
        h);
}

// The half axes carry rotation and scale as well as size, so turning a box in place changes the
// hash too.
uint64_t NavHashBox(const NavGeometry::SolidBox& b, uint64_t h) {
    const Vector3* a = b.halfAxes;
    return NavHashFloats({b.center.x, b.center.y, b.center.z, a[0].x, a[0].y, a[0].z, a[1].x,
                          a[1].y, a[1].z, a[2].x, a[2].y, a[2].z, static_cast<float>(b.area)},
                         h);
}

uint64_t NavHashLink(const NavOffMeshLinkData& l, uint64_t h) {
    h = NavHashFloats({l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z, l.radius}, h);
    unsigned char tail[2] = {static_cast<unsigned char>(l.bidirectional),
                             static_cast<unsigned char>(l.area)};
    return Fnv1a64(tail, sizeof tail, h);
}

// The hash depends on order: the same boxes or links gathered in another sequence give another
// key, which costs a rebuild but not a wrong mesh.
uint64_t NavMeshBuildInput::ContentHash() const {
    uint64_t h = Fnv1a64(&kHashVersion, sizeof kHashVersion);
    h = NavHashSettings(settings, h);
    h = NavHashVector(geometry.vertices, h);
    h = NavHashVector(geometry.triangles, h);
    h = NavHashVector(geometry.areas, h);
    for (const auto& b : geometry.boxes) h = NavHashBox(b, h);
    for (const auto& l : links) h = NavHashLink(l, h);
    return h;
}

// Returns false only with a reason in error. True with an empty out means the tile has nothing to
// walk on. Both out and polygons are filled at the very end, so a failed build leaves them empty
// and zero. Each link needs an entry at the same index in linkIds.
bool BuildNavTile(const NavTileInput& in, const NavMeshBuildSettings& s,
                  std::vector<unsigned char>& out, int& polygons, std::string& error) {
    out.clear();
    polygons = 0;
    const int ntris = static_cast<int>(in.areas.size());
    const int nverts = static_cast<int>(in.vertices.size() / 3);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounding goes against the agent: height and radius up, climb down. A radius of 0.4 m in 0.3
    // m cells is 1.33 and becomes 2 cells.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // The settings give the side of a square, Recast wants its area: 8 cells per side means 64
    // cells.
    cfg.minRegionArea = s.minRegionSize * s.minRegionSize;
    cfg.mergeRegionArea = s.mergeRegionSize * s.mergeRegionSize;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    cfg.tileSize = s.tileSize;
    cfg.borderSize = NavTileBorderCells(s);
    // The grid is wider than the tile by a border on each side, and bmin and bmax below are padded
    // to match. Geometry just across the edge then takes part in erosion and regions, which lets
    // separately built neighbours meet at the seam.
    cfg.width = cfg.height = cfg.tileSize + 2 * cfg.borderSize;
    const float tileWidth = s.tileSize * s.cellSize, pad = cfg.borderSize * cfg.cs;
    cfg.bmin[0] = in.x * tileWidth - pad;
    cfg.bmin[1] = in.minY;
    cfg.bmin[2] = in.z * tileWidth - pad;
    cfg.bmax[0] = (in.x + 1) * tileWidth + pad;
    cfg.bmax[1] = in.maxY + s.agentHeight;  // room above the highest floor
    cfg.bmax[2] = (in.z + 1) * tileWidth + pad;

    rcContext ctx(false);
    RcPtr<rcHeightfield> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                                    cfg.ch)) {
        error = "could not allocate the heightfield";
        return false;
    }
    if (ntris > 0 && !rcRasterizeTriangles(&ctx, in.vertices.data(), nverts, in.triangles.data(),
                                           in.areas.data(), ntris, *hf, cfg.walkableClimb)) {
        error = "could not rasterize the geometry";
        return false;
    }
    const float minNormalY = std::cos(s.agentMaxSlope * 3.14159265f / 180.0f);
    // Triangles mark only surfaces; the boxes fill their inside, so no floor is found within them.
    // This has to precede the filters, which judge each span by its neighbours and the gap above
    // it.
    for (const auto& box : in.boxes)
        RasterizeSolidBox(ctx, *hf, box, SolidBoxArea(box, minNormalY), cfg.walkableClimb);
    // First makes low steps within climbing reach walkable, then drops ledges, then drops floors
    // without enough headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
        error = "could not build the compact heightfield";
        return false;
    }
    // The compact copy holds all that later stages read, so the larger field is freed now to keep
    // peak memory down.
    hf.reset();
    if (chf->spanCount == 0) return true;  // nothing solid in this tile
    // Erosion comes first so that regions cover only places where the agent's centre may be. The
    // region step needs the distance field.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "could not build walkable regions";
        return false;
    }

    RcPtr<rcContourSet> cset(rcAllocContourSet());
    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!cset || !pmesh || !dmesh ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        error = "could not build contours";
        return false;
    }
    if (cset->nconts == 0) return true;  // nothing walkable in this tile
    if (!rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *dmesh)) {
        error = "could not build polygons";
        return false;
    }
    if (pmesh->npolys == 0) return true;
    // Recast leaves the flags at zero, and a Detour filter rejects a polygon that shares no flag
    // with its include mask, so an unset polygon could never be used.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == static_cast<unsigned char>(NavArea::Drivable)
                              ? NavPolyFlags::Drive
                              : NavPolyFlags::Walk;

    const int nlinks = static_cast<int>(in.links.size());
    // Parallel arrays in the layout Detour expects: six floats per link in linkVerts, one entry
    // per link in the others.
    std::vector<float> linkVerts, linkRadii;
    std::vector<unsigned char> linkDirs, linkAreas;
    std::vector<unsigned short> linkFlags;
    std::vector<unsigned int> linkIds;
    for (int i = 0; i < nlinks; ++i) {
        const auto& l = in.links[i];
        linkVerts.insert(linkVerts.end(),
                         {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z});
        linkRadii.push_back(l.radius);
        linkDirs.push_back(l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
        linkAreas.push_back(static_cast<unsigned char>(l.area));
        linkFlags.push_back(l.area == NavArea::Drivable ? NavPolyFlags::Drive : NavPolyFlags::Walk);
        linkIds.push_back(in.linkIds[i]);
    }

    // Only borrows pointers into pmesh, dmesh and the link arrays, so these must outlive the
    // dtCreateNavMeshData call.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.offMeshConVerts = linkVerts.data();
    params.offMeshConRad = linkRadii.data();
    params.offMeshConDir = linkDirs.data();
    params.offMeshConAreas = linkAreas.data();
    params.offMeshConFlags = linkFlags.data();
    params.offMeshConUserID = linkIds.data();
    params.offMeshConCount = nlinks;
    // These three are in metres, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = in.x;
    // Detour calls the second grid axis y; here it is world z.
    params.tileY = in.z;
    params.tileLayer = 0;
    // Taken from the polygon mesh, not from cfg: Recast has already removed the border there,
    // while the cfg bounds are still padded.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "could not create navigation data (too many vertices in the tile?)";
        return false;
    }
    // Detour allocated the buffer, so it is copied out and released with Detour's own dtFree.
    out.assign(data, data + size);
    dtFree(data);
    polygons = pmesh->npolys;
    return true;
}

}  // namespace engine
