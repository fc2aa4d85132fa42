#pragma once
// Turns scene geometry into Detour navigation-mesh data with Recast (one tile), and keeps the
// result in an on-disk cache keyed by a content hash of everything that went in.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/nav/NavMeshSource.h"

namespace engine {

struct NavMeshBuildSettings {
    float cellSize = 0.3f;            // horizontal voxel size, metres
    float cellHeight = 0.2f;
    float agentRadius = 0.4f;         // walkable area is eroded by this much
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;      // degrees
    float maxEdgeLength = 12.0f;
    float maxSimplificationError = 1.3f;
    int minRegionSize = 8;            // cells per side; smaller islands are dropped
    int mergeRegionSize = 20;
    float detailSampleDistance = 6.0f;  // in cells
    float detailSampleMaxError = 1.0f;  // in cell heights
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
    bool fromCache = false;
    double milliseconds = 0;
    int inputTriangles = 0;
    int polygons = 0;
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

// Runs the Recast pipeline. On success `out` holds Detour tile data and `polygons` its count.
bool BuildNavMeshData(const NavMeshBuildInput& input, std::vector<unsigned char>& out,
                      int& polygons, std::string& error);

// Cache files are "<dir>/navmesh-<hash>.bin": a header (magic, version, input hash, size, data
// hash) and the data. A file that fails any check is reported in `problem` and not used.
std::string NavMeshCachePath(const std::string& dir, uint64_t inputHash);
bool ReadNavMeshCache(const std::string& path, uint64_t inputHash,
                      std::vector<unsigned char>& data, std::string& problem);
// Writes through a temporary file and a rename, so a crash never leaves a half file.
bool WriteNavMeshCache(const std::string& path, uint64_t inputHash,
                       const std::vector<unsigned char>& data, std::string& problem);

}  // namespace engine
