// Splits the scene's geometry into tiles, builds the tiles that are not in the cache (in
// parallel: tiles are independent, so the result does not depend on the thread count), and
// packs the tile set for the whole-mesh cache file.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <thread>

#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavTileBuild.h"

namespace engine {

namespace {

// Goes into the hash first, so changing it changes the key of each tile and files cached under the
// old keys are no longer matched.
constexpr uint32_t kTileHashVersion = 1;
// Caps both the tiles that one triangle or box may span and the number of tiles in the whole
// scene.
constexpr long kMaxTiles = 1 << 16;

// Sorts by row (z), then column (x), so walking the tile map gives the same order on every run.
struct TileKey {
    int x, z;
    bool operator<(const TileKey& o) const { return z != o.z ? z < o.z : x < o.x; }
};

// Floors rather than truncates, so tiles left of the origin stay distinct: with 10 wide tiles,
// -0.5 lands in tile -1, where a plain cast would give 0.
int TileOf(float coordinate, float tileWidth) {
    return static_cast<int>(std::floor(coordinate / tileWidth));
}

// World bounds of a rotated box from its eight corners. Bit i of the corner number picks the sign
// of half axis i: corner 5 (binary 101) is +axis0, -axis1, +axis2.
void BoxBounds(const NavGeometry::SolidBox& box, Vector3& lo, Vector3& hi) {
    lo = hi = box.center;
    for (int corner = 0; corner < 8; ++corner) {
        Vector3 p = box.center;
        for (int i = 0; i < 3; ++i) p += box.halfAxes[i] * ((corner >> i) & 1 ? 1.0f : -1.0f);
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
}

// Faces steeper than the agent may climb are not walkable, whatever their source says.
std::vector<unsigned char> WalkableAreas(const NavGeometry& g, float maxSlope) {
    std::vector<unsigned char> areas = g.areas;
    // The limit compares against the y part of the unit normal: for 45 degrees it is about 0.707,
    // and flatter faces score higher, up to 1.
    const float minNormalY = std::cos(maxSlope * 3.14159265f / 180.0f);
    for (int i = 0; i < g.triangleCount(); ++i) {
        const float* a = &g.vertices[g.triangles[i * 3] * 3];
        const float* b = &g.vertices[g.triangles[i * 3 + 1] * 3];
        const float* c = &g.vertices[g.triangles[i * 3 + 2] * 3];
        float e0[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        float e1[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        // The cross product's direction follows the winding, so a face wound to look down gets a
        // negative y and loses its area.
        float n[3] = {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2],
                      e0[0] * e1[1] - e0[1] * e1[0]};
        float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // Zero-area triangles have no normal and are cleared too; testing the length first also
        // keeps the division from running on zero.
        if (len <= 0 || n[1] / len < minNormalY) areas[i] = 0;
    }
    return areas;
}

// The tile's cache key. Triangle indices are left out because they always run 0, 1, 2 and so on,
// and the height range because it follows from the vertices and boxes. Anything new that changes a
// tile's result must be hashed here, or stale files would still match.
uint64_t TileHash(const NavTileInput& t, const NavMeshBuildSettings& s) {
    uint64_t h = Fnv1a64(&kTileHashVersion, sizeof kTileHashVersion);
    h = NavHashSettings(s, h);
    const int where[2] = {t.x, t.z};
    h = Fnv1a64(where, sizeof where, h);
    h = NavHashVector(t.vertices, h);
    h = NavHashVector(t.areas, h);
    for (const auto& b : t.boxes) h = NavHashBox(b, h);
    for (const auto& l : t.links) h = NavHashLink(l, h);
    return NavHashVector(t.linkIds, h);
}

// Why nothing was walkable, in terms of the input, so a failed scene can be fixed.
std::string NoSurfaceReason(const std::vector<unsigned char>& areas,
                            const NavMeshBuildSettings& s) {
    // The areas arrive with steep faces already cleared, so a count above zero means slope is not
    // the reason and only solids or lack of room remain.
    const long upward =
        std::count_if(areas.begin(), areas.end(), [](unsigned char a) { return a != 0; });
    const std::string slope = std::to_string(static_cast<int>(s.agentMaxSlope));
    if (upward == 0)
        return "the geometry has no walkable surface: none of its " + std::to_string(areas.size()) +
               " triangles is a walkable face within " + slope + " degrees of level";
    return "the geometry has no walkable surface: " + std::to_string(upward) +
           " walkable faces, but solids cover them or none leaves room for an agent " +
           std::to_string(s.agentRadius).substr(0, 4) + " m wide and " +
           std::to_string(s.agentHeight).substr(0, 4) + " m tall";
}

}  // namespace

// Sorts the input into per-tile buckets, hashes each bucket, loads or builds its data, then
// gathers the results. On any failure the returned set has a failure text and no tiles.
NavTileSet BuildNavMeshTiles(const NavMeshBuildInput& input, const std::string& cacheDir,
                             NavMeshBuildStats& stats) {
    NavTileSet set;
    const NavGeometry& g = input.geometry;
    const NavMeshBuildSettings& s = input.settings;
    const int ntris = g.triangleCount();
    // The triangle count comes from the areas, so the index list must hold exactly three entries
    // for each of them.
    if (ntris == 0 || static_cast<int>(g.triangles.size()) != ntris * 3) {
        set.failure = "no walkable geometry";
        return set;
    }
    // Written as negated comparisons so that NaN sizes are rejected as well.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || s.tileSize < 16 || s.tileSize > 1024) {
        set.failure = "cell size and height must be positive and tiles 16 to 1024 cells wide";
        return set;
    }
    const float tileWidth = s.tileSize * s.cellSize;
    // Neighbours overlap by this much. With radius 0.5 and cells of 0.25 the border is 2 + 3 = 5
    // cells, so the pad is 1.25.
    const float pad = NavTileBorderCells(s) * s.cellSize;
    set.tileWidth = tileWidth;

    // The tiles each triangle and box reaches, border included.
    const std::vector<unsigned char> areas = WalkableAreas(g, s.agentMaxSlope);
    // Inserting into a map does not move existing entries, and the jobs below rely on that by
    // keeping pointers to these tiles.
    std::map<TileKey, NavTileInput> tiles;
    // Calls add once for each tile the padded bounds touch, creating tiles as needed. False means
    // the tile limit was passed, and the caller must then give up.
    auto reach = [&](Vector3 lo, Vector3 hi, auto&& add) {
        const int x0 = TileOf(lo.x - pad, tileWidth), x1 = TileOf(hi.x + pad, tileWidth);
        const int z0 = TileOf(lo.z - pad, tileWidth), z1 = TileOf(hi.z + pad, tileWidth);
        // Checked before the loops, so a single huge triangle is refused without first filling the
        // map.
        if (static_cast<long>(x1 - x0 + 1) * (z1 - z0 + 1) > kMaxTiles) return false;
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                NavTileInput& t = tiles[{x, z}];
                // Each add appends a vertex or a box, so this holds only on the first visit. The
                // height range is seeded here because starting from the default 0 would stretch a
                // tile at height 50 down to the origin.
                if (t.vertices.empty() && t.boxes.empty()) {
                    t.x = x;
                    t.z = z;
                    t.minY = lo.y;
                    t.maxY = hi.y;
                }
                t.minY = std::min(t.minY, lo.y);
                t.maxY = std::max(t.maxY, hi.y);
                add(t);
            }
        return tiles.size() <= static_cast<size_t>(kMaxTiles);
    };
    for (int i = 0; i < ntris; ++i) {
        const float* v[3];
        // Starts inside out, so the first vertex replaces both bounds.
        Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        for (int k = 0; k < 3; ++k) {
            const int index = g.triangles[i * 3 + k];
            if (index < 0 || static_cast<size_t>(index) * 3 + 2 >= g.vertices.size()) {
                set.failure =
                    "triangle " + std::to_string(i) + " names a vertex that does not exist";
                return set;
            }
            v[k] = &g.vertices[index * 3];
            lo = Vector3::Min(lo, {v[k][0], v[k][1], v[k][2]});
            hi = Vector3::Max(hi, {v[k][0], v[k][1], v[k][2]});
        }
        // One infinite or NaN term makes the whole sum non-finite (infinity minus infinity is
        // NaN), so one test covers all six values.
        if (!std::isfinite(lo.x + lo.y + lo.z + hi.x + hi.y + hi.z)) {
            set.failure =
                "triangle " + std::to_string(i) + " has a coordinate that is not a number";
            return set;
        }
        // Each tile gets its own copy of the three vertices, so its second triangle is always 3,
        // 4, 5. The area comes from the slope-checked list, not from the source.
        const bool ok = reach(lo, hi, [&](NavTileInput& t) {
            const int base = static_cast<int>(t.vertices.size() / 3);
            for (int k = 0; k < 3; ++k) t.vertices.insert(t.vertices.end(), v[k], v[k] + 3);
            t.triangles.insert(t.triangles.end(), {base, base + 1, base + 2});
            t.areas.push_back(areas[i]);
        });
        if (!ok) {
            set.failure = "the scene is too large: more than " + std::to_string(kMaxTiles) +
                          " navigation tiles at this cell and tile size";
            return set;
        }
    }
    for (const auto& box : g.boxes) {
        Vector3 lo, hi;
        BoxBounds(box, lo, hi);
        // Unlike a bad triangle, a box with non-finite bounds is dropped and the build goes on.
        if (!std::isfinite(lo.x + lo.y + lo.z + hi.x + hi.y + hi.z)) continue;
        if (!reach(lo, hi, [&](NavTileInput& t) { t.boxes.push_back(box); })) {
            set.failure = "the scene is too large: more than " + std::to_string(kMaxTiles) +
                          " navigation tiles at this cell and tile size";
            return set;
        }
    }
    // Links are filed by their start point without padding, so each belongs to one tile at most
    // and is not added twice by overlapping borders.
    for (size_t i = 0; i < input.links.size(); ++i) {
        const auto& l = input.links[i];
        auto it = tiles.find({TileOf(l.start.x, tileWidth), TileOf(l.start.z, tileWidth)});
        if (it == tiles.end()) continue;  // starts where nothing is: it could connect nothing
        it->second.links.push_back(l);
        it->second.linkIds.push_back(static_cast<unsigned int>(i));
    }

