/*
 * Keeps a game object and its Detour crowd agent in step. SetDestination plans a path at once and
 * writes it into the crowd agent's corridor. Each frame PreStep joins the crowd if needed, notices
 * outside moves and passes on the settings; after the crowd update PostStep copies the position
 * back, turns the object and checks for arrival. A crowdIndex_ of -1 means the agent is in no
 * crowd, and lastWritten_ with written_ is how an outside move is told from the agent's own.
 */
#include "engine/nav/NavMeshAgent.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/nav/NavRuntime.h"
#include "engine/runtime/Log.h"

namespace engine {

using namespace navdetail;

namespace {

constexpr float kArriveDistance = 0.05f;  // the crowd slows smoothly; closer than this is there

// Null when there is no crowd or the index is -1. It does not check that the slot is in use, so
// Detach and OnMeshReplaced must reset the index.
dtCrowdAgent* AgentAt(int index) {
    dtCrowd* crowd = Get().crowd;
    return crowd && index >= 0 ? crowd->getEditableAgent(index) : nullptr;
}

}  // namespace

// Attach may fail here, for instance before a mesh is built; PreStep tries again each frame.
void NavMeshAgent::OnEnable() {
    EnsureSystem();
    Get().agents.push_back(this);
    Attach(transform()->position());
}

void NavMeshAgent::OnDisable() {
    Detach();
    auto& list = Get().agents;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    hasPath_ = false;
    written_ = false;
}

// Called just before the crowd is freed, so the agent is not removed from it. The path is dropped
// because its polygons belong to the old mesh; movement resumes only after a new SetDestination.
void NavMeshAgent::OnMeshReplaced() {
    crowdIndex_ = -1;
    hasPath_ = false;
}

// Uses the crowd's own search box, so the point is judged by the same reach the crowd uses to
// place agents.
bool NavMeshAgent::Attach(Vector3 position) {
    Runtime& rt = Get();
    if (!rt.crowd) return false;
    dtPolyRef ref;
    Vector3 onMesh;
    if (!FindNearest(position, ToVector(rt.crowd->getQueryHalfExtents()), areaMask, ref, onMesh))
        return false;
    dtCrowdAgentParams params{};
    float pos[3];
    FromVector(onMesh, pos);
    params.radius = radius;
    params.height = height;
    params.maxAcceleration = acceleration;
    params.maxSpeed = speed;
    // Radius 0.5 gives 6, raised to 8; radius 1 gives 12. ApplyParams must use the same formulas,
    // as it overwrites these values.
    params.collisionQueryRange = std::max(radius * 12.0f, 8.0f);
    params.pathOptimizationRange = radius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                         DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.queryFilterType = static_cast<unsigned char>(FilterIndex(areaMask));
    params.obstacleAvoidanceType = 0;
    crowdIndex_ = rt.crowd->addAgent(pos, &params);
    if (crowdIndex_ < 0) {
        Log::Warning("NavMeshAgent '" + name() + "': the crowd is full");
        return false;
    }
    // The object may stand a little off the snapped point. Clearing this keeps PreStep from taking
    // that gap for an outside move.
    written_ = false;
    return true;
}

void NavMeshAgent::Detach() {
    if (crowdIndex_ >= 0 && Get().crowd) Get().crowd->removeAgent(crowdIndex_);
    crowdIndex_ = -1;
    crossing_ = false;
}

// Runs every PreStep, so changed fields take effect at the next crowd update. Starting from the
// current params keeps the update flags and separation weight set in Attach.
void NavMeshAgent::ApplyParams() {
    dtCrowdAgent* ag = AgentAt(crowdIndex_);
    if (!ag) return;
    dtCrowdAgentParams p = ag->params;
    p.radius = radius;
    p.height = height;
    p.maxAcceleration = std::max(acceleration, 0.0f);
    // While the agent walks a link itself, the crowd holds it at the far end.
    p.maxSpeed = crossing_ ? 0.0f : std::max(speed, 0.0f);
    p.collisionQueryRange = std::max(radius * 12.0f, 8.0f);
    p.pathOptimizationRange = radius * 30.0f;
    p.queryFilterType = static_cast<unsigned char>(FilterIndex(areaMask));
    Get().crowd->updateAgentParameters(crowdIndex_, &p);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    // Stored before planning, since SetIsStopped and PreStep use it to plan again later.
    destination_ = target;
    if (crowdIndex_ < 0) Attach(transform()->position());
    dtCrowdAgent* ag = AgentAt(crowdIndex_);
    std::vector<dtPolyRef> polys;
    Vector3 end;
    NavMeshPathStatus st = NavMeshPathStatus::PathInvalid;
    if (ag && ag->state != DT_CROWDAGENT_STATE_INVALID)
        st = FindPolyPath(ag->corridor.getFirstPoly(), ToVector(ag->npos), target, areaMask, polys,
                          end);
    // Past this check ag is not null and polys has at least one entry, which the code below relies
    // on.
    if (st == NavMeshPathStatus::PathInvalid) {
        ResetPath();
        status_ = st;
        return false;
    }
    // Hand the planned path straight to the agent's corridor: no waiting for the crowd's queue.
    float endPos[3];
    FromVector(end, endPos);
    // The reset pins the corridor to the agent's present polygon and position; setCorridor then
    // adds the path and its end.
    ag->corridor.reset(ag->corridor.getFirstPoly(), ag->npos);
    ag->corridor.setCorridor(endPos, polys.data(), static_cast<int>(polys.size()));
    ag->boundary.reset();
    ag->partial = st == NavMeshPathStatus::PathPartial;
    ag->targetRef = polys.back();
    dtVcopy(ag->targetPos, endPos);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0;
    // A stopped agent keeps its path but gets no active target, so it stays put until
    // SetIsStopped(false) plans again.
    ag->targetState = stopped_ ? DT_CROWDAGENT_TARGET_NONE : DT_CROWDAGENT_TARGET_VALID;
    status_ = st;
    pathEnd_ = end;
    hasPath_ = true;
    arrived_ = false;
    return true;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    arrived_ = false;
    if (crowdIndex_ >= 0 && Get().crowd) Get().crowd->resetMoveTarget(crowdIndex_);
}

bool NavMeshAgent::isPathStale() const {
    const dtCrowdAgent* ag = AgentAt(crowdIndex_);
    return hasPath_ && ag && ag->targetReplan;
}

// Measured along the corridor while walking, and directly to pathEnd_ once stopped or arrived. It
// is also 0 without a path, so 0 alone does not mean arrival.
float NavMeshAgent::remainingDistance() const {
    if (!hasPath_) return 0;
    const dtCrowdAgent* ag = AgentAt(crowdIndex_);
    if (!ag) return 0;
    Vector3 pos = ToVector(ag->npos);
    if (arrived_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID)
        return Vector3::Distance(pos, pathEnd_);
    return StraightLength(ag->corridor.getPath(), ag->corridor.getPathCount(), pos,
                          ToVector(ag->corridor.getTarget()));
}

NavMeshPath NavMeshAgent::path() const {
    NavMeshPath p;
    const dtCrowdAgent* ag = AgentAt(crowdIndex_);
    if (!hasPath_ || !ag) return p;
    p.status = status_;
    Vector3 pos = ToVector(ag->npos);
    p.corners.push_back(pos);
    StraightLength(ag->corridor.getPath(), ag->corridor.getPathCount(), pos,
                   ToVector(ag->corridor.getTarget()), &p.corners);
    return p;
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    if (stopped == stopped_) return;
    // Must be set before SetDestination, which reads it to choose the target state. Resuming plans
    // afresh from where the agent now stands.
    stopped_ = stopped;
    if (crowdIndex_ < 0 || !Get().crowd) return;
    if (stopped)
        Get().crowd->resetMoveTarget(crowdIndex_);
    else if (hasPath_ && !arrived_)
        SetDestination(destination_);
}

// On a link the crowd's velocity is not the agent's real motion. Crossing from (0,0,0) to (0,0,4)
// at speed 3.5 reports (0,0,3.5).
Vector3 NavMeshAgent::velocity() const {
    if (crossing_) return (crossTo_ - crossFrom_).normalized() * std::max(speed, 0.0f);
    const dtCrowdAgent* ag = AgentAt(crowdIndex_);
    return ag ? ToVector(ag->vel) : Vector3::zero();
}

Vector3 NavMeshAgent::desiredVelocity() const {
    const dtCrowdAgent* ag = AgentAt(crowdIndex_);
    return ag && !stopped_ && !arrived_ ? ToVector(ag->dvel) : Vector3::zero();
}

Vector3 NavMeshAgent::nextPosition() const {
    const dtCrowdAgent* ag = AgentAt(crowdIndex_);
    return ag ? ToVector(ag->npos) : transform()->position();
}

bool NavMeshAgent::isOnNavMesh() const {
    const dtCrowdAgent* ag = AgentAt(crowdIndex_);
    return ag && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

// The crowd's hop can end before the agent has walked the link, so both states count.
bool NavMeshAgent::isOnOffMeshLink() const {
    if (crossing_) return true;
    const dtCrowdAgent* ag = AgentAt(crowdIndex_);
    return ag && ag->state == DT_CROWDAGENT_STATE_OFFMESH;
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!Get().crowd) return false;
    dtPolyRef ref;
    Vector3 onMesh;
    if (!FindNearest(position, ToVector(Get().crowd->getQueryHalfExtents()), areaMask, ref, onMesh))
        return false;
    // Reached only after a spot on the mesh was found, so a failed search leaves the agent and its
    // path as they were.
    Detach();
    hasPath_ = false;
    arrived_ = false;
    if (!Attach(onMesh)) return false;
    transform()->SetPosition(onMesh);
    // Recorded after Attach, which clears written_, so a later outside move is still noticed.
    lastWritten_ = onMesh;
    written_ = true;
    return true;
}

void NavMeshAgent::PreStep() {
    if (crowdIndex_ < 0 && !Attach(transform()->position())) return;
    dtCrowdAgent* ag = AgentAt(crowdIndex_);
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
        Detach();
        return;
    }
    // The object was moved from outside (a teleport, a script): follow it, keeping the goal.
    if (updatePosition && written_ &&
        (transform()->position() - lastWritten_).sqrMagnitude() > 1e-6f &&
        ag->state == DT_CROWDAGENT_STATE_WALKING) {
        // The squared limit of 1e-6 means moves over 0.001 units count. The old corridor starts at
        // the wrong place, so the agent rejoins the crowd here and plans to the saved goal again.
        bool keepPath = hasPath_ && !arrived_;
        Vector3 goal = destination_;
        Detach();
        if (!Attach(transform()->position())) return;
        hasPath_ = false;
        if (keepPath) SetDestination(goal);
    }
    ApplyParams();
}

