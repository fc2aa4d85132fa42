/*
 * Orbits a target by chasing goal angles: automatic turning, drags and SetAngle change targetX and
 * targetY, and LateUpdate eases x and y towards them before placing the camera. A drag pauses the
 * automatic turning until a timer runs out. Start has to run first, as it records the angles that
 * Reset returns to.
 */
#include "game/camera/MouseOrbitImproved.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/runtime/World.h"

#include "engine/physics/Rigidbody.h"

namespace game {

using engine::Quaternion;
using engine::Time;
using engine::Vector3;
using engine::Mathf::Lerp;

float MouseOrbitImproved::ClampPitch(float pitch) const {
    // Limits authored the wrong way round must not make clamping meaningless.
    const float lo = static_cast<float>(std::min(yMinLimit, yMaxLimit));
    const float hi = static_cast<float>(std::max(yMinLimit, yMaxLimit));
    return engine::Mathf::Clamp(pitch, lo, hi);
}

void MouseOrbitImproved::Start() {
    initialAngles = transform()->eulerAngles();
    x = targetX = initialAngles.y;
    y = targetY = initialAngles.x;
    // LateUpdate sets the rotation, so physics must not turn the body; its other constraints are
    // kept.
    if (auto* body = GetComponent<engine::Rigidbody>())
        body->constraints |= engine::RigidbodyConstraints::FreezeRotation;
}

void MouseOrbitImproved::LateUpdate() {
    if (!target || !GetComponent<engine::Camera>()) return;
    const float dt = Time::deltaTime();
    if (!isManualRotate && autoRotate) {
        targetX += speed * dt;
    } else if (isManualRotate) {
        startTime += dt;
        if (startTime > endTime) isManualRotate = false;
    }
    // Unwrap before clamping: with limits 10 and 80, a goal of 380 becomes 20, where clamping
    // alone would give 80.
    if (targetY < -360.0f) targetY += 360.0f;
    if (targetY > 360.0f) targetY -= 360.0f;
    targetY = ClampPitch(targetY);
    x = Lerp(x, targetX, 10.0f * dt);
    y = Lerp(y, targetY, 10.0f * dt);

    const Quaternion look = Quaternion::Euler(y, x, 0);
    const Vector3 desired = target->position() + look * Vector3{0, 0, -distance};
    // The offset is added after the position is worked out, so it turns the view without moving
    // the orbit.
    const Quaternion wanted = Quaternion::Euler(look.eulerAngles() + offsetRotation);
    engine::Transform* t = transform();
    t->SetRotation(Quaternion::Slerp(t->rotation(), wanted, 10.0f * dt));
    t->SetPosition(Vector3::Lerp(t->position(), desired, engine::Mathf::Clamp01(10.0f * dt)));
}

void MouseOrbitImproved::OnDrag(engine::Vector2 delta) {
    const float dt = Time::deltaTime();
    targetX += delta.x * dt * rotateSpeedX;
    targetY = ClampPitch(targetY - delta.y * dt * rotateSpeedY);
    ManualRotate();
}

void MouseOrbitImproved::ManualRotate() {
    isManualRotate = true;
    startTime = Time::timeSinceLevelLoad();
    endTime = startTime + delay;
}

void MouseOrbitImproved::Reset() {
    x = targetX = initialAngles.y;
    y = targetY = initialAngles.x;
}

void MouseOrbitImproved::SetAngle(float a, float b) {
    // Avoids a needless full turn: with the goal at 350, an angle of -10 becomes 350 and the
    // camera stays put.
    if (std::fabs(targetX - a) > 180.0f) a = std::fmod(a + 360.0f, 360.0f);
    targetX = a;
    if (std::fabs(targetY - b) > 180.0f) b = std::fmod(b + 360.0f, 360.0f);
    targetY = b;
}

}  // namespace game