    // Each tile from its cache file, or built.
    struct Job {
        NavTileInput* input;
        uint64_t hash;
        std::vector<unsigned char> data;
        int polygons = 0;
        bool cached = false;
        std::string error;
    };
    std::vector<Job> jobs;
    jobs.reserve(tiles.size());
    for (auto& [key, tile] : tiles) jobs.push_back({&tile, TileHash(tile, s), {}, 0, false, {}});
    // Points into the job list, which must not grow from here on or these addresses would dangle.
    std::vector<Job*> toBuild;
    for (Job& job : jobs) {
        // A cache miss or unreadable file is not an error: the message is dropped and the tile is
        // built instead.
        std::string problem;
        if (!cacheDir.empty() &&
            ReadNavMeshCache(NavTileCachePath(cacheDir, job.hash), job.hash, job.data, problem))
            job.cached = true;
        else
            toBuild.push_back(&job);
    }
    // Each fetch-and-increment hands an index to exactly one thread, so a job has a single writer
    // and needs no lock.
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < toBuild.size(); i = next++) {
            Job& job = *toBuild[i];
            // Only a successful build is written to the cache; a failed tile keeps its error in
            // the job.
            if (BuildNavTile(*job.input, s, job.data, job.polygons, job.error) &&
                !cacheDir.empty()) {
                std::string ignored;  // a tile that cannot be cached is rebuilt next time
                WriteNavMeshCache(NavTileCachePath(cacheDir, job.hash), job.hash, job.data,
                                  ignored);
            }
        }
    };
    // No more threads than tiles to build, and at most 8. The inner max is needed because
    // hardware_concurrency may return 0.
    const size_t threads =
        std::min<size_t>({toBuild.size(), std::max(1u, std::thread::hardware_concurrency()), 8});
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works too. With nothing to build, no thread starts
    // and the worker returns at once.
    for (size_t i = 1; i < threads; ++i) pool.emplace_back(worker);
    worker();
    // Job results may be read only after these joins.
    for (auto& t : pool) t.join();

    // Jobs are read in tile order, so when several tiles fail the same one is reported however the
    // threads ran.
    for (Job& job : jobs) {
        if (!job.error.empty()) {
            set.failure = "tile (" + std::to_string(job.input->x) + ", " +
                          std::to_string(job.input->z) + "): " + job.error;
            set.tiles.clear();
            return set;
        }
        (job.cached ? stats.tilesFromCache : stats.tilesBuilt)++;
        // Nothing walkable here: the tile counts in the statistics but is left out of the set.
        if (job.data.empty()) continue;
        set.tiles.push_back({job.input->x, job.input->z, std::move(job.data)});
    }
    if (set.tiles.empty()) set.failure = NoSurfaceReason(areas, s);
    return set;
}

