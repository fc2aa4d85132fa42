#pragma once
// An object that walks or drives over the navigation mesh. SetDestination plans the path at
// once; the crowd moves the agent every frame before Update (steering, avoidance of other
// agents and obstacles, off-mesh links). The transform follows unless updatePosition is off,
// in which case nextPosition shows where the simulation is and the owner moves the object.
#include <string>

#include "engine/nav/NavMesh.h"
#include "engine/runtime/Hierarchy.h"

namespace engine {

class NavMeshAgent : public Component {
public:
    std::string TypeName() const override { return "NavMeshAgent"; }

    // Tuning, read every frame.
    float speed = 3.5f;             // m/s
    float acceleration = 8.0f;      // m/s²
    float angularSpeed = 120.0f;    // degrees per second (turning the object toward its motion)
    float stoppingDistance = 0.0f;  // stop this far (along the path) from the destination
    float radius = 0.5f;
    float height = 2.0f;
    int avoidancePriority = 50;  // kept for callers; the crowd treats all agents alike
    int areaMask = NavAreaMask::All;
    bool updatePosition = true;
    bool updateRotation = true;

    // Plans a path from where the agent stands. False (status PathInvalid, no path) when the
    // agent is off the mesh or the destination is nowhere near it; an unreachable destination
    // gives a partial path to the nearest reachable point and returns true.
    bool SetDestination(Vector3 target);
    Vector3 destination() const { return destination_; }
    NavMeshPathStatus pathStatus() const { return status_; }
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }  // paths are planned synchronously
    bool isPathStale() const;
    // Path length left from the agent to the end of its path; 0 without a path.
    float remainingDistance() const;
    // Corners of the current path from the agent on.
    NavMeshPath path() const;
    void ResetPath();

    bool isStopped() const { return stopped_; }
    void SetIsStopped(bool stopped);

    Vector3 velocity() const;
    Vector3 desiredVelocity() const;
    Vector3 nextPosition() const;
    bool isOnNavMesh() const;
    // True from the moment the agent steps onto an off-mesh link until it has walked it at its
    // own `speed` (read every frame, so it can slow down or speed up on the link).
    bool isOnOffMeshLink() const;

    // Moves the agent to the nearest mesh point to `position` (no path kept). False when there
    // is none nearby.
    bool Warp(Vector3 position);

    void OnEnable() override;
    void OnDisable() override;

    // Called by the navigation system only.
    void PreStep();
    void PostStep(float dt);
    void OnMeshReplaced();

private:
    bool Attach(Vector3 position);
    void Detach();
    void ApplyParams();
    void Arrive();
    bool Cross(float dt);  // walks a link; false once there is none to walk

    bool crossing_ = false;
    Vector3 crossFrom_, crossTo_;
    float crossed_ = 0;  // metres along the link

    int crowdIndex_ = -1;
    bool hasPath_ = false;
    bool arrived_ = false;
    bool stopped_ = false;
    bool written_ = false;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
    Vector3 destination_;
    Vector3 pathEnd_;
    Vector3 lastWritten_;
};

}  // namespace engine
