#pragma once
// Internal to engine/nav: what one tile is built from, and the Recast pipeline for one tile.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/nav/NavMeshBuilder.h"

namespace engine {

// The geometry that touches one tile (grown by its border), copied out of the scene's soup.
struct NavTileInput {
    int x = 0, z = 0;
    float minY = 0, maxY = 0;
    std::vector<float> vertices;  // three per triangle, unshared
    std::vector<int> triangles;
    std::vector<unsigned char> areas;  // already cleared for faces too steep to walk
    std::vector<NavGeometry::SolidBox> boxes;
    std::vector<NavOffMeshLinkData> links;  // links that start inside the tile
    std::vector<unsigned int> linkIds;      // their index in the scene's link list
};

// Cells of overlap round a tile, so that the agent's erosion and region borders match across
// tile edges.
inline int NavTileBorderCells(const NavMeshBuildSettings& s) {
    return static_cast<int>(s.agentRadius / s.cellSize + 0.999f) + 3;
}

// Builds one tile. True with empty `out` when nothing in the tile is walkable.
bool BuildNavTile(const NavTileInput& in, const NavMeshBuildSettings& s,
                  std::vector<unsigned char>& out, int& polygons, std::string& error);

template <typename T>
uint64_t NavHashVector(const std::vector<T>& v, uint64_t h) {
    uint64_t n = v.size();
    h = Fnv1a64(&n, sizeof n, h);
    return v.empty() ? h : Fnv1a64(v.data(), v.size() * sizeof(T), h);
}

inline uint64_t NavHashFloats(std::initializer_list<float> values, uint64_t h) {
    for (float f : values) h = Fnv1a64(&f, sizeof f, h);
    return h;
}

uint64_t NavHashSettings(const NavMeshBuildSettings& s, uint64_t h);
uint64_t NavHashBox(const NavGeometry::SolidBox& b, uint64_t h);
uint64_t NavHashLink(const NavOffMeshLinkData& l, uint64_t h);

}  // namespace engine
