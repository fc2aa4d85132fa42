/*
 * Switches a trailer between towed and parked through the component's enabled state. Awake gathers
 * the wheels, body and joint, and OnEnable then looks for a car above the trailer: with one it
 * turns the wheels on, without one it disables the component again. While enabled, each physics
 * step applies anti-roll forces and drive. The hitch has to place the trailer under the car before
 * enabling it.
 */
#include "game/vehicles/Trailer.h"

#include "engine/audio/AudioClipField.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/vehicles/TrailerConnection.h"

namespace game {

void Trailer::Awake() {
    for (auto* wheel : GetComponentsInChildren<engine::WheelCollider>(true)) {
        wheelColliders.emplace_back(wheel);
        // Sides are judged in the trailer's own space: x = -0.9 is left, while 0.9 and exactly 0
        // are right. FixedUpdate pairs the two lists by index, so both sides must be found in the
        // same axle order.
        bool left = transform()->InverseTransformPoint(wheel->transform()->position()).x < 0;
        (left ? leftWheelColliders : rightWheelColliders).emplace_back(wheel);
        wheel->SetEnabled(false);
    }
    rigid.Reset(GetComponent<engine::Rigidbody>());
    if (rigid) {
        // Read before any parking changes the body, since both states derive their mass from this
        // value.
        mass = rigid->mass;
        if (COM) rigid->SetCenterOfMass(transform()->InverseTransformPoint(COM->position()));
    }
    joint.Reset(GetComponent<engine::ConfigurableJoint>());
    if (joint) joint->SetAllMotions(engine::ConfigurableJointMotion::Free);

    engine::GameObject* holder = engine::GameObject::Create("Audio", transform());
    audio.Reset(holder->AddComponent<engine::AudioSource>());
    audio->playOnAwake = false;
    audio->spatialBlend = 1.0f;
    audio->maxDistance = 10.0f;
    audio->volume = 0.8f;
    awake_ = true;
}

void Trailer::Start() {
    // Enabling once more with the final hierarchy finds a car the scene placed it under.
    gameObject()->SetActive(false);
    gameObject()->SetActive(true);
}

void Trailer::OnEnable() {
    // Before Awake has run there are no wheels to switch and the stored mass is still 0.
    if (!awake_) return;
    carController.Reset(
        transform()->parent()
            ? transform()->parent()->GetComponentInParent<engine::VehicleController>(true)
            : nullptr);
    if (!carController) {
        // Free-standing: stay disabled, which parks it heavy and still.
        SetEnabled(false);
        return;
    }
    // The towing car's setting replaces the trailer's own antiRoll at each hitching.
    antiRoll = carController->antiRollFrontHorizontal();
    SetWheelsEnabled(true);
    // Only a hitched trailer gets its own mass back; a parked one stays heavy.
    if (rigid) rigid->mass = mass;
}

void Trailer::OnDisable() {
    SetWheelsEnabled(false);
    if (rigid) {
        rigid->SetVelocity({});
        rigid->SetAngularVelocity({});
        // Taken from the stored mass, not the body's current one, so parking twice does not
        // compound: 400 becomes 2000 both times.
        rigid->mass = kParkedMassFactor * mass;
    }
}

void Trailer::SetWheelsEnabled(bool enabled) {
    for (auto& wheel : wheelColliders) {
        if (!wheel) continue;
        wheel->SetEnabled(enabled);
        // Clearing the torque keeps old drive from acting when the wheel is enabled again.
        if (!enabled) wheel->motorTorque = 0;
    }
    if (!enabled) motorTorque = 0;
}

float Trailer::WheelTravel(const engine::WheelCollider& wheel) {
    engine::WheelCollider::WheelHit hit;
    if (!wheel.GetGroundHit(hit) || wheel.suspensionDistance <= 0) return 1.0f;
    float height = wheel.transform()->InverseTransformPoint(hit.point).y;
    // With radius 0.4 and suspension distance 0.2, a contact at local y = -0.5 gives (0.5 - 0.4) /
    // 0.2 = 0.5, half stretched. The check above also keeps a zero distance out of this division.
    return (-height - wheel.radius) / wheel.suspensionDistance;
}

void Trailer::FixedUpdate() {
    size_t pairs = std::min(leftWheelColliders.size(), rightWheelColliders.size());
    for (size_t i = 0; rigid && i < pairs; ++i) {
        engine::WheelCollider* l = leftWheelColliders[i].Get();
        engine::WheelCollider* r = rightWheelColliders[i].Get();
        if (!l || !r) continue;
        // The more stretched side is pushed down and the other up. Travel 1.0 on the left and 0.6
        // on the right at 50000 gives 20000: down on the left wheel, up on the right. A wheel in
        // the air gets no force itself, but its travel of 1 still counts for its partner.
        float force = (WheelTravel(*l) - WheelTravel(*r)) * antiRoll;
        if (l->isGrounded())
            rigid->AddForceAtPosition(l->transform()->up() * -force, l->transform()->position());
        if (r->isGrounded())
            rigid->AddForceAtPosition(r->transform()->up() * force, r->transform()->position());
    }
    // Each wheel gets the full tenth, not a share of it: full throttle with an engine torque of
    // 300 puts 30 on every wheel.
    float torque =
        carController ? carController->throttleInput() * carController->engineTorque() / 10.0f : 0;
    motorTorque = torque;
    for (auto& wheel : wheelColliders)
        if (wheel) wheel->motorTorque = torque;
}

void Trailer::Play(const engine::AudioClipPtr& clip) {
    if (audio && clip) audio->PlayOneShot(clip);
}

void Trailer::OnConnected(TrailerConnection* connection) {
    // Set before the listeners run, so IsConnected already answers true inside them.
    Connection.Reset(connection);
    Play(connectedAudio);
    onConnectionStateChanged.Invoke(this, true);
}

void Trailer::OnDisconnected(TrailerConnection* connection) {
    // Only the hitch that holds the trailer can release it; a call from another one changes
    // nothing.
    if (!connection || Connection.Get() != connection) return;
    Connection.Reset();
    Play(disconnectedAudio);
    onConnectionStateChanged.Invoke(this, false);
}

CD_REGISTER_COMPONENT(Trailer) {
    type.Field("COM", &Trailer::COM)
        .Field("connectedAudio", &Trailer::connectedAudio)
        .Field("disconnectedAudio", &Trailer::disconnectedAudio)
        .Field("antiRoll", &Trailer::antiRoll)
        .Field("mass", &Trailer::mass)
        .Field("motorTorque", &Trailer::motorTorque)
        .Field("Connection", &Trailer::Connection);
}

}  // namespace game
