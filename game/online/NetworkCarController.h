#pragma once
// Replication of a car's body and wheels. The owner's machine packs the body pose and velocity
// and the wheels' local poses into bit-packed records every serialization tick; other players'
// copies are kinematic, take those records as targets and ease toward them every frame (a copy
// more than DISTANCE_TRESHOLD from where it should be jumps there in one frame).
#include <cstdint>
#include <vector>

#include "engine/bitpack/BitBuffer.h"
#include "engine/bitpack/Quantizer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/LayerMask.h"
#include "engine/vehicle/VehicleController.h"
#include "game/online/NetworkView.h"

namespace game {

class NetworkConditionManager;
class ProfileHolder;

// The scene's one serializer and float quantiser 0 for every replicated car. The range has to
// cover quaternion components, velocity components and wheel heights.
class NetworkSerializer : public engine::Component {
public:
    std::string TypeName() const override { return "NetworkSerializer"; }
    float minimum = -80.0f;
    float maximum = 80.0f;
    float precision = 0.0025f;  // 64,000 steps: 16 bits

    // The scene's serializer (the first enabled one), else one with the defaults above.
    static NetworkSerializer& Shared();
    engine::BitBuffer& buffer() { return buffer_; }
    const engine::FloatQuantizer& quantizer();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::BitBuffer buffer_;
    std::optional<engine::FloatQuantizer> quantizer_;
};

class NetworkCarController : public engine::Component,
                             public NetworkObserved,
                             public NetworkCreated {
public:
    std::string TypeName() const override { return "NetworkCarController"; }

    static constexpr float CHASIS_POSITION_CHANGE_SPEED = 4.0f;
    static constexpr float CHASIS_ROTATION_SPEED = 4.0f;
    static constexpr float DISTANCE_TRESHOLD = 5.0f;

    engine::LayerMask layersToChange;  // colliders moved to targetLayer on other players' copies
    int targetLayer = -2;

    engine::Ref<engine::Transform> selfTransform;
    engine::Ref<engine::Rigidbody> selfRig;
    engine::Vector3 selfPos;
    engine::Quaternion selfRot;
    engine::Vector3 rigVelocity;
    double updateTime = 0;
    std::vector<uint8_t> buffer;
    int packedSize = 0;
    engine::Ref<NetworkConditionManager> conditionManager;
    engine::Ref<NetworkView> view;
    // Read-outs of the last frame's smoothing (debugging and the scripted checks): how far the
    // copy was from the received position, and whether it was placed there at once.
    float lastCorrection = 0;
    bool lastSnapped = false;

    bool IsCopy() const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void OnNetworkWrite(engine::net::Values& out) override;
    bool OnNetworkRead(const engine::net::Values& in, size_t& at) override;
    void OnNetworkCreated(NetworkView& view, const engine::net::NetPlayer& creator,
                          bool mine) override;

    // One frame of a copy's smoothing toward the received pose (exposed for tests).
    void Smooth(float frameTime, double now);

private:
    void AddReplicators();
    bool fresh_ = false;  // a record arrived since the last frame
};

class NetworkWheels : public engine::Component, public NetworkObserved, public NetworkCreated {
public:
    std::string TypeName() const override { return "NetworkWheels"; }

    static constexpr float WHEEL_ROTATION_SPEED = 10.0f;

    engine::Quaternion flWheelRot, frWheelRot, rlWheelRot, rrWheelRot;
    float frontY = 0, rearY = 0;
    std::vector<uint8_t> buffer;
    int packedSize = 0;

    void Awake() override;
    void Update() override;

    void OnNetworkWrite(engine::net::Values& out) override;
    bool OnNetworkRead(const engine::net::Values& in, size_t& at) override;
    void OnNetworkCreated(NetworkView& view, const engine::net::NetPlayer& creator,
                          bool mine) override;

private:
    // The wheels' visual mounts, front-left, front-right, rear-left, rear-right.
    std::vector<engine::Ref<engine::Transform>> wheels_;
    engine::Ref<NetworkCarController> car_;
    bool heightsKnown_ = false;
};

// Reads a byte array and its length (the two values a packed record travels as).
bool ReadPacked(const engine::net::Values& in, size_t& at, std::vector<uint8_t>& bytes,
                int& length);

}  // namespace game
