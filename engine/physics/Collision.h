#pragma once
// What a collision callback receives. Pointers are valid for the duration of the call only;
// keep a Ref<> to hold on to anything.
#include <vector>

#include "engine/runtime/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;        // points from the other collider toward this one
    float separation = 0;  // negative when penetrating
};

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's rigid body, if any
    GameObject* gameObject = nullptr;
    Vector3 relativeVelocity;  // this body's velocity minus the other's
    Vector3 impulse;           // total impulse of the step on this body
    std::vector<ContactPoint> contacts;
};

}  // namespace engine
