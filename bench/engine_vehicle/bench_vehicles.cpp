// 50 cars driving on a plane: our controller and components through World::Tick, against raw
// Bullet stepping 50 plain btRaycastVehicles with the same body, wheels, suspension and wheel
// ray filter (rays skip the car's own body, as ours do), each fed a constant drive. Measured in
// one run:
//   BM_Controller50Cars / BM_RawBullet50Vehicles   (bench/ratios.py pairs them)
//   BM_ControllerVsRawInterleaved                  (steps both alternately; counter `ratio`)
// Aim: ratio at most 1.3. BM_RawBullet50VehiclesStockRaycaster shows what Bullet's default
// raycaster costs: its rays also test the car's own body.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/vehicle/BulletChassis.h"
#include "engine/vehicle/TestTrack.h"

namespace {

using engine::VehicleHandling;
constexpr int kCars = 50;
// Both fleets advance by this same step: RawFleet hands it to Bullet as frame time and as fixed
// step, ControllerFleet hands it to World::Tick. Changing it for one side only would make the
// ratio meaningless.
constexpr float kDt = 0.02f;
constexpr float kThrottle = 0.6f, kSteer = 0.15f;

// A grid of cars 8 m apart across and 12 m apart along the road, all heading +Z.
engine::Vector3 Slot(int i) {
    // Ten cars to a row, so 50 cars fill five rows. Car 23 has remainder 3 and quotient 2, which
    // puts it at x = 24, z = 24.
    return {static_cast<float>(i % 10) * 8.0f, 0.0f, static_cast<float>(i / 10) * 12.0f};
}

// Wheel rays that skip the car's own body (the filter BulletChassis uses).
class SkipSelfRaycaster : public btVehicleRaycaster {
public:
    explicit SkipSelfRaycaster(btDynamicsWorld* world) : world_(world) {}
    const btCollisionObject* self = nullptr;
    // Follows the contract btRaycastVehicle expects: null means no ground under the wheel and
    // leaves `result` untouched, while a non-null object means that all three result fields are
    // filled.
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            const btCollisionObject* self;
            Callback(const btVector3& a, const btVector3& b, const btCollisionObject* s)
                : ClosestRayResultCallback(a, b), self(s) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                // Bullet asks this before it tests the shape, so the car's own body is dropped
                // without a narrow test. The base call keeps the usual group and mask filter for
                // everything else.
                return proxy->m_clientObject != self &&
                       ClosestRayResultCallback::needsCollision(proxy);
            }
        } callback(from, to, self);
        world_->rayTest(from, to, callback);
        if (!callback.hasHit()) return nullptr;
        result.m_hitPointInWorld = callback.m_hitPointWorld;
        result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
        result.m_distFraction = callback.m_closestHitFraction;
        return const_cast<btCollisionObject*>(callback.m_collisionObject);
    }

private:
    btDynamicsWorld* world_;
};

// --- the baseline: plain Bullet, tuned as BulletChassis tunes its wheels
class RawFleet {
public:
    explicit RawFleet(bool stockRaycaster = false) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        // Mass 0 makes the plane a static body, and it needs no motion state because it does not
        // move.
        ground_ = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &plane_));
        world_.addRigidBody(ground_.get());
        for (int i = 0; i < kCars; ++i)
            cars_.push_back(std::make_unique<Car>(world_, h_, Slot(i), stockRaycaster));
    }
    // The world holds plain pointers to the bodies and vehicles, so they are taken out while they
    // still exist. The members are destroyed only after this body has run, starting with `cars_`.
    ~RawFleet() {
        for (auto& c : cars_) c->Remove(world_);
        world_.removeRigidBody(ground_.get());
    }
    void Step() {
        // The same constant drive the controller gives in first gear at mid revs, split over
        // the two driven (front) wheels.
        float drive = h_.torqueCurve.Evaluate(3500.0f) * kThrottle * h_.gears[0] * h_.finalDrive *
                      h_.drivetrainEfficiency * 0.5f;
        for (auto& c : cars_) {
            for (int w = 0; w < 2; ++w) {
                // `drive` is a torque at one wheel, and Bullet wants a force at the contact, hence
                // the division by the radius. Wheels 0 and 1 are the front pair because Car adds
                // them first.
                c->vehicle->applyEngineForce(drive / h_.front.radius, w);
                c->vehicle->setSteeringValue(kSteer * h_.steerAngle * engine::Mathf::Deg2Rad, w);
            }
        }
        // With at most one substep, and a fixed step equal to the frame time, each call simulates
        // exactly one 0.02 s step.
        world_.stepSimulation(kDt, 1, kDt);
    }
    float MeanSpeed() const {
        float sum = 0;
        // Bullet's velocity is in m/s; the factor 3.6 turns 10 m/s into 36 km/h.
        for (auto& c : cars_) sum += c->body->getLinearVelocity().length() * 3.6f;
        return sum / kCars;
    }

