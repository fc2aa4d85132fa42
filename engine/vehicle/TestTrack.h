#pragma once
// A flat test track built in code: a Bullet world with a large static ground box and a 0.15 m
// kerb across the road, stepped as a World system after every FixedUpdate. For tests and benches.
#include <memory>
#include <vector>

#include "engine/runtime/World.h"
#include "engine/vehicle/VehicleController.h"

class btDiscreteDynamicsWorld;

namespace engine {

class TestTrack : public System {
public:
    static constexpr float kKerbHeight = 0.15f;

    // The kerb spans x in [-50, 50] at z = kerbZ (0.5 m deep); it is left out when kerbZ is 0.
    explicit TestTrack(float kerbZ = 0.0f);
    ~TestTrack() override;
    TestTrack(const TestTrack&) = delete;
    TestTrack& operator=(const TestTrack&) = delete;

    btDiscreteDynamicsWorld* world() const;
    void FixedStep(float dt) override;

    // A car object with a controller and a Bullet chassis, wheels on the ground at `position`.
    // The track destroys its cars when it goes, since their bodies live in its world.
    VehicleController* SpawnCar(const VehicleHandling& handling, Vector3 position,
                                float headingDegrees = 0.0f);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