// The crowd plays a link as a fixed quick hop (twice the speed the agent had when it got
// there); the agent walks it at its own speed instead, from where it stepped on to the far end
// the crowd already put its corridor at, and the crowd waits for it there.
bool NavMeshAgent::Cross(float dt) {
    dtCrowdAgent* ag = AgentAt(crowdIndex_);
    if (!ag) return false;
    if (!crossing_) {
        if (ag->state != DT_CROWDAGENT_STATE_OFFMESH) return false;
        crossing_ = true;
        crossFrom_ = written_ ? lastWritten_ : transform()->position();
        crossTo_ = ToVector(ag->corridor.getPos());
        crossed_ = 0;
    }
    const float length = Vector3::Distance(crossFrom_, crossTo_);
    crossed_ += std::max(speed, 0.0f) * dt;
    // Both must hold: the agent has walked the length and the crowd's hop is over. A link of 4
    // units at speed 2 and dt 0.5 takes 4 frames if the hop ends sooner.
    const bool done = crossed_ >= length && ag->state != DT_CROWDAGENT_STATE_OFFMESH;
    Vector3 pos = length > 0 ? Vector3::Lerp(crossFrom_, crossTo_, crossed_ / length) : crossTo_;
    if (done) {
        // Ends on the crowd's position, and the false result lets PostStep handle the rest of this
        // frame as normal walking.
        crossing_ = false;
        pos = ToVector(ag->npos);
    }
    if (updatePosition) {
        transform()->SetPosition(pos);
        lastWritten_ = pos;
        written_ = true;
    }
    Vector3 dir = crossTo_ - crossFrom_;
    dir.y = 0;
    if (updateRotation && dir.sqrMagnitude() > 0.01f) {
        float yaw = std::atan2(dir.x, dir.z) * Mathf::Rad2Deg;
        transform()->SetRotation(Quaternion::RotateTowards(
            transform()->rotation(), Quaternion::Euler(0, yaw, 0), angularSpeed * dt));
    }
    return !done;
}

