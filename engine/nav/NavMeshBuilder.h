#pragma once
// Turns scene geometry into Detour navigation-mesh tiles with Recast, and keeps them in an
// on-disk cache: the whole mesh under a content hash of everything that went in, and each tile
// under a hash of what lies in it, so a changed scene rebuilds only the tiles that changed.
// Tiles are square, built independently (in parallel) and bounded in memory, so build time and
// memory grow with the area of the scene, not its square.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/nav/NavMeshSource.h"

namespace engine {

struct NavMeshBuildSettings {
    float cellSize = 0.3f;  // horizontal voxel size, metres
    float cellHeight = 0.2f;
    float agentRadius = 0.4f;  // walkable area is eroded by this much
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
    float maxEdgeLength = 12.0f;
    float maxSimplificationError = 1.3f;
    int minRegionSize = 8;  // cells per side; smaller islands are dropped
    int mergeRegionSize = 20;
    float detailSampleDistance = 6.0f;  // in cells
    float detailSampleMaxError = 1.0f;  // in cell heights
    int tileSize = 256;                 // cells per tile side (76.8 m at the default cell size)
};

struct NavOffMeshLinkData {
    Vector3 start, end;
    float radius = 0.5f;
    bool bidirectional = true;
    NavArea area = NavArea::Walkable;
};

struct NavMeshBuildInput {
    NavGeometry geometry;
    std::vector<NavOffMeshLinkData> links;
    NavMeshBuildSettings settings;

    // Stable across runs and machines of the same endianness; the cache key.
    uint64_t ContentHash() const;
};

struct NavMeshBuildStats {
    bool ok = false;
    bool fromCache = false;  // the whole mesh (or its recorded failure) came from the cache
    double milliseconds = 0;
    int inputTriangles = 0;
    int polygons = 0;
    int tiles = 0;           // tiles with walkable polygons
    int tilesBuilt = 0;      // tiles that went through Recast this time
    int tilesFromCache = 0;  // tiles read from their own cache files
    uint64_t inputHash = 0;
    uint64_t meshHash = 0;  // hash of the navigation data itself: equal hashes, equal meshes
    std::string error;
};

// Polygon flags written into the mesh; queries include or exclude them.
namespace NavPolyFlags {
inline constexpr unsigned short Walk = 1;
inline constexpr unsigned short Drive = 2;
}  // namespace NavPolyFlags

uint64_t Fnv1a64(const void* data, size_t size, uint64_t seed = 14695981039346656037ull);

// One tile of a tiled mesh: Detour tile data (empty when nothing in the tile is walkable).
struct NavTile {
    int x = 0, z = 0;  // tile grid position; tile (0, 0) starts at the world origin
    std::vector<unsigned char> data;
};

// The tiles of a mesh, or the reason there is none. `failure` non-empty means the build failed.
struct NavTileSet {
    float tileWidth = 0;
    std::vector<NavTile> tiles;  // ordered by (z, x); only tiles with data
    std::string failure;
};

// Builds every tile of the input (reading unchanged tiles from `cacheDir` when it is not
// empty, and writing the new ones there). Counts go into `stats`.
NavTileSet BuildNavMeshTiles(const NavMeshBuildInput& input, const std::string& cacheDir,
                             NavMeshBuildStats& stats);

// The whole-mesh cache payload: the tile set (or its failure) as bytes, and back.
std::vector<unsigned char> SerializeTileSet(const NavTileSet& set);
bool DeserializeTileSet(const std::vector<unsigned char>& bytes, NavTileSet& set);

// Cache files are "<dir>/navmesh-<hash>.bin" (a whole mesh) and "<dir>/navtile-<hash>.bin" (one
// tile): a header (magic, version, key, size, data hash) and the data. A file that fails any
// check is reported in `problem` and not used.
std::string NavMeshCachePath(const std::string& dir, uint64_t inputHash);
std::string NavTileCachePath(const std::string& dir, uint64_t tileHash);
bool ReadNavMeshCache(const std::string& path, uint64_t inputHash, std::vector<unsigned char>& data,
                      std::string& problem);
// Writes through a temporary file and a rename, so a crash never leaves a half file.
bool WriteNavMeshCache(const std::string& path, uint64_t inputHash,
                       const std::vector<unsigned char>& data, std::string& problem);

}  // namespace engine
