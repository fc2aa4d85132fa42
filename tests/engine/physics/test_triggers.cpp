// Trigger and collision callbacks: one enter/exit per body, silence on disable and destroy,
// the layer matrix and a stable order.
#include "PhysicsFixture.h"

#include "engine/physics/Collision.h"

namespace engine::test {

// Solid contacts are logged with their own prefixes, Hit and Left, so a log never mixes them up
// with the Enter and Exit of triggers. The name is that of the other party: the ground's log reads
// Hit:Crate. The impulse is overwritten by each new contact, so only the latest is kept.
void Recorder::OnCollisionEnter(const Collision& c) {
    log.push_back("Hit:" + c.gameObject->name());
    lastImpulse = c.impulse.magnitude();
}
void Recorder::OnCollisionExit(const Collision& c) {
    log.push_back("Left:" + c.gameObject->name());
}

namespace {

// A kinematic "car" of three colliders (body, cabin on a child, bumper on a child).
GameObject* MakeCar(Vector3 at) {
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition(at);
    auto* rb = car->AddComponent<Rigidbody>();
    // Kinematic, so gravity leaves the car where it was put and only MovePosition drives it.
    rb->isKinematic = true;
    car->AddComponent<BoxCollider>()->size = {2, 1, 4};
    GameObject* cabin = GameObject::Create("Cabin", car->transform());
    cabin->transform()->SetLocalPosition({0, 1, 0});
    cabin->AddComponent<BoxCollider>()->size = {1.8f, 1, 2};
    GameObject* bumper = GameObject::Create("Bumper", car->transform());
    // The bumper spans z 2.0 to 2.4 and starts where the 4 m body ends, so the car reaches from -2
    // to 2.4 and its colliders cross a zone's border at different steps.
    bumper->transform()->SetLocalPosition({0, 0, 2.2f});
    bumper->AddComponent<BoxCollider>()->size = {2, 0.4f, 0.4f};
    return car;
}

// The size is the full extent around the centre: {6, 3, 6} at {0, 1, 0} covers y -0.5 to 2.5 and z
// -3 to 3.
GameObject* MakeZone(const char* name, Vector3 at, Vector3 size) {
    GameObject* zone = GameObject::Create(name);
    zone->transform()->SetPosition(at);
    auto* box = zone->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return zone;
}

// Both ends are included, so the world ticks steps + 1 times. From -20 to 20 in 80 steps the car
// advances 0.5 m per tick, always at x 0 and y 0.5 whatever position it was made at.
void DriveThrough(GameObject* car, float fromZ, float toZ, int steps) {
    auto* rb = car->GetComponent<Rigidbody>();
    for (int i = 0; i <= steps; ++i) {
        rb->MovePosition({0, 0.5f, fromZ + (toZ - fromZ) * static_cast<float>(i) / steps});
        World::Get().Tick(0.02f);
    }
}

}  // namespace

TEST_F(PhysicsTest, CarWithSeveralCollidersEntersAndLeavesATriggerOnce) {
    GameObject* zone = MakeZone("Zone", {0, 1, 0}, {6, 3, 6});
    auto* zoneLog = zone->AddComponent<Recorder>();
    GameObject* car = MakeCar({0, 0.5f, -20});
    auto* carLog = car->AddComponent<Recorder>();
    auto* cabinLog = car->transform()->Find("Cabin")->gameObject()->AddComponent<Recorder>();

    // The car overlaps the zone while its centre goes from z -5.4 to 5, about 20 ticks at 0.5 m
    // each, which leaves ample room for the more than five stays expected below.
    DriveThrough(car, -20, 20, 80);

    EXPECT_EQ(zoneLog->log, (std::vector<std::string>{"Enter:Car", "Exit:Car"}));
    EXPECT_GT(zoneLog->stays, 5);
    // The rigid body's object hears about it for its child colliders too, once.
    EXPECT_EQ(carLog->log, (std::vector<std::string>{"Enter:Zone", "Exit:Zone"}));
    // A child collider's own object only hears when it is the one reported.
    EXPECT_LE(cabinLog->log.size(), 2u);
}

// Each case ends the overlap by switching something off or removing it instead of moving it apart,
// so both logs must still hold just their first Enter afterwards.
TEST_F(PhysicsTest, DisablingOrDestroyingInsideATriggerSendsNoExit) {
    struct Case {
        const char* what;
        void (*act)(GameObject* car, GameObject* zone);
    };
    const Case cases[] = {
        {"disable car collider",
         [](GameObject* car, GameObject*) {
             // All three colliders have to go, since one left enabled would keep the car inside
             // the zone.
             for (auto* c : car->GetComponentsInChildren<Collider>()) c->SetEnabled(false);
         }},
        {"deactivate car", [](GameObject* car, GameObject*) { car->SetActive(false); }},
        {"destroy car", [](GameObject* car, GameObject*) { Destroy(car); }},
        {"destroy zone collider",
         [](GameObject*, GameObject* zone) { DestroyImmediate(zone->GetComponent<Collider>()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so no object or overlap of the case before can add to the
        // logs.
        World::Reset();
        GameObject* zone = MakeZone("Zone", {0, 1, 0}, {6, 3, 6});
        // A plain pointer will do here: no case destroys the zone itself, only its collider, so
        // the recorder outlives them all.
        auto* zoneLog = zone->AddComponent<Recorder>();
        GameObject* car = MakeCar({0, 0.5f, 0});
        // Held as a Ref because one case destroys the car and its recorder with it; the check at
        // the end of the loop then skips a log that is gone.
        Ref<Recorder> carLog = car->AddComponent<Recorder>();
        Steps(3);
        ASSERT_EQ(zoneLog->log, std::vector<std::string>{"Enter:Car"});
        c.act(car, zone);
        Steps(3);
        EXPECT_EQ(zoneLog->log, std::vector<std::string>{"Enter:Car"});
        if (carLog) {
            EXPECT_EQ(carLog->log, std::vector<std::string>{"Enter:Zone"});
        }
    }
}

TEST_F(PhysicsTest, ReEnabledColliderInsideEntersAgain) {
    GameObject* zone = MakeZone("Zone", {0, 1, 0}, {6, 3, 6});
    auto* zoneLog = zone->AddComponent<Recorder>();
    GameObject* car = MakeCar({0, 0.5f, 0});
    Steps(2);
    car->SetActive(false);
    Steps(2);
    car->SetActive(true);
    Steps(2);
    // Two Enters in a row with no Exit between them: deactivation is silent, but the overlap is
    // forgotten, so coming back counts as new.
    EXPECT_EQ(zoneLog->log, (std::vector<std::string>{"Enter:Car", "Enter:Car"}));
}

TEST_F(PhysicsTest, LayerMatrixKeepsIgnoredLayersApart) {
    // "Pickup" ignores "Trigger" in data/layers.json; "Car" meets both.
    GameObject* zone = MakeZone("Zone", {0, 1, 0}, {6, 3, 6});
    zone->SetLayer(Layer("Trigger"));
    auto* zoneLog = zone->AddComponent<Recorder>();
    GameObject* pickup = MakeCar({0, 0.5f, 0});
    pickup->SetName("Pickup");
    // Layers are set per object, and the cabin and bumper colliders sit on child objects, so
    // setting the root alone would leave those two on their old layer.
    for (auto* c : pickup->GetComponentsInChildren<Collider>())
        c->gameObject()->SetLayer(Layer("Pickup"));
    Steps(3);
    EXPECT_TRUE(zoneLog->log.empty());

    // Changing layer at run time is honoured.
    for (auto* c : pickup->GetComponentsInChildren<Collider>())
        c->gameObject()->SetLayer(Layer("Car"));
    Steps(2);
    // Nothing has moved since the car was placed inside the zone; the layer change alone turns the
    // overlap into an Enter.
    EXPECT_EQ(zoneLog->log, std::vector<std::string>{"Enter:Pickup"});

    // Unlike a disabled collider, a pair that the matrix stops allowing does report its end.
    Layers::IgnoreLayerCollision(Layer("Car"), Layer("Trigger"));
    Steps(2);  // the pair is filtered out: it ends as an exit
    EXPECT_EQ(zoneLog->log, (std::vector<std::string>{"Enter:Pickup", "Exit:Pickup"}));
}

TEST_F(PhysicsTest, TriggerEventsComeInTheSameOrderEveryRun) {
    auto run = [] {
        World::Reset();
        std::vector<Recorder*> logs;
        for (int i = 0; i < 4; ++i) {
            // The zones are centred at z -3, -1, 1 and 3 and are 1 m deep, so the 4.4 m long car
            // is inside several at once and the order of their events matters.
            GameObject* z = MakeZone(("Zone" + std::to_string(i)).c_str(),
                                     {0, 1, static_cast<float>(i) * 2.0f - 3.0f}, {6, 3, 1});
            logs.push_back(z->AddComponent<Recorder>());
        }
        GameObject* car = MakeCar({0, 0.5f, -20});
        auto* carLog = car->AddComponent<Recorder>();
        DriveThrough(car, -20, 20, 40);
        return carLog->log;
    };
    auto first = run();
    // Four zones with one Enter and one Exit each.
    EXPECT_EQ(first.size(), 8u);
    // The second run starts from a reset world and is compared with the first, not with a fixed
    // list, so the test asks for a repeatable order without prescribing which.
    EXPECT_EQ(first, run());
}

TEST_F(PhysicsTest, CollisionEnterAndExitOncePerBody) {
    Ground();
    auto* groundLog = GameObject::Find("Ground")->AddComponent<Recorder>();
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({0, 3, 0});
    auto* rb = crate->AddComponent<Rigidbody>();
    crate->AddComponent<BoxCollider>();
    // The lid is a second collider on the same body. Contacts are counted per body, so each side
    // must still log a single Hit, under the name Crate and not Lid.
    GameObject* lid = GameObject::Create("Lid", crate->transform());
    lid->transform()->SetLocalPosition({0.6f, 0, 0});
    lid->AddComponent<BoxCollider>()->size = {0.2f, 1, 1};
    auto* crateLog = crate->AddComponent<Recorder>();
    Steps(100);
    EXPECT_EQ(groundLog->log, std::vector<std::string>{"Hit:Crate"});
    EXPECT_EQ(crateLog->log, std::vector<std::string>{"Hit:Ground"});
    EXPECT_GT(crateLog->lastImpulse, 0.0f);

    // Thrown upwards, the crate loses the ground within a few steps, which must give one Left for
    // the whole body.
    rb->SetVelocity({0, 8, 0});
    Steps(5);
    EXPECT_EQ(crateLog->log, (std::vector<std::string>{"Hit:Ground", "Left:Ground"}));
}

}  // namespace engine::test
