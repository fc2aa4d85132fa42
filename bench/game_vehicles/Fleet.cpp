/*
 * Puts a fleet of game cars on free places in the loaded city and drives it, then rebuilds the
 * same cars in a separate Bullet world as a baseline. The city must be loaded first, because free
 * places are found by physics queries against it. The baseline reads its chassis, wheels and
 * static objects from the running game, so it can only be built after the game fleet. Both fleets
 * share one restart rule and one rhythm for applying it: every 30th frame, from frame 120 on.
 * Setup errors end the program.
 */
#include "bench/game_vehicles/Fleet.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/vehicle/VehicleController.h"

namespace citybench {

using engine::Quaternion;
using engine::Vector3;

namespace {

// Scanning from -215 to 215 in steps of 7 gives 62 values per axis, so 3844 candidates, and keeps
// them at least 14 m inside the ground's edge at 229.
constexpr float kMapHalf = 215.0f;  // the city's ground is 458 m square
constexpr float kGrid = 7.0f;       // candidate spacing: a car with room around it
// Indexed with i % 4, so the list must keep at least four entries.
const char* const kTemplates[] = {"cars/hatchback", "cars/saloon", "cars/sports", "cars/police"};

[[noreturn]] void Fail(const std::string& what) {
    std::cerr << "bench_game_city: " << what << "\n";
    std::exit(1);
}

// The ray runs from 30 above the candidate to 10 below it, so the first thing met from above
// decides: a roof at 8 fails, a street at 0 passes.
bool Free(Vector3 at) {
    using engine::Physics;
    using engine::QueryTriggerInteraction;
    auto down = Physics::Raycast(at + Vector3{0, 30, 0}, Vector3::down(), 40, Physics::AllLayers,
                                 QueryTriggerInteraction::Ignore);
    if (!down || down->point.y > 0.05f) return false;  // a building, a kerb or no ground
    // Centred 1.3 up so that the street itself is no overlap; it finds what stands beside the
    // single ray, such as a wall.
    return Physics::OverlapBox(at + Vector3{0, 1.3f, 0}, {3.0f, 1.0f, 4.5f}, Quaternion::identity(),
                               Physics::AllLayers, QueryTriggerInteraction::Ignore)
        .empty();
}

btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}

}  // namespace

// Candidates are tested at height 0 but stored at 0.7, so a car starts above the street rather
// than in it.
std::vector<Spot> FreeSpots(int count) {
    std::vector<Vector3> all;
    for (float z = -kMapHalf; z <= kMapHalf; z += kGrid)
        for (float x = -kMapHalf; x <= kMapHalf; x += kGrid)
            if (Free({x, 0, z})) all.push_back({x, 0.7f, z});
    if (static_cast<int>(all.size()) < count)
        Fail("only " + std::to_string(all.size()) + " free spots for " + std::to_string(count) +
             " cars");
    std::vector<Spot> out;
    for (int i = 0; i < count; ++i) {
        // Multiplying before dividing spreads the picks over the whole list: 25 free places and 10
        // cars give indices 0, 2, 5, 7, 10 and so on up to 22. The list is at least as long as
        // count, so no index repeats, and a count of 0 never reaches the division.
        size_t at = static_cast<size_t>(i) * all.size() / static_cast<size_t>(count);
        // Alternate headings along the streets.
        out.push_back({all[at], Quaternion::Euler(0, static_cast<float>((i % 4) * 90), 0)});
    }
    return out;
}

// The distance includes height and is measured from the car's own spot. The test on y catches a
// car falling off the ground, whose speed alone would look like driving.
bool NeedsRestart(const Spot& spot, Vector3 position, float speedKmh) {
    return speedKmh < 3.0f || Vector3::Distance(spot.position, position) > 60.0f ||
           position.y < -5.0f;
}

// All spots are chosen before the first car is placed, so no car of this fleet can block a spot.
// cars_ and spots_ share their index, which Drive and the baseline rely on.
GameFleet::GameFleet(int count, float throttle) : throttle_(throttle) {
    spots_ = FreeSpots(count);
    auto& scenes = engine::SceneManager::Get();
    for (int i = 0; i < count; ++i) {
        std::string error;
        const Spot& s = spots_[static_cast<size_t>(i)];
        engine::GameObject* go = scenes.Instantiate(engine::TemplateRef{kTemplates[i % 4]},
                                                    s.position, s.rotation, nullptr, &error);
        if (!go) Fail("cannot place a car: " + error);
        auto* car = go->GetComponent<engine::VehicleController>();
        if (!car) Fail("a car template without a VehicleController");
        car->StartEngine();
        cars_.push_back(car);
    }
}

