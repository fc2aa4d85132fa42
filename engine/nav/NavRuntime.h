#pragma once
// Internal to engine/nav: the live Detour objects shared by NavMesh, agents and obstacles, and
// the system that steps the crowd once per frame.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/runtime/World.h"

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;

namespace navdetail {

inline constexpr int kMaxCrowdAgents = 512;
inline constexpr float kMaxAgentRadius = 1.0f;  // sets how far off the mesh an agent may be placed
inline constexpr int kMaxPathPolys = 256;

struct Runtime {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    std::vector<NavMeshAgent*> agents;
    std::vector<NavMeshObstacle*> obstacles;
};
Runtime& Get();

// Registers the per-frame system with the current world (worlds are replaced by tests).
void EnsureSystem();
const dtQueryFilter& Filter(int areaMask);
inline int FilterIndex(int areaMask) {
    return areaMask & 3;
}

inline Vector3 ToVector(const float* f) {
    return {f[0], f[1], f[2]};
}
inline void FromVector(Vector3 v, float* f) {
    f[0] = v.x;
    f[1] = v.y;
    f[2] = v.z;
}

bool FindNearest(Vector3 p, Vector3 halfExtents, int areaMask, dtPolyRef& ref, Vector3& onMesh);

// Poly path from (startRef, start) toward target; `end` is where the path really ends.
NavMeshPathStatus FindPolyPath(dtPolyRef startRef, Vector3 start, Vector3 target, int areaMask,
                               std::vector<dtPolyRef>& polys, Vector3& end);
// Straight-line length along a poly path from start to end.
float StraightLength(const dtPolyRef* polys, int count, Vector3 start, Vector3 end,
                     std::vector<Vector3>* corners = nullptr);

}  // namespace navdetail
}  // namespace engine
