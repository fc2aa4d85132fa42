/*
 * Builds, installs and queries the one navigation mesh, with Detour doing the path work. Build
 * hashes its input, takes a tile set from the cache or makes a new one, and hands it to Install,
 * which puts a Detour mesh, query and crowd into the shared Runtime. The public queries first snap
 * their start to the mesh with FindNearest, which fails when nothing is installed. NavMeshSystem
 * steps the crowd between the PreStep and PostStep of agents and obstacles. DestroyRuntime must
 * tell agents before the crowd is freed, because they hold indices into it.
 */
#include "engine/nav/NavMesh.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cstring>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavRuntime.h"
#include "engine/nav/OffMeshLink.h"
#include "engine/runtime/Log.h"

namespace engine {
namespace navdetail {

// Created on first call. Its mesh, query and crowd are set together at the end of Install and
// nulled together by DestroyRuntime, so testing one of them is enough.
Runtime& Get() {
    static Runtime runtime;
    return runtime;
}

namespace {

// Steps the crowd before Update, so game code sees this frame's agent state.
class NavMeshSystem final : public System {
public:
    void PreUpdate() override {
        float dt = Time::deltaTime();
        if (dt <= 0 || !Get().crowd) return;
        // Iterating over copies keeps these loops valid if a step registers or removes an agent or
        // obstacle.
        auto agents = Get().agents;
        auto obstacles = Get().obstacles;
        // PreStep feeds positions and parameters into the crowd, so it must run before update;
        // PostStep reads the results back out.
        for (NavMeshObstacle* o : obstacles) o->PreStep();
        for (NavMeshAgent* a : agents) a->PreStep();
        Get().crowd->update(dt, nullptr);
        for (NavMeshObstacle* o : obstacles) o->PostStep();
        for (NavMeshAgent* a : agents) a->PostStep(dt);
    }
};

NavMeshSystem& TheSystem() {
    static NavMeshSystem system;
    return system;
}

// The index is itself a set of area bits. With neither bit set the include flags are 0, and Detour
// then lets no polygon pass.
dtQueryFilter MakeFilter(int index) {
    dtQueryFilter f;
    unsigned short include = 0;
    if (index & NavAreaMask::Walkable) include |= NavPolyFlags::Walk;
    if (index & NavAreaMask::Drivable) include |= NavPolyFlags::Drive;
    f.setIncludeFlags(include);
    f.setExcludeFlags(0);
    return f;
}

// Agents forget their crowd indices first, then the crowd and query go before the mesh they point
// into. Detour's free functions accept null, so this also works with nothing installed.
void DestroyRuntime() {
    Runtime& rt = Get();
    for (NavMeshAgent* a : rt.agents) a->OnMeshReplaced();
    for (NavMeshObstacle* o : rt.obstacles) o->OnMeshReplaced();
    dtFreeCrowd(rt.crowd);
    dtFreeNavMeshQuery(rt.query);
    dtFreeNavMesh(rt.mesh);
    rt.crowd = nullptr;
    rt.query = nullptr;
    rt.mesh = nullptr;
}

// Smallest power of two not below v: 5 gives 8, 8 stays 8, and 0 or 1 gives 1.
unsigned NextPow2(unsigned v) {
    unsigned p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Rounds down, which is exact for the powers of two passed in here: 4096 gives 12. Both 0 and 1
// give 0.
unsigned Log2(unsigned v) {
    unsigned r = 0;
    while (v >>= 1) ++r;
    return r;
}

// Takes a copy of the tiles; false (and nothing installed, `error` says why) when Detour
// rejects them.
bool Install(const NavTileSet& set, int& polygons, std::string& error) {
    // The old mesh goes before the new one is checked, so a failure below leaves no mesh at all.
    DestroyRuntime();
    Runtime& rt = Get();
    int maxPolys = 1;
    for (const NavTile& t : set.tiles) {
        if (t.data.size() < sizeof(dtMeshHeader)) {
            error = "a tile is too short to be Detour data";
            return false;
        }
        // Copying the header out avoids reading the struct through a byte pointer that may not be
        // aligned for it. The size check above keeps the copy inside the tile.
        dtMeshHeader header;
        std::memcpy(&header, t.data.data(), sizeof header);
        maxPolys = std::max(maxPolys, header.polyCount);
    }
    dtNavMeshParams params{};
    params.tileWidth = params.tileHeight = set.tileWidth;
    params.maxTiles =
        static_cast<int>(NextPow2(static_cast<unsigned>(std::max<size_t>(1, set.tiles.size()))));
    // Detour takes the bits for tiles and polygons from these limits, hence the rounding. 100
    // tiles with at most 3000 polygons become 128 and 4096, or 7 + 12 = 19 bits, which fits. 1000
    // tiles of up to 5000 become 1024 and 8192, or 23 bits, and are refused.
    params.maxPolys = static_cast<int>(NextPow2(static_cast<unsigned>(maxPolys)));
    // Polygon references are 32 bits: tile bits and polygon bits share 22 of them.
    if (Log2(static_cast<unsigned>(params.maxTiles)) +
            Log2(static_cast<unsigned>(params.maxPolys)) >
        22) {
        error = std::to_string(set.tiles.size()) + " tiles of up to " + std::to_string(maxPolys) +
                " polygons do not fit Detour's polygon references";
        return false;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        if (mesh) dtFreeNavMesh(mesh);
        error = "Detour could not set up the mesh";
        return false;
    }
    polygons = 0;
    for (const NavTile& t : set.tiles) {
        // Detour writes links into the tile data and, with DT_TILE_FREE_DATA, frees it along with
        // the mesh. It therefore needs its own buffer from dtAlloc, and the caller's set stays
        // unchanged for caching.
        auto* buffer = static_cast<unsigned char*>(dtAlloc(t.data.size(), DT_ALLOC_PERM));
        if (!buffer) {
            dtFreeNavMesh(mesh);
            error = "out of memory";
            return false;
        }
        std::memcpy(buffer, t.data.data(), t.data.size());
        if (dtStatusFailed(mesh->addTile(buffer, static_cast<int>(t.data.size()), DT_TILE_FREE_DATA,
                                         0, nullptr))) {
            // A rejected tile was not taken over by the mesh, so this buffer is freed by hand.
            // Tiles added earlier go with the mesh.
            dtFree(buffer);
            dtFreeNavMesh(mesh);
            error =
                "Detour rejected tile (" + std::to_string(t.x) + ", " + std::to_string(t.z) + ")";
            return false;
        }
        polygons += reinterpret_cast<const dtMeshHeader*>(buffer)->polyCount;
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtCrowd* crowd = dtAllocCrowd();
    if (!query || !crowd || dtStatusFailed(query->init(mesh, 4096)) ||
        !crowd->init(kMaxCrowdAgents, kMaxAgentRadius, mesh)) {
        error = "Detour could not set up queries";
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        return false;
    }
    // The crowd's filters must match those in Filter(), because an agent uses the same FilterIndex
    // for its planned path and for its crowd filter slot.
    for (int i = 0; i < 4; ++i) *crowd->getEditableFilter(i) = MakeFilter(i);
    dtObstacleAvoidanceParams avoidance;
    // Starts from the crowd's current values and changes just the sampling pattern. Slot 0 is the
    // one NavMeshAgent::Attach selects.
    std::memcpy(&avoidance, crowd->getObstacleAvoidanceParams(0), sizeof avoidance);
    avoidance.adaptiveDivs = 7;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 3;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    // Published only once everything has succeeded, so the runtime does not hold a half-built set.
    rt.mesh = mesh;
    rt.query = query;
    rt.crowd = crowd;
    return true;
}

}  // namespace

// Searches the world's list instead of keeping a flag, so repeated calls add the system once, and
// it is added again if the list no longer holds it.
void EnsureSystem() {
    World& w = World::Get();
    const auto& list = w.systems();
    if (std::find(list.begin(), list.end(), &TheSystem()) == list.end())
        w.AddSystem(&TheSystem(), 50);
}

const dtQueryFilter& Filter(int areaMask) {
    static const dtQueryFilter filters[4] = {MakeFilter(0), MakeFilter(1), MakeFilter(2),
                                             MakeFilter(3)};
    return filters[FilterIndex(areaMask)];
}

// Searches a box of the given half extents around p. Detour reports success with a zero reference
// when the box holds no matching polygon, so ref is tested as well. On failure onMesh is left
// unset.
bool FindNearest(Vector3 p, Vector3 halfExtents, int areaMask, dtPolyRef& ref, Vector3& onMesh) {
    Runtime& rt = Get();
    ref = 0;
    if (!rt.query) return false;
    float pos[3], ext[3], nearest[3];
    FromVector(p, pos);
    FromVector(halfExtents, ext);
    if (dtStatusFailed(rt.query->findNearestPoly(pos, ext, &Filter(areaMask), &ref, nearest)) ||
        !ref)
        return false;
    onMesh = ToVector(nearest);
    return true;
}

// Plans from a start already on the mesh to the target snapped within 2 units sideways and 4 up or
// down. On success polys is not empty and end lies on its last polygon; on PathInvalid end is not
// written.
NavMeshPathStatus FindPolyPath(dtPolyRef startRef, Vector3 start, Vector3 target, int areaMask,
                               std::vector<dtPolyRef>& polys, Vector3& end) {
    Runtime& rt = Get();
    polys.clear();
    dtPolyRef endRef = 0;
    Vector3 endOnMesh;
    if (!rt.query || !startRef || !FindNearest(target, {2, 4, 2}, areaMask, endRef, endOnMesh))
        return NavMeshPathStatus::PathInvalid;
    float s[3], e[3];
    FromVector(start, s);
    FromVector(endOnMesh, e);
    polys.resize(kMaxPathPolys);
    int n = 0;
    dtStatus st = rt.query->findPath(startRef, endRef, s, e, &Filter(areaMask), polys.data(), &n,
                                     kMaxPathPolys);
    polys.resize(n > 0 ? n : 0);
    if (dtStatusFailed(st) || n == 0) return NavMeshPathStatus::PathInvalid;
    // Anything that stops short of the target polygon is partial, including a path cut off at
    // kMaxPathPolys.
    if (polys.back() == endRef && !(st & DT_PARTIAL_RESULT)) {
        end = endOnMesh;
        return NavMeshPathStatus::PathComplete;
    }
    // Ends at the point of the last reached polygon closest to the goal, or at the start if Detour
    // cannot give one.
    float closest[3];
    if (dtStatusFailed(rt.query->closestPointOnPoly(polys.back(), e, closest, nullptr)))
        dtVcopy(closest, s);
    end = ToVector(closest);
    return NavMeshPathStatus::PathPartial;
}

// Pulls the polygon corridor into a line of corners and adds up its segments. With no query, no
// polygons or a failed search it returns the direct distance and leaves corners alone.
float StraightLength(const dtPolyRef* polys, int count, Vector3 start, Vector3 end,
                     std::vector<Vector3>* corners) {
    Runtime& rt = Get();
    if (!rt.query || count <= 0) return Vector3::Distance(start, end);
    constexpr int kMaxCorners = 64;
    float s[3], e[3], pts[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    int n = 0;
    FromVector(start, s);
    FromVector(end, e);
    if (dtStatusFailed(
            rt.query->findStraightPath(s, e, polys, count, pts, flags, nullptr, &n, kMaxCorners)) ||
        n == 0)
        return Vector3::Distance(start, end);
    float length = 0;
    Vector3 prev = start;
    for (int i = 0; i < n; ++i) {
        Vector3 c = ToVector(&pts[i * 3]);
        if (corners) corners->push_back(c);
        length += Vector3::Distance(prev, c);
        prev = c;
    }
    // Past the corner buffer, count the rest as a straight line.
    if (!(flags[n - 1] & DT_STRAIGHTPATH_END)) length += Vector3::Distance(prev, end);
    return length;
}

}  // namespace navdetail

using namespace navdetail;

// Corners (0,0,0), (3,0,0) and (3,0,4) give 3 + 4 = 7. Fewer than two corners give 0.
float NavMeshPath::Length() const {
    float total = 0;
    for (size_t i = 1; i < corners.size(); ++i)
        total += Vector3::Distance(corners[i - 1], corners[i]);
    return total;
}

// Disabled sources and links are left out. Link ends are taken in world space.
NavMeshBuildInput NavMesh::CollectInput(Scene& scene, const NavMeshBuildSettings& settings) {
    NavMeshBuildInput input;
    input.settings = settings;
    scene.ForEachObject(
        [&](GameObject* go) {
            for (NavMeshSource* s : go->GetComponents<NavMeshSource>())
                if (s->enabled()) s->CollectGeometry(input.geometry);
            for (OffMeshLink* l : go->GetComponents<OffMeshLink>())
                if (l->enabled())
                    input.links.push_back(
                        {l->worldStart(), l->worldEnd(), l->radius, l->bidirectional, l->area});
        },
        false);
    return input;
}

NavMeshBuildStats NavMesh::BuildFromScene(Scene& scene, const std::string& cacheDir,
                                          const NavMeshBuildSettings& settings) {
    return Build(CollectInput(scene, settings), cacheDir);
}

// Replaces the current mesh, and on failure leaves none, with the reason in stats.error.
NavMeshBuildStats NavMesh::Build(const NavMeshBuildInput& input, const std::string& cacheDir) {
    auto started = std::chrono::steady_clock::now();
    NavMeshBuildStats stats;
    stats.inputTriangles = input.geometry.triangleCount();
    stats.inputHash = input.ContentHash();
    EnsureSystem();

    // The whole mesh (or the failure it ended in last time) under the input's hash.
    NavTileSet set;
    std::vector<unsigned char> payload;
    const std::string cachePath =
        cacheDir.empty() ? "" : NavMeshCachePath(cacheDir, stats.inputHash);
    std::string problem;
    if (!cachePath.empty() && ReadNavMeshCache(cachePath, stats.inputHash, payload, problem)) {
        stats.fromCache = DeserializeTileSet(payload, set);
        if (!stats.fromCache) problem = "unreadable tile list";
    }
    // A read that fails with no problem text goes to the rebuild without a warning.
    if (!problem.empty())
        Log::Warning("Navigation cache " + cachePath + " ignored (" + problem + "); rebuilding");
    if (!stats.fromCache) {
        set = BuildNavMeshTiles(input, cacheDir, stats);
        // A failed build is serialized too, so the same input later reports the stored failure
        // without building again.
        payload = SerializeTileSet(set);
        if (!cachePath.empty() && !WriteNavMeshCache(cachePath, stats.inputHash, payload, problem))
            Log::Warning("Navigation cache not written: " + problem);
    }
    stats.tiles = static_cast<int>(set.tiles.size());
    // A set that carries a failure skips Install. A fresh set that Detour rejects also skips the
    // retry below, since rebuilding the same input would not help; its error comes from Install.
    std::string error = set.failure;
    if (error.empty() && !Install(set, stats.polygons, error) && stats.fromCache) {
        // A cached set Detour will not take is rebuilt once.
        Log::Warning("Navigation cache " + cachePath + " ignored (" + error + "); rebuilding");
        stats.fromCache = false;
        set = BuildNavMeshTiles(input, cacheDir, stats);
        payload = SerializeTileSet(set);
        error = set.failure;
        if (error.empty() && Install(set, stats.polygons, error) && !cachePath.empty())
            WriteNavMeshCache(cachePath, stats.inputHash, payload, problem);
    }
    if (!error.empty()) {
        stats.error = error;
        Log::Error(
            "Navigation mesh build failed: " + error +
            (stats.fromCache ? " (remembered from an earlier build of the same scene)" : ""));
        // A stored or fresh build failure never reached Install, so the previous mesh is still in
        // place and has to go here.
        DestroyRuntime();
        return stats;
    }
    stats.ok = true;
    stats.meshHash = Fnv1a64(payload.data(), payload.size());
    stats.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    return stats;
}

void NavMesh::Clear() {
    DestroyRuntime();
}

bool NavMesh::IsBuilt() {
    return Get().mesh != nullptr;
}

// The written test for maxDistance also turns away NaN. The normal in the result is plain up, not
// the slope of the surface.
bool NavMesh::SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = {};
    dtPolyRef ref;
    Vector3 p;
    if (!(maxDistance > 0) ||
        !FindNearest(source, {maxDistance, maxDistance, maxDistance}, areaMask, ref, p))
        return false;
    // The search box reaches further at its corners than maxDistance. With a limit of 2, a point
    // at (1.8, 0, 1.8) from the source is inside the box but about 2.55 away, so it is refused.
    float d = Vector3::Distance(source, p);
    if (d > maxDistance) return false;
    hit = {p, Vector3::up(), d, true};
    return true;
}

// The path is reset first, so a false return leaves it without corners and PathInvalid. The
// corners begin at the snapped start, not at from.
bool NavMesh::CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path) {
    path = {};
    dtPolyRef startRef;
    Vector3 start;
    if (!FindNearest(from, {2, 4, 2}, areaMask, startRef, start)) return false;
    std::vector<dtPolyRef> polys;
    Vector3 end;
    path.status = FindPolyPath(startRef, start, to, areaMask, polys, end);
    if (path.status == NavMeshPathStatus::PathInvalid) return false;
    path.corners.push_back(start);
    StraightLength(polys.data(), static_cast<int>(polys.size()), start, end, &path.corners);
    return true;
}

// Without a mesh the start cannot be snapped either, so the ray counts as blocked at distance 0.
bool NavMesh::Raycast(Vector3 from, Vector3 to, NavMeshHit& hit, int areaMask) {
    hit = {};
    dtPolyRef startRef;
    Vector3 start;
    Runtime& rt = Get();
    if (!FindNearest(from, {0.5f, 2, 0.5f}, areaMask, startRef, start)) {
        hit = {from, {}, 0, true};  // starting off the mesh blocks at once
        return true;
    }
    float s[3], e[3], t = 0, normal[3] = {0, 0, 0};
    FromVector(start, s);
    FromVector(to, e);
    dtPolyRef visited[kMaxPathPolys];
    int nvisited = 0;
    if (dtStatusFailed(rt.query->raycast(startRef, s, e, &Filter(areaMask), &t, normal, visited,
                                         &nvisited, kMaxPathPolys)))
        return false;
    // Detour leaves t at FLT_MAX when the ray met no wall. The hit then holds the target and full
    // distance, with its hit flag false.
    if (t == FLT_MAX) {
        hit = {to, {}, Vector3::Distance(start, to), false};
        return false;
    }
    // t is the fraction of the way covered: from x = 0 to x = 10 with t = 0.3, the wall is at x =
    // 3. Height is interpolated along the same line, not read from the mesh.
    Vector3 p = Vector3::Lerp(start, to, t);
    hit = {p, ToVector(normal), Vector3::Distance(start, p), true};
    return true;
}

}  // namespace engine