void GameFleet::Drive() {
    // The counter rises before the test, so the first restart check comes on call 120, after the
    // cars have had time to pick up speed.
    const bool check = ++frame_ % 30 == 0;
    for (size_t i = 0; i < cars_.size(); ++i) {
        engine::VehicleController* car = cars_[i];
        car->canControl = true;  // as the driver's seat being taken does
        car->SetInputs(throttle_, 0, 0);
        if (!check || frame_ < 120) continue;
        engine::Transform* t = car->transform();
        if (!NeedsRestart(spots_[i], t->position(), car->speed())) continue;
        t->SetPositionAndRotation(spots_[i].position, spots_[i].rotation);
        if (auto* rb = car->GetComponent<engine::Rigidbody>()) {
            // Moving the car does not by itself stop it, so both velocities are cleared to make it
            // start from rest.
            rb->SetVelocity(Vector3::zero());
            rb->SetAngularVelocity(Vector3::zero());
        }
    }
}

float GameFleet::MeanKmh() const {
    float sum = 0;
    for (auto* car : cars_) sum += car->speed();
    return cars_.empty() ? 0.0f : sum / static_cast<float>(cars_.size());
}

// --- the plain Bullet baseline

namespace {

// The game's wheel-ray filter: solid objects only (triggers are in their own group), never the
// car itself.
struct RawRaycaster : btVehicleRaycaster {
    btCollisionWorld* world = nullptr;
    const btCollisionObject* self = nullptr;
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            using ClosestRayResultCallback::ClosestRayResultCallback;
            const btCollisionObject* self = nullptr;
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                                     bool normalInWorld) override {
                // Returning the current closest fraction leaves the ray's reach unchanged, so the
                // car's own body is passed over and objects behind it can still be hit.
                if (r.m_collisionObject == self) return m_closestHitFraction;
                return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
            }
        } cb(from, to);
        cb.self = self;
        cb.m_collisionFilterMask = btBroadphaseProxy::AllFilter & ~btBroadphaseProxy::SensorTrigger;
        world->rayTest(from, to, cb);
        // A null result tells btRaycastVehicle that the wheel has no ground under it.
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }
};

// Bullet keeps plain pointers between these parts, so the order matters: the vehicle is destroyed
// before the raycaster and body it uses, and the body before its motion state.
struct RawCar {
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    RawRaycaster raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    std::vector<float> engineForce;
    Spot spot;
};

}  // namespace

// The world is declared after the four parts it points to, so it is built after them and destroyed
// before them.
struct RawFleet::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<RawCar>> cars;
    btRaycastVehicle::btVehicleTuning tuning;
    int frame = 0;
};

