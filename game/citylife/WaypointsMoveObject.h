#pragma once
// Moving scenery: a physics-driven object going round a closed loop of points (`Waypoints`),
// pushed toward the next point with a force every frame and turning toward it smoothly; it
// turns itself only while it is seen. A loop with no points leaves it where it is.
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "game/citylife/Points.h"

namespace engine {
class Rigidbody;
}

namespace game {

// A closed route: the points in order, the last followed by the first.
class Waypoints : public Points {
public:
    std::string TypeName() const override { return "Waypoints"; }
};

class WaypointsMoveObject : public engine::Component {
public:
    std::string TypeName() const override { return "WaypointsMoveObject"; }

    engine::Ref<Waypoints> waypoints;
    float speed = 10.0f;         // also the distance at which a point counts as reached
    float angularSpeed = 10.0f;  // how fast the heading follows
    bool rotateZ = false;        // bank into the turns

    // State.
    int waypoint = 0;
    engine::Vector3 target;
    float distance = 0;
    float directionAngle = 0;
    engine::Vector3 targetForward;
    engine::Vector3 currentForward;
    bool visible = true;

    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override { visible = false; }

private:
    int Count() const;
    engine::Vector3 PointAt(int index) const;

    engine::Rigidbody* body_ = nullptr;
};

}  // namespace game
