#pragma once
// A towable trailer: its own rigid body on its own wheels, held to a car's hitch
// (TrailerConnection) by a six-axis joint. Hitched, the component is enabled: the wheels take a
// tenth of the towing car's drive and an anti-roll force keeps the trailer upright. Unhitched,
// the component is disabled: wheels off and the body five times as heavy and at rest, so it
// stays where it was left.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"
#include "engine/vehicle/VehicleController.h"

namespace game {

class TrailerConnection;

class Trailer : public engine::Component {
public:
    std::string TypeName() const override { return "Trailer"; }

    // How much heavier an unhitched trailer is than its own mass.
    static constexpr float kParkedMassFactor = 5.0f;

    engine::Ref<engine::Transform> COM;
    engine::AudioClipPtr connectedAudio, disconnectedAudio;
    engine::Notification<Trailer*, bool> onConnectionStateChanged;
    float antiRoll = 50000.0f;
    float mass = 0;         // the body's own mass, read when created
    float motorTorque = 0;  // what each wheel was given at the last step (0 while parked)

    engine::Ref<engine::VehicleController> carController;
    engine::Ref<engine::Rigidbody> rigid;
    engine::Ref<engine::ConfigurableJoint> joint;
    engine::Ref<engine::AudioSource> audio;
    std::vector<engine::Ref<engine::WheelCollider>> wheelColliders;
    std::vector<engine::Ref<engine::WheelCollider>> leftWheelColliders, rightWheelColliders;

    engine::Ref<TrailerConnection> Connection;  // the hitch it hangs on; none while parked
    bool IsConnected() const { return static_cast<bool>(Connection); }

    // Called by the hitch.
    void OnConnected(TrailerConnection* connection);
    void OnDisconnected(TrailerConnection* connection);

    // Travel of a wheel for the anti-roll bar: 1 in the air, else how far its suspension is
    // stretched (0 fully compressed).
    static float WheelTravel(const engine::WheelCollider& wheel);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void SetWheelsEnabled(bool enabled);
    void Play(const engine::AudioClipPtr& clip);

    bool awake_ = false;
};

}  // namespace game