private:
    // Bullet keeps the addresses of these members, so a Car must not move in memory, which is why
    // the fleet holds each one by unique_ptr. Member order matters too: destruction runs
    // backwards, so the vehicle goes before its raycaster and body, and the body before its motion
    // state and shapes.
    struct Car {
        btBoxShape box;
        btCompoundShape compound;
        btDefaultMotionState motion;
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btVehicleRaycaster> raycaster;
        btRaycastVehicle::btVehicleTuning tuning;
        std::unique_ptr<btRaycastVehicle> vehicle;

        Car(btDiscreteDynamicsWorld& world, const VehicleHandling& h, engine::Vector3 at,
            bool stockRaycaster)
            : box(btVector3(h.bodyHalfExtents.x, h.bodyHalfExtents.y, h.bodyHalfExtents.z)) {
            btVector3 com(h.centerOfMass.x, h.centerOfMass.y, h.centerOfMass.z);
            btTransform child;
            child.setIdentity();
            // A Bullet body's origin is its centre of mass. Shifting the box by -com puts the
            // origin there, and every position given relative to the body must then have com
            // subtracted.
            child.setOrigin(-com);
            compound.addChildShape(child, &box);
            // Height of the tyre's lowest point relative to the car's origin. With a mount at 0.5,
            // a rest length of 0.3 and a radius of 0.35 it is -0.15, so the car starts 0.15 higher
            // and its wheels just touch the plane.
            float lowest =
                h.wheelMountHeight - (engine::BulletChassis::RestLength(h.front) + h.front.radius);
            btTransform start;
            start.setIdentity();
            start.setOrigin(btVector3(at.x, at.y - lowest, at.z) + com);
            // Must precede the body's construction, since btRigidBody reads its starting transform
            // from the motion state there.
            motion.setWorldTransform(start);
            btVector3 inertia;
            box.calculateLocalInertia(h.mass, inertia);
            body = std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(h.mass, &motion, &compound, inertia));
            // A sleeping car would drop out of the simulation and make the baseline look cheaper
            // than it is.
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get());

            if (stockRaycaster) {
                raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
            } else {
                auto skip = std::make_unique<SkipSelfRaycaster>(&world);
                // Has to be set before the first step: with `self` null the filter excludes
                // nothing and the rays would test the car's own body.
                skip->self = body.get();
                raycaster = std::move(skip);
            }
            vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), raycaster.get());
            // Axis indices for right, up and forward: X, Y and Z, matching the +Z heading of the
            // grid.
            vehicle->setCoordinateSystem(0, 1, 2);
            // Registers the vehicle as an action, so stepSimulation updates its suspension and
            // friction inside each step.
            world.addVehicle(vehicle.get());
            for (int i = 0; i < 4; ++i) {
                bool front = i < 2;
                const engine::WheelSetup& w = front ? h.front : h.rear;
                // Even indices sit at -X and odd ones at +X, and the first two are in front: wheel
                // 0 is front -X, wheel 3 is rear +X.
                btVector3 mount((i % 2 ? 0.5f : -0.5f) * h.trackWidth, h.wheelMountHeight,
                                (front ? 0.5f : -0.5f) * h.wheelBase);
                // Adds the compression caused by a quarter of the car's weight, so the loaded
                // spring settles at RestLength. For 1200 kg and a spring of 35000 N/m that is 2943
                // / 35000, about 0.084 m.
                float rest =
                    engine::BulletChassis::RestLength(w) + h.mass * 9.81f * 0.25f / w.spring;
                btWheelInfo& info =
                    vehicle->addWheel(mount - com, btVector3(0, -1, 0), btVector3(-1, 0, 0), rest,
                                      w.radius, tuning, front);
                // Bullet takes this travel in centimetres: 0.2 m becomes 20.
                info.m_maxSuspensionTravelCm = w.suspensionDistance * 100.0f;
                // Bullet multiplies the suspension force by the chassis mass, so spring and damper
                // rates are divided by it here. At 1400 kg, 35000 N/m becomes 25.
                info.m_suspensionStiffness = w.spring / h.mass;
                info.m_wheelsDampingCompression = w.damper / h.mass;
                info.m_wheelsDampingRelaxation = w.damper / h.mass * 1.2f;
                info.m_frictionSlip = w.friction;
                info.m_rollInfluence = h.rollInfluence;
                // Caps the suspension force of a single wheel at four times the car's whole
                // weight.
                info.m_maxSuspensionForce = h.mass * 9.81f * 4.0f;
            }
            // Works on the wheels already added, so it has to come after the loop.
            vehicle->resetSuspension();
        }
        // Takes out the vehicle first, because it refers to the body. Must be called before the
        // Car is destroyed.
        void Remove(btDiscreteDynamicsWorld& world) {
            world.removeVehicle(vehicle.get());
            world.removeRigidBody(body.get());
        }
    };

    // Default handling, the same values ControllerFleet passes to SpawnCar, so both fleets drive
    // equal cars.
    VehicleHandling h_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    // Built from the addresses of the four members above, so it must stay declared after them;
    // that order also destroys it before them.
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    btStaticPlaneShape plane_{btVector3(0, 1, 0), 0.0f};
    std::unique_ptr<btRigidBody> ground_;
    std::vector<std::unique_ptr<Car>> cars_;
};

