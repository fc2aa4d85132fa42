/*
 * Places the driving camera in LateUpdate: DesiredPose works out where the current mode wants the
 * view, KeepClear shortens the line from the car when something blocks an outside view, and the
 * result goes to the component's own transform. Dragging only changes the orbit angles and
 * restarts the hold timer; the next update applies them. A target or mode change sets a flag that
 * makes the next update jump to the pose instead of easing there, and the flag waits while there
 * is no target.
 */
#include "engine/vehicle/CarCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/LayerMask.h"
#include "engine/runtime/World.h"
#include "engine/vehicle/VehicleController.h"
#ifdef CD_HAVE_ENGINE_PHYSICS
#include "engine/physics/Physics.h"
#endif

namespace engine {

const char* CarCameraModeName(CarCameraMode mode) {
    switch (mode) {
        case CarCameraMode::Chase:
            return "Chase";
        case CarCameraMode::Far:
            return "Far";
        case CarCameraMode::Hood:
            return "Hood";
        case CarCameraMode::Interior:
            return "Interior";
    }
    return "Chase";
}

// The match is exact, including case. It relies on the mode values running from 0 to
// kCarCameraModeCount - 1 without gaps.
CarCameraMode CarCameraModeFromName(const std::string& name) {
    for (int i = 0; i < kCarCameraModeCount; ++i)
        if (name == CarCameraModeName(static_cast<CarCameraMode>(i)))
            return static_cast<CarCameraMode>(i);
    return CarCameraMode::Chase;
}

void CarCamera::SetTarget(VehicleController* car) {
    target_.Reset(car);
    snapNext_ = true;
}

void CarCamera::SetMode(CarCameraMode mode) {
    int code = static_cast<int>(mode);
    // An out-of-range value becomes Chase before the comparison below, so a camera already in
    // Chase raises no event for it.
    if (code < 0 || code >= kCarCameraModeCount) mode = CarCameraMode::Chase;
    if (mode == mode_) return;
    mode_ = mode;
    // The pitch limits differ between modes: a pitch of -60 from the interior would be outside the
    // -10 limit of the others.
    orbitYaw_ = orbitPitch_ = 0.0f;
    snapNext_ = true;
    onModeChanged.Invoke(mode_);
}

void CarCamera::NextMode() {
    SetMode(static_cast<CarCameraMode>((static_cast<int>(mode_) + 1) % kCarCameraModeCount));
}

void CarCamera::OnDrag(Vector2 delta) {
    // Each drag adds to the stored angles, so a NaN let in here would stay in them.
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y)) return;
    // Keeps yaw within half a turn of zero, so it later swings back the short way: at 170 degrees,
    // an 80 pixel drag at 0.25 adds 20 and gives -170, not 190.
    orbitYaw_ = Mathf::Repeat(orbitYaw_ + delta.x * dragDegreesPerPixel + 180.0f, 360.0f) - 180.0f;
    // The interior view looks about freely; outside, the camera stays above the ground.
    float minPitch = isInterior() ? -60.0f : -10.0f;
    orbitPitch_ = Mathf::Clamp(orbitPitch_ - delta.y * dragDegreesPerPixel, minPitch, 60.0f);
    sinceDrag_ = 0.0f;
}

void CarCamera::DesiredPose(Vector3& position, Quaternion& rotation) const {
    Transform* car = target_->transform();
    Quaternion carRot = car->rotation();
    // Follow the car's heading only, so the view does not roll with the body.
    Vector3 fwd = carRot * Vector3::forward();
    float heading = std::atan2(fwd.x, fwd.z) * Mathf::Rad2Deg;
    Quaternion look = Quaternion::Euler(orbitPitch_, heading + orbitYaw_, 0.0f);
    switch (mode_) {
        case CarCameraMode::Interior:
            // The offset is the fallback; the first direct child with the driver eye name replaces
            // it. Deeper descendants are not searched.
            position = car->TransformPoint(interiorOffset);
            if (!driverEyeName.empty())
                for (int i = 0; i < car->childCount(); ++i)
                    if (car->GetChild(i)->gameObject()->name() == driverEyeName) {
                        position = car->GetChild(i)->position();
                        break;
                    }
            // Uses the car's full rotation, so this view pitches and rolls with the body, unlike
            // the other modes.
            rotation = carRot * Quaternion::Euler(orbitPitch_, orbitYaw_, 0.0f);
            return;
        case CarCameraMode::Hood:
            position = car->TransformPoint(hoodOffset);
            rotation = Quaternion::Euler(orbitPitch_, heading + orbitYaw_, 0.0f);
            return;
        case CarCameraMode::Chase:
        case CarCameraMode::Far: {
            bool far = mode_ == CarCameraMode::Far;
            float distance = far ? farDistance : chaseDistance;
            float height = far ? farHeight : chaseHeight;
            Vector3 pivot = car->position() + Vector3::up() * (height * 0.5f);
            // Half the height is in the pivot and half is added here, so with no orbit the default
            // chase view sits 6 behind and 2 above the car. It aims 0.5 above the pivot, which
            // tilts it down by about 5 degrees.
            position =
                pivot - look * Vector3::forward() * distance + Vector3::up() * (height * 0.5f);
            Vector3 toPivot = pivot + Vector3::up() * 0.5f - position;
            rotation = Quaternion::LookRotation(toPivot);
            return;
        }
    }
}