// Payload: u8 kind (0 tiles, 1 failure); a failure is u32 length and text; tiles are f32 width,
// u32 count, then per tile i32 x, i32 z, u32 size and the Detour data.
namespace {

// Appends the value's raw bytes in the machine's own byte order. Callers name the type explicitly,
// since that alone fixes the width in the file.
template <typename T>
void Put(std::vector<unsigned char>& out, T value) {
    const size_t at = out.size();
    out.resize(at + sizeof value);
    std::memcpy(out.data() + at, &value, sizeof value);
}

// Cursor over the payload. The position never passes the end, so the subtraction in the checks
// cannot wrap, and a refused read moves nothing.
struct Reader {
    const std::vector<unsigned char>& bytes;
    size_t at = 0;
    template <typename T>
    bool Get(T& value) {
        if (bytes.size() - at < sizeof value) return false;
        std::memcpy(&value, bytes.data() + at, sizeof value);
        at += sizeof value;
        return true;
    }
    bool Take(size_t n, std::vector<unsigned char>& out) {
        if (bytes.size() - at < n) return false;
        out.assign(bytes.begin() + static_cast<long>(at),
                   bytes.begin() + static_cast<long>(at + n));
        at += n;
        return true;
    }
};

}  // namespace

std::vector<unsigned char> SerializeTileSet(const NavTileSet& set) {
    std::vector<unsigned char> out;
    // A failure is stored in place of the tiles, so a reader gets the reason back.
    if (!set.failure.empty()) {
        Put<uint8_t>(out, 1);
        Put<uint32_t>(out, static_cast<uint32_t>(set.failure.size()));
        const size_t at = out.size();
        out.resize(at + set.failure.size());
        std::memcpy(out.data() + at, set.failure.data(), set.failure.size());
        return out;
    }
    Put<uint8_t>(out, 0);
    Put<float>(out, set.tileWidth);
    Put<uint32_t>(out, static_cast<uint32_t>(set.tiles.size()));
    for (const NavTile& t : set.tiles) {
        Put<int32_t>(out, t.x);
        Put<int32_t>(out, t.z);
        Put<uint32_t>(out, static_cast<uint32_t>(t.data.size()));
        const size_t at = out.size();
        out.resize(at + t.data.size());
        std::memcpy(out.data() + at, t.data.data(), t.data.size());
    }
    return out;
}