// --- ours: the controller on the test track, one fixed step per World::Tick
class ControllerFleet {
public:
    ControllerFleet() {
        engine::World::Reset();
        track_ = std::make_unique<engine::TestTrack>();
        for (int i = 0; i < kCars; ++i) {
            auto* car = track_->SpawnCar(VehicleHandling{}, Slot(i));
            car->StartEngine();
            // Set once; Step does not repeat the inputs, so the drive stays constant as in
            // RawFleet.
            car->SetInputs(kThrottle, 0, kSteer);
            cars_.push_back(car);
        }
    }
    ~ControllerFleet() {
        // The track goes before the world is reset, while the world it was built in is still
        // there.
        track_.reset();
        engine::World::Reset();
    }
    void Step() { engine::World::Get().Tick(kDt); }
    float MeanSpeed() const {
        float sum = 0;
        for (auto* c : cars_) sum += c->speed();
        return sum / kCars;
    }

private:
    std::unique_ptr<engine::TestTrack> track_;
    std::vector<engine::VehicleController*> cars_;
};

// Both fleets are warmed up past the first settling steps before timing.
constexpr int kWarmup = 50;

void BM_RawBullet50Vehicles(benchmark::State& state) {
    RawFleet fleet;
    // Fifty steps of 0.02 s are one simulated second, run outside the timed loop. The speed
    // counter afterwards shows whether the cars were really moving.
    for (int i = 0; i < kWarmup; ++i) fleet.Step();
    for (auto _ : state) fleet.Step();
    state.counters["kmh"] = fleet.MeanSpeed();
}

void BM_RawBullet50VehiclesStockRaycaster(benchmark::State& state) {
    RawFleet fleet(/*stockRaycaster=*/true);
    for (int i = 0; i < kWarmup; ++i) fleet.Step();
    for (auto _ : state) fleet.Step();
    state.counters["kmh"] = fleet.MeanSpeed();
}

void BM_Controller50Cars(benchmark::State& state) {
    ControllerFleet fleet;
    for (int i = 0; i < kWarmup; ++i) fleet.Step();
    for (auto _ : state) fleet.Step();
    state.counters["kmh"] = fleet.MeanSpeed();
}

// Alternates one step of each, so both see the same machine load; reports ours / raw.
void BM_ControllerVsRawInterleaved(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    ControllerFleet ours;
    RawFleet raw;
    for (int i = 0; i < kWarmup; ++i) {
        ours.Step();
        raw.Step();
    }
    Clock::duration oursTime{}, rawTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        ours.Step();
        // One reading ends our interval and starts the raw one, so no time falls between the two.
        auto t1 = Clock::now();
        raw.Step();
        auto t2 = Clock::now();
        oursTime += t1 - t0;
        rawTime += t2 - t1;
    }
    // Both counts use the same clock unit, which cancels out: 260 against 200 gives 1.3. If no raw
    // time was measured, the counter reads 0 instead of dividing by zero.
    state.counters["ratio"] =
        rawTime.count() > 0 ? static_cast<double>(oursTime.count()) / rawTime.count() : 0.0;
    state.counters["kmh_ours"] = ours.MeanSpeed();
    state.counters["kmh_raw"] = raw.MeanSpeed();
}

BENCHMARK(BM_RawBullet50Vehicles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBullet50VehiclesStockRaycaster)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Controller50Cars)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ControllerVsRawInterleaved)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
