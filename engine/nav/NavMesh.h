#pragma once
// The scene's navigation mesh: built from NavMeshSource and OffMeshLink components when a scene
// loads (or read from the cache), then queried by agents and game code. One mesh at a time.
#include <string>
#include <vector>

#include "engine/nav/NavMeshBuilder.h"
#include "engine/runtime/Scene.h"

namespace engine {

enum class NavMeshPathStatus {
    PathComplete,  // reaches the destination
    PathPartial,   // the destination cannot be reached; the path ends as near to it as it can
    PathInvalid,   // no path (start or destination not on the mesh)
};

struct NavMeshHit {
    Vector3 position;
    Vector3 normal;
    float distance = 0;
    bool hit = false;
};

struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    float Length() const;
};

class NavMesh {
public:
    // Collects the active sources and links of `scene` and builds (or loads) the mesh. An empty
    // cacheDir builds without a cache. Agents already enabled join the new mesh next frame.
    static NavMeshBuildStats BuildFromScene(Scene& scene, const std::string& cacheDir,
                                            const NavMeshBuildSettings& settings = {});
    static NavMeshBuildStats Build(const NavMeshBuildInput& input, const std::string& cacheDir);
    static NavMeshBuildInput CollectInput(Scene& scene, const NavMeshBuildSettings& settings = {});
    // Drops the mesh; agents go off the mesh.
    static void Clear();
    static bool IsBuilt();

    // Nearest point on the mesh within maxDistance of source.
    static bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance,
                               int areaMask = NavAreaMask::All);
    // Corners of the shortest path; false when the path is invalid. A partial path returns true
    // with status PathPartial.
    static bool CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path);
    // Walks the mesh surface from `from` toward `to`; true when a boundary stops it (hit holds
    // where), false when the line is clear.
    static bool Raycast(Vector3 from, Vector3 to, NavMeshHit& hit, int areaMask = NavAreaMask::All);
};

}  // namespace engine
