/*
 * Stands in for an obstacle with a crowd agent that never steers. Enabling registers the component
 * and tries to place the agent; PreStep, before the crowd moves, retries a failed placement or
 * redoes it after the object has moved, and PostStep undoes any push from the crowd. A crowdIndex_
 * of -1 means there is no agent at present.
 */
#include "engine/nav/NavMeshObstacle.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/nav/NavRuntime.h"

namespace engine {

using namespace navdetail;

// A box gets the circle through its corners: 2 by 4 m gives sqrt(1 + 4), about 2.24 m. Scales are
// made absolute because mirrored objects have negative ones.
float NavMeshObstacle::footprintRadius() const {
    Vector3 s = transform()->lossyScale();
    if (shape == Shape::Capsule) return radius * std::max(std::fabs(s.x), std::fabs(s.z));
    float hx = size.x * std::fabs(s.x) * 0.5f, hz = size.z * std::fabs(s.z) * 0.5f;
    return std::sqrt(hx * hx + hz * hz);
}

void NavMeshObstacle::OnEnable() {
    EnsureSystem();
    Get().obstacles.push_back(this);
    // May fail, for instance before a mesh exists; the obstacle stays listed and PreStep tries
    // again.
    Attach();
}

void NavMeshObstacle::OnDisable() {
    Detach();
    auto& list = Get().obstacles;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool NavMeshObstacle::Attach() {
    Runtime& rt = Get();
    if (!rt.crowd) return false;
    // The object's own position, not the snapped one, so that PreStep compares like with like.
    placedFrom_ = transform()->position();
    dtPolyRef ref;
    if (!FindNearest(transform()->TransformPoint(center), ToVector(rt.crowd->getQueryHalfExtents()),
                     NavAreaMask::All, ref, placed_))
        return false;
    dtCrowdAgentParams p{};
    p.radius = footprintRadius();
    p.height = shape == Shape::Capsule ? height : size.y;
    p.collisionQueryRange = p.radius;
    p.pathOptimizationRange = 0;
    p.updateFlags = 0;  // never steers; it only takes up room
    p.queryFilterType = static_cast<unsigned char>(FilterIndex(NavAreaMask::All));
    float pos[3];
    FromVector(placed_, pos);
    // Gives -1 when the crowd is full, which counts as not placed.
    crowdIndex_ = rt.crowd->addAgent(pos, &p);
    polyRef_ = ref;
    return crowdIndex_ >= 0;
}

void NavMeshObstacle::Detach() {
    if (crowdIndex_ >= 0 && Get().crowd) Get().crowd->removeAgent(crowdIndex_);
    crowdIndex_ = -1;
}

void NavMeshObstacle::PreStep() {
    // 0.0025 is 0.05 squared, so shifts up to 5 cm are ignored. Slow drift still adds up, since
    // placedFrom_ changes only on a new placement.
    if (crowdIndex_ >= 0 && (transform()->position() - placedFrom_).sqrMagnitude() > 0.0025f)
        Detach();  // the object moved: place the disc again
    if (crowdIndex_ < 0) Attach();
}

void NavMeshObstacle::PostStep() {
    // Agents bumping into the disc must not push it about.
    dtCrowdAgent* ag = crowdIndex_ >= 0 ? Get().crowd->getEditableAgent(crowdIndex_) : nullptr;
    if (!ag) return;
    // Position, velocities and corridor are reset together, so the next step starts from the
    // placed point with the disc at rest.
    FromVector(placed_, ag->npos);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    ag->corridor.reset(polyRef_, ag->npos);
}

}  // namespace engine