RawFleet::RawFleet(const GameFleet& game) : impl_(new Impl) {
    Impl& m = *impl_;
    m.world.setGravity(btVector3(0, -9.81f, 0));
    btDiscreteDynamicsWorld* source = engine::PhysicsWorld::Get().bulletWorld();
    // The same pairs meet as in the game: its pair filter (the layer matrix) decides, reading
    // the game objects' user data copied below. Without it every car would meet every static
    // compound and trigger of any layer, pairs the game never makes, and the baseline would
    // read slower than the game. Static bounds are not refreshed each step, as a plain Bullet
    // program with a static city would set it up.
    m.world.getPairCache()->setOverlapFilterCallback(
        source->getPairCache()->getOverlapFilterCallback());
    m.world.setForceUpdateAllAabbs(false);
    const auto& objects = source->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* o = objects[i];
        // Without a broadphase handle there would be no group and mask to copy.
        if (btRigidBody::upcast(o) || !o->getBroadphaseHandle()) continue;  // bodies come below
        if (!o->isStaticObject()) continue;  // kinematic triggers following the game's cars
        // Shape, transform and user data are set before the object is added, because adding
        // computes its bounds and may already ask the pair filter.
        auto copy = std::make_unique<btCollisionObject>();
        copy->setCollisionShape(const_cast<btCollisionShape*>(o->getCollisionShape()));
        copy->setWorldTransform(o->getWorldTransform());
        copy->setCollisionFlags(o->getCollisionFlags());
        copy->setUserIndex(o->getUserIndex());
        copy->setUserPointer(o->getUserPointer());
        m.world.addCollisionObject(copy.get(), o->getBroadphaseHandle()->m_collisionFilterGroup,
                                   o->getBroadphaseHandle()->m_collisionFilterMask);
        m.statics.push_back(std::move(copy));
    }
    for (size_t i = 0; i < game.size(); ++i) {
        auto* rb = game.car(i)->GetComponent<engine::Rigidbody>();
        btRigidBody* from = rb ? rb->bulletBody() : nullptr;
        btRaycastVehicle* wheels = rb ? rb->bulletVehicle() : nullptr;
        if (!from || !wheels) Fail("a game car without a body or wheels");
        auto car = std::make_unique<RawCar>();
        car->spot = game.spot(i);
        // The copy starts where the game car is now, not on its spot, and at rest, since no
        // velocity is copied.
        btTransform start = from->getWorldTransform();
        car->motion = std::make_unique<btDefaultMotionState>(start);
        // Bullet treats mass 0 as immovable, so a body with no inverse mass gets 1 instead.
        float mass = from->getInvMass() > 0 ? 1.0f / from->getInvMass() : 1.0f;
        btRigidBody::btRigidBodyConstructionInfo info(
            mass, car->motion.get(), from->getCollisionShape(), from->getLocalInertia());
        info.m_linearDamping = 0;
        info.m_angularDamping = 0;
        car->body = std::make_unique<btRigidBody>(info);
        // A sleeping body would not be moved by the engine force, so sleep is turned off.
        car->body->setActivationState(DISABLE_DEACTIVATION);
        car->body->setUserIndex(from->getUserIndex());  // the pair filter reads its layer
        car->body->setUserPointer(from->getUserPointer());
        m.world.addRigidBody(car->body.get(), btBroadphaseProxy::DefaultFilter,
                             btBroadphaseProxy::AllFilter);
        car->raycaster.world = &m.world;
        car->raycaster.self = car->body.get();
        car->vehicle =
            std::make_unique<btRaycastVehicle>(m.tuning, car->body.get(), &car->raycaster);
        car->vehicle->setCoordinateSystem(0, 1, 2);
        for (int w = 0; w < wheels->getNumWheels(); ++w) {
            const btWheelInfo& g = wheels->getWheelInfo(w);
            // The shared tuning only supplies starting values, overwritten below with the game
            // wheel's own. The reference is used before the next addWheel, which may move the
            // wheel array.
            btWheelInfo& r = car->vehicle->addWheel(
                g.m_chassisConnectionPointCS, g.m_wheelDirectionCS, g.m_wheelAxleCS,
                g.m_suspensionRestLength1, g.m_wheelsRadius, m.tuning, g.m_bIsFrontWheel);
            r.m_suspensionStiffness = g.m_suspensionStiffness;
            r.m_wheelsDampingCompression = g.m_wheelsDampingCompression;
            r.m_wheelsDampingRelaxation = g.m_wheelsDampingRelaxation;
            r.m_frictionSlip = g.m_frictionSlip;
            r.m_rollInfluence = g.m_rollInfluence;
            r.m_maxSuspensionForce = g.m_maxSuspensionForce;
            r.m_maxSuspensionTravelCm = g.m_maxSuspensionTravelCm;
            // Goes by wheel index, so the front pair must come first: four wheels get 0, 0, 2000,
            // 2000.
            car->engineForce.push_back(w >= 2 ? 2000.0f : 0.0f);  // rear-wheel drive
        }
        m.cars.push_back(std::move(car));
    }
}

// The cars and statics are destroyed before the world, as later members of Impl, so the world must
// let go of them first.
RawFleet::~RawFleet() {
    for (auto& car : impl_->cars) impl_->world.removeRigidBody(car->body.get());
    for (auto& o : impl_->statics) impl_->world.removeCollisionObject(o.get());
}

// The force stays set on the wheels through all steps of the frame. With steps at 0 the restart
// check still runs but nothing moves.
void RawFleet::Frame(int steps, float dt) {
    Impl& m = *impl_;
    const bool check = ++m.frame % 30 == 0 && m.frame >= 120;
    for (auto& car : m.cars) {
        for (int w = 0; w < car->vehicle->getNumWheels(); ++w)
            car->vehicle->applyEngineForce(car->engineForce[static_cast<size_t>(w)], w);
        if (!check) continue;
        const btVector3& p = car->body->getWorldTransform().getOrigin();
        // Metres per second to km/h: 10 becomes 36, and the restart limit of 3 is about 0.83 m/s.
        float kmh = car->body->getLinearVelocity().length() * 3.6f;
        if (!NeedsRestart(car->spot, {p.x(), p.y(), p.z()}, kmh)) continue;
        const Quaternion& q = car->spot.rotation;
        car->body->setWorldTransform(
            btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBt(car->spot.position)));
        car->body->setLinearVelocity(btVector3(0, 0, 0));
        car->body->setAngularVelocity(btVector3(0, 0, 0));
    }
    for (int s = 0; s < steps; ++s) {
        // Suspension and tyre impulses must reach every chassis before the world integrates them.
        // Zero substeps makes Bullet take exactly one step of dt, with no time carried over.
        for (auto& car : m.cars) car->vehicle->updateVehicle(dt);
        m.world.stepSimulation(dt, 0, dt);
    }
}

float RawFleet::MeanKmh() const {
    float sum = 0;
    for (auto& car : impl_->cars) sum += car->body->getLinearVelocity().length() * 3.6f;
    return impl_->cars.empty() ? 0.0f : sum / static_cast<float>(impl_->cars.size());
}

}  // namespace citybench