// Accepts a payload only if it is consumed to the last byte. After a false return the set may hold
// some of the tiles, so it must not be used.
bool DeserializeTileSet(const std::vector<unsigned char>& bytes, NavTileSet& set) {
    set = {};
    Reader r{bytes};
    uint8_t kind = 0;
    uint32_t count = 0;
    if (!r.Get(kind)) return false;
    // An empty failure text is refused, because a set with no text counts as a success.
    if (kind == 1) {
        std::vector<unsigned char> text;
        if (!r.Get(count) || count == 0 || !r.Take(count, text) || r.at != bytes.size())
            return false;
        set.failure.assign(text.begin(), text.end());
        return true;
    }
    if (kind != 0 || !r.Get(set.tileWidth) || !(set.tileWidth > 0) || !r.Get(count)) return false;
    // A count larger than the payload ends at the first read that runs short; each size is checked
    // against the remaining bytes before anything is copied.
    for (uint32_t i = 0; i < count; ++i) {
        NavTile t;
        uint32_t size = 0;
        if (!r.Get(t.x) || !r.Get(t.z) || !r.Get(size) || size == 0 || !r.Take(size, t.data))
            return false;
        set.tiles.push_back(std::move(t));
    }
    return r.at == bytes.size();
}

}  // namespace engine