Vector3 CarCamera::KeepClear(Vector3 pivot, Vector3 wanted) {
    pulledIn_ = 0.0f;
#ifdef CD_HAVE_ENGINE_PHYSICS
    uint32_t mask = 0;
    for (const std::string& name : obstacleLayers) {
        int layer = LayerMask::NameToLayer(name);
        if (layer >= 0) mask |= 1u << layer;
    }
    Vector3 toCamera = wanted - pivot;
    float distance = toCamera.magnitude();
    // With no known layer nothing can block the view, and a near-zero distance gives no direction
    // to cast along.
    if (mask == 0 || distance < 1e-3f) return wanted;
    Vector3 direction = toCamera / distance;
    auto hit = Physics::SphereCast(pivot, obstacleRadius, direction, distance, mask,
                                   QueryTriggerInteraction::Ignore);
    if (!hit) return wanted;
    float clear = std::max(hit->distance, 0.0f);
    pulledIn_ = distance - clear;
    return pivot + direction * clear;
#else
    (void)pivot;
    return wanted;
#endif
}

void CarCamera::LateUpdate() {
    if (!target_) return;
    float dt = Time::deltaTime();
    sinceDrag_ += dt;
    if (sinceDrag_ > orbitHoldTime) {
        orbitYaw_ = Mathf::MoveTowards(orbitYaw_, 0.0f, orbitReturnSpeed * dt);
        orbitPitch_ = Mathf::MoveTowards(orbitPitch_, 0.0f, orbitReturnSpeed * dt);
    }
    Vector3 p;
    Quaternion q;
    DesiredPose(p, q);
    // The inside views are rigid; the outside ones trail the car smoothly.
    if (snapNext_ || mode_ == CarCameraMode::Interior || mode_ == CarCameraMode::Hood) {
        // A jump is checked for obstacles too, or the first frame after a mode change could show
        // the inside of a wall.
        if (mode_ == CarCameraMode::Chase || mode_ == CarCameraMode::Far) {
            float height = mode_ == CarCameraMode::Far ? farHeight : chaseHeight;
            p = KeepClear(target_->transform()->position() + Vector3::up() * height * 0.5f, p);
        } else {
            pulledIn_ = 0.0f;
        }
        transform()->SetPositionAndRotation(p, q);
        snapNext_ = false;
        return;
    }
    // The exponential makes the easing independent of frame rate. At sharpness 8 and a 1/60 s
    // frame, k is about 0.125.
    float k = 1.0f - std::exp(-followSharpness * dt);
    Vector3 trailed = Vector3::Lerp(transform()->position(), p, k);
    // The cast is from the car's roof line, so the car itself never counts as in the way.
    Transform* car = target_->transform();
    Vector3 pivot = car->position() +
                    Vector3::up() * (mode_ == CarCameraMode::Far ? farHeight : chaseHeight) * 0.5f;
    // The trailed point is tested because the camera really goes there. The next frame trails from
    // the placed position, so the view eases back out once the way is clear.
    Vector3 placed = KeepClear(pivot, trailed);
    // Measured against where the view wants to be, not the trailing point on the way there.
    pulledIn_ = pulledIn_ > 0
                    ? std::max((p - pivot).magnitude() - (placed - pivot).magnitude(), 0.0f)
                    : 0.0f;
    transform()->SetPositionAndRotation(placed, Quaternion::Slerp(transform()->rotation(), q, k));
}

// Only sets the flag; the jump itself happens in the next LateUpdate that has a target.
void CarCamera::Snap() {
    snapNext_ = true;
}

}  // namespace engine
