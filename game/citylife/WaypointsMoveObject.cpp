/*
 * Drives an object round its waypoints by force. OnEnable sets it on a random point, FixedUpdate
 * measures the way to the target and moves on to the next point when close, and Update eases the
 * heading toward that way and pushes the body along it. The two loops meet in targetForward, which
 * after OnEnable is a full offset and not a unit vector, so Update normalises it.
 */
#include "game/citylife/WaypointsMoveObject.h"

#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "engine/scene/TypeRegistry.h"

namespace game {
namespace {
using engine::Mathf::Clamp01;
using engine::Mathf::Lerp;
}  // namespace

// Straight from the holder's list (skipping destroyed points): every frame, no list is built.
int WaypointsMoveObject::Count() const {
    if (!waypoints) return 0;
    int n = 0;
    for (const auto& p : waypoints->points)
        if (p) ++n;
    return n;
}

// The index counts live points only, as Count does, so 0 to Count() - 1 finds a point and a larger
// one falls back to the object's own position. Callers check Count first, because waypoints is
// dereferenced here without a test.
engine::Vector3 WaypointsMoveObject::PointAt(int index) const {
    for (const auto& p : waypoints->points)
        if (p && index-- == 0) return p->position();
    return transform()->position();
}

void WaypointsMoveObject::OnEnable() {
    body_ = GetComponent<engine::Rigidbody>();
    const int n = Count();
    if (n == 0) return;  // nowhere to go: it stays put
    waypoint = engine::Random::Range(0, n);
    // The target is the point it now stands on; the first FixedUpdate measures about 0 and, with a
    // positive speed, moves on to the next.
    target = PointAt(waypoint);
    transform()->SetPosition(target);
    // With a single point, (0 + 1) % 1 is 0 again, so ahead is zero and the rotation is left
    // alone.
    engine::Vector3 ahead = PointAt((waypoint + 1) % n) - target;
    if (ahead.sqrMagnitude() > 1e-6f) transform()->SetForward(ahead.normalized());
    currentForward = transform()->forward();
    targetForward = currentForward;
}

void WaypointsMoveObject::FixedUpdate() {
    const int n = Count();
    if (n == 0) return;
    targetForward = target - transform()->position();
    distance = targetForward.magnitude();
    if (distance < speed) {
        // Wraps at the end of the loop: with 4 points, 3 is followed by 0. targetForward still
        // refers to the point just reached until the next step.
        waypoint = (waypoint + 1) % n;
        target = PointAt(waypoint);
    }
}

void WaypointsMoveObject::Update() {
    if (Count() == 0) return;
    const float dt = engine::Time::deltaTime();
    engine::Vector3 want = targetForward.normalized();
    if (want.sqrMagnitude() == 0) return;  // on the point itself: no way to face
    // At dt 0.02 and angularSpeed 10 the factor is 0.2, a fifth of the way per frame; the clamp
    // stops a long frame from overshooting.
    currentForward = engine::Vector3::Lerp(currentForward, want, Clamp01(dt * angularSpeed));
    if (visible && currentForward.sqrMagnitude() > 1e-6f) {
        transform()->SetForward(currentForward.normalized());
        if (rotateZ) {
            // A target dead ahead is 90 degrees from the right axis and gives 0; one 30 degrees to
            // the right gives 60 - 90 = -30.
            float angle = engine::Vector3::Angle(targetForward, transform()->right()) - 90.0f;
            directionAngle = Lerp(directionAngle, angle, dt * angularSpeed);
            engine::Vector3 e = transform()->eulerAngles();
            transform()->SetEulerAngles({e.x, e.y, directionAngle});
        }
    }
    // Pushed even while unseen, so the object keeps travelling although its rotation stands still.
    if (body_) body_->AddForce(currentForward * (dt * speed * 10000.0f));
}

void WaypointsMoveObject::OnBecameVisible() {
    visible = true;
    // Takes the wanted heading at once, so the object does not come into view still easing round.
    engine::Vector3 want = targetForward.normalized();
    if (want.sqrMagnitude() > 0) currentForward = want;
}

CD_REGISTER_COMPONENT(Waypoints) {
    type.Base<Points>();
}

CD_REGISTER_COMPONENT(WaypointsMoveObject) {
    using W = WaypointsMoveObject;
    type.Field("waypoints", &W::waypoints)
        .Field("speed", &W::speed)
        .Field("angularSpeed", &W::angularSpeed)
        .Field("rotateZ", &W::rotateZ)
        .Field("waypoint", &W::waypoint);
}

}  // namespace game
