#include "engine/vehicle/TestTrack.h"

#include <btBulletDynamicsCommon.h>

#include "engine/vehicle/BulletChassis.h"

namespace engine {

struct TestTrack::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> statics;
    std::vector<Ref<GameObject>> cars;  // their bodies live in this world

    void AddStatic(std::unique_ptr<btCollisionShape> shape, btVector3 centre) {
        shapes.push_back(std::move(shape));
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapes.back().get());
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(centre);
        info.m_friction = 1.0f;
        statics.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(statics.back().get());
    }
};

TestTrack::TestTrack(float kerbZ) : impl_(std::make_unique<Impl>()) {
    impl_->world.setGravity(btVector3(0, -9.81f, 0));
    // An endless plane at y = 0: fast cars never run off it, and rays against it stay exact
    // (a box kilometres wide makes Bullet's convex ray cast lose precision and miss).
    impl_->AddStatic(std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.0f),
                     btVector3(0, 0, 0));
    if (kerbZ != 0.0f)
        impl_->AddStatic(std::make_unique<btBoxShape>(btVector3(50, kKerbHeight * 0.5f, 0.25f)),
                         btVector3(0, kKerbHeight * 0.5f, kerbZ));
    World::Get().AddSystem(this, 100);
}

TestTrack::~TestTrack() {
    // Cars hold bodies in this world: they go first.
    for (auto& car : impl_->cars)
        if (car) DestroyImmediate(car.Get());
    World::Get().RemoveSystem(this);
}

btDiscreteDynamicsWorld* TestTrack::world() const {
    return &impl_->world;
}

void TestTrack::FixedStep(float dt) {
    impl_->world.stepSimulation(dt, 1, dt);
}

VehicleController* TestTrack::SpawnCar(const VehicleHandling& h, Vector3 position, float heading) {
    Quaternion rot = Quaternion::Euler(0.0f, heading, 0.0f);
    // Box centre at the height the car rests at, so it settles at once.
    float lowest =
        h.wheelMountHeight - std::max(BulletChassis::RestLength(h.front) + h.front.radius,
                                      BulletChassis::RestLength(h.rear) + h.rear.radius);
    Vector3 centre = position + Vector3::up() * (-lowest);
    auto* go = GameObject::Create(h.name);
    auto* car = go->AddComponent<VehicleController>();
    car->Setup(h, std::make_unique<BulletChassis>(world(), h, centre, rot));
    impl_->cars.emplace_back(go);
    return car;
}

}  // namespace engine