void NavMeshAgent::PostStep(float dt) {
    dtCrowdAgent* ag = AgentAt(crowdIndex_);
    if (!ag) return;
    if (Cross(dt)) return;
    Vector3 pos = ToVector(ag->npos);
    if (updatePosition) {
        transform()->SetPosition(pos);
        lastWritten_ = pos;
        written_ = true;
    }
    Vector3 v = ToVector(ag->vel);
    // Height is ignored so slopes do not tilt the object. Below 0.1 units per second (0.01
    // squared) it keeps its heading. A yaw of 0 faces +Z and 90 faces +X.
    v.y = 0;
    if (updateRotation && v.sqrMagnitude() > 0.01f) {
        float yaw = std::atan2(v.x, v.z) * Mathf::Rad2Deg;
        Quaternion to = Quaternion::Euler(0, yaw, 0);
        transform()->SetRotation(
            Quaternion::RotateTowards(transform()->rotation(), to, angularSpeed * dt));
    }
    // A stoppingDistance of 0 still arrives within 0.05, and one of 2 arrives at 2. On a partial
    // path this is the reachable end, not the destination.
    if (hasPath_ && !arrived_ && !stopped_ && ag->state == DT_CROWDAGENT_STATE_WALKING &&
        remainingDistance() <= std::max(stoppingDistance, kArriveDistance))
        Arrive();
}

// hasPath_ stays true: the path is finished, not dropped, and arrived_ keeps SetIsStopped(false)
// from starting it again.
void NavMeshAgent::Arrive() {
    arrived_ = true;
    if (Get().crowd) Get().crowd->resetMoveTarget(crowdIndex_);
}

}  // namespace engine
