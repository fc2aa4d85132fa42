// Replication without a server: how a copy follows its records, which lamps a copy lights from
// its owner's announcements, who may change a copy, scene objects, and the records' checks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/online/NetworkCarController.h"
#include "game/online/NetworkConditionManager.h"
#include "game/online/OnlineService.h"
#include "game/online/SceneReplication.h"

using namespace game;
using engine::Vector3;
using engine::net::NetPlayer;
using engine::net::NetValue;

namespace {

// The World is shared by the whole process, so it is reset on both sides of each test. Objects and
// elapsed time would otherwise carry over: the lamp test, for one, counts on the clock standing at
// the start of a second.
class Replication : public ::testing::Test {
protected:
    void SetUp() override { engine::World::Reset(); }
    void TearDown() override { engine::World::Reset(); }
};

// The position is set before the caller adds any component, so a component that reads its
// transform on being added already finds it there. It is a local position: with a parent, as for
// the lamps, it is the offset from that parent.
engine::GameObject* Object(const std::string& name, Vector3 at = {},
                           engine::Transform* parent = nullptr) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    return go;
}

}  // namespace

// Pins the limit between sliding and jumping from both sides: a gap of 4 slides, while 5.5 and 6
// jump. Only the order of these distances is fixed here, not the exact limit.
TEST_F(Replication, ACopyJumpsToARecordFarAwayAndSlidesToOneNearBy) {
    struct Case {
        float distance;
        bool jumps;
    };
    for (const Case c : {Case{6, true}, Case{4, false}, Case{5.5f, true}}) {
        auto* car = Object("car")->AddComponent<NetworkCarController>();
        // The car stands at the origin, so the record's x is also the gap to close. With no
        // velocity and the record's time equal to the current time, prediction adds nothing and
        // the target is the recorded position itself.
        car->selfPos = {c.distance, 0, 0};
        car->rigVelocity = Vector3::zero();
        car->updateTime = 0;
        // The first argument is the length of the frame, the second the current time, which is
        // compared with updateTime. In the sliding case 0.02 x 4 = 0.08 of the 4 m gap is covered,
        // so the car ends at x = 0.32.
        car->Smooth(0.02f, 0.0);
        const Vector3 p = car->transform()->position();
        EXPECT_EQ(car->lastSnapped, c.jumps) << c.distance;
        if (c.jumps) {
            EXPECT_FLOAT_EQ(p.x, c.distance);
        } else {
            // Eased an eighth of the way (frame time x 4) toward the record.
            EXPECT_NEAR(p.x, c.distance * 0.08f, 1e-4f) << c.distance;
        }
    }
}

TEST_F(Replication, ACopyPredictsFromTheRecordedVelocityAndShowsItsReversingLight) {
    auto* go = Object("car");
    // The state component is added before the controller, which then finds it on the same object
    // without the test linking the two. The reversing light below is set through that link.
    auto* state = go->AddComponent<NetworkConditionManager>();
    auto* car = go->AddComponent<NetworkCarController>();
    EXPECT_EQ(car->conditionManager.Get(), state);
    car->selfPos = Vector3::zero();
    car->rigVelocity = Vector3::zero();
    car->Smooth(0.02f, 0.0);
    EXPECT_FALSE(state->BackLight) << "standing still";
    car->rigVelocity = {0, 0, -3};  // backwards: the car faces +z
    car->updateTime = 0;
    // The target is the recorded position plus velocity times the record's age: 0 + (-3 x 1 s) =
    // -3. A frame of one second gives an easing factor of 1 x 4 = 4, which has to be limited to
    // the whole way; unlimited it would carry the car to -12.
    car->Smooth(1.0f, 1.0);  // a whole second later it should be 3 m back
    EXPECT_TRUE(state->BackLight);
    EXPECT_NEAR(car->transform()->position().z, -3.0f, 1e-4f);
    car->rigVelocity = {0, 0, 3};
    car->Smooth(0.02f, 1.0);
    EXPECT_FALSE(state->BackLight) << "forwards";
}

TEST_F(Replication, RecordsRoundTripAndABadOneChangesNothing) {
    auto* owner = Object("owner", {10, 1, -4})->AddComponent<NetworkCarController>();
    engine::net::Values values;
    // A record is two values: the packed bytes and, after them, their length. The owner's own
    // transform is the source, so the copy can be compared with the position given above.
    owner->OnNetworkWrite(values);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[1].asInt(), 27) << "3 raw floats and 7 values of 16 bits";

    auto* copy = Object("copy")->AddComponent<NetworkCarController>();
    // The read position is passed by reference and moves past what was consumed. After a good
    // record it stands at 2, the end of this one.
    size_t at = 0;
    ASSERT_TRUE(copy->OnNetworkRead(values, at));
    EXPECT_EQ(at, 2u);
    EXPECT_FLOAT_EQ(copy->selfPos.x, 10);
    EXPECT_FLOAT_EQ(copy->selfPos.z, -4);

    // A length that does not fit the array, and a record of the wrong shape.
    engine::net::Values lying = {values[0], NetValue(int32_t{400})};
    at = 0;
    // The types are right, so the read itself succeeds, but the stated 400 bytes are not there and
    // the content is dropped. The result tells whether the values had the expected shape, not
    // whether they were applied.
    EXPECT_TRUE(copy->OnNetworkRead(lying, at));
    EXPECT_FLOAT_EQ(copy->selfPos.x, 10) << "the targets stay as they were";
    engine::net::Values wrong = {NetValue(1.0f), NetValue(2.0f)};
    at = 0;
    // Two floats are not a byte array and a length, so here the shape itself is refused and the
    // result is false.
    EXPECT_FALSE(copy->OnNetworkRead(wrong, at));
}

TEST_F(Replication, ACopysLampsFollowItsOwnersAnnouncements) {
    auto* root = Object("car");
    auto* state = root->AddComponent<NetworkConditionManager>();
    // Builds one lamp under the car. The name plays no part in the checks; the sign of x puts an
    // indicator on the left (-0.8) or right (0.8) side of the car.
    auto lamp = [&](const char* name, CarLightType type, float x) {
        auto* go = Object(name, {x, 0, 0}, root->transform());
        // The object stays inactive until the light type is set and both components are present,
        // so nothing starts up with a half-built lamp.
        go->SetActive(false);
        go->AddComponent<CarLightGeneric>()->lightType = type;
        auto* light = go->AddComponent<NetworkLight>();
        go->SetActive(true);
        return light;
    };
    auto* left = lamp("left", CarLightType::Indicator, -0.8f);
    auto* right = lamp("right", CarLightType::Indicator, 0.8f);
    auto* head = lamp("head", CarLightType::HeadLight, 0.5f);
    auto* running = lamp("running", CarLightType::RunningLight, 0.5f);
    // At the start of a second the blink is on.
    state->Indicators = 1;  // right
    EXPECT_EQ(left->TargetIntensity(), 0.0f);
    EXPECT_EQ(right->TargetIntensity(), 1.0f);
    state->Indicators = 2;  // left
    EXPECT_EQ(left->TargetIntensity(), 1.0f);
    EXPECT_EQ(right->TargetIntensity(), 0.0f);
    state->Indicators = 3;
    // With 3 both sides are lit. The sum can stand for two checks because a lit lamp gives 1 and a
    // dark one 0.
    EXPECT_EQ(left->TargetIntensity() + right->TargetIntensity(), 2.0f);
    // The indicators are on at this point, so this also shows that they do not light a lamp of
    // another type.
    EXPECT_EQ(head->TargetIntensity(), 0.0f);
    state->HeadLight = true;
    EXPECT_EQ(head->TargetIntensity(), 1.0f);
    EXPECT_EQ(running->TargetIntensity(), 0.0f) << "no event lights a copy's running lights";
    // Past the first half of a second the blink is off.
    for (int i = 0; i < 30; ++i) engine::World::Get().Tick(0.02f);
    // Thirty ticks of 0.02 s make 0.6 s. Indicators is still 3, so only the blink's phase can have
    // put the lamp out.
    EXPECT_EQ(left->TargetIntensity(), 0.0f);
}

TEST_F(Replication, OnlyTheOwnerOfACarChangesItsCopy) {
    auto* go = Object("car");
    auto* view = go->AddComponent<NetworkView>();
    // The first number of a view id is the owning player's id. Player 7 therefore owns this car
    // and player 8 does not.
    view->id = {7, 1, 0};
    auto* state = go->AddComponent<NetworkConditionManager>();
    const NetPlayer owner{7, "owner", {}, false}, other{8, "other", {}, false};

    // The sender is compared with the view's owner before the call takes effect. The method and
    // its argument are valid here, so only the sender can be the reason nothing changes.
    state->OnNetworkCall(*view, other, "Lights", {NetValue(true)});
    EXPECT_FALSE(state->HeadLight);
    // The owner is entitled to make this call, but an integer 1 is not converted to true. A value
    // of the wrong type leaves the lamp as it was.
    state->OnNetworkCall(*view, owner, "Lights", {NetValue(int32_t{1})});
    EXPECT_FALSE(state->HeadLight) << "not a boolean";
    state->OnNetworkCall(*view, owner, "Lights", {NetValue(true)});
    EXPECT_TRUE(state->HeadLight);

    struct Case {
        const char* method;
        bool on;
        int indicators;
    };
    // The cases run in turn on the same state. LeftBlinker after RightBlinker gives 2 and not 3,
    // so a blinker replaces the other side instead of adding to it; switching the left one off
    // after the emergency lights clears both sides to 0.
    for (const Case c : {Case{"RightBlinker", true, 1}, Case{"LeftBlinker", true, 2},
                         Case{"EmergencyLights", true, 3}, Case{"LeftBlinker", false, 0}}) {
        state->OnNetworkCall(*view, owner, c.method, {NetValue(c.on)});
        EXPECT_EQ(state->Indicators, c.indicators) << c.method;
    }
    state->OnNetworkCall(*view, owner, "Brake", {NetValue(true)});
    // One announcement drives two fields, the lamp and its sound.
    EXPECT_TRUE(state->BrakeLight && state->BrakeSound);
    state->OnNetworkCall(*view, owner, "HornSounds", {NetValue(true)});
    EXPECT_TRUE(state->HornSound);
    // Apply is called directly, past the check of the sender, to see its own answer: false for a
    // name it does not know.
    EXPECT_FALSE(state->Apply("Teleport", true));
}

TEST_F(Replication, StreamsAreReadOnlyFromTheViewsOwner) {
    auto service = OnlineService::Create();
    auto* go = engine::GameObject::Create("car");
    // The view has to know its service before it becomes active, hence the inactive object until
    // both components are in place.
    go->SetActive(false);
    auto* view = go->AddComponent<NetworkView>();
    view->UseService(service);
    auto* car = go->AddComponent<NetworkCarController>();
    go->SetActive(true);
    view->id = {7, 1, 0};
    // The id is set before the view is added, since incoming streams are matched to a view by id.
    // Observe then names the component that reads the records.
    service->Views().Add(view);
    view->Observe(car);

    auto* owner = Object("owner", {3, 0, 9})->AddComponent<NetworkCarController>();
    engine::net::Values record;
    owner->OnNetworkWrite(record);
    // The id names the right view, yet the record is dropped because its sender is 8 and the owner
    // is 7. The same record from player 7 is taken just below, so its content was not the
    // obstacle.
    service->Views().OnStream({7, 1, 0}, 8, record);
    EXPECT_FLOAT_EQ(car->selfPos.x, 0) << "from someone else";
    service->Views().OnStream({7, 1, 0}, 7, record);
    EXPECT_FLOAT_EQ(car->selfPos.x, 3);
    // A car the scene placed has no view number and never takes a record.
    view->id = {};
    EXPECT_EQ(service->Views().Find({}), nullptr);
}

TEST_F(Replication, ObjectsExistOnlineOfflineOnOwnOrOtherCars) {
    using T = ObjectType;
    struct Case {
        T type;
        bool offline, own, other;
    };
    for (const Case c :
         {Case{T::LocalOnly, true, false, false}, Case{T::NetworkOnly, false, true, true},
          Case{T::NetworkLocal, false, true, false}, Case{T::NetworkOpponent, false, false, true},
          Case{T::NetworkSwap, true, false, true}, Case{T::OnlySelf, true, true, false}}) {
        // Each type is asked about three situations: offline, online on the player's own car, and
        // online on someone else's. The last argument tells the two online ones apart.
        // NetworkSwap, for example, is active offline and on other cars but gives way on the
        // player's own.
        EXPECT_EQ(NetworkObject::ActiveFor(c.type, false, false, false), c.offline)
            << static_cast<int>(c.type);
        EXPECT_EQ(NetworkObject::ActiveFor(c.type, true, true, true), c.own)
            << static_cast<int>(c.type);
        EXPECT_EQ(NetworkObject::ActiveFor(c.type, true, true, false), c.other)
            << static_cast<int>(c.type);
    }
}

TEST_F(Replication, SceneObjectsTakeFiniteRotationsOnly) {
    auto* sun = Object("sun")->AddComponent<NetworkSun>();
    size_t at = 0;
    ASSERT_TRUE(sun->OnNetworkRead({NetValue(0.0f), NetValue(90.0f), NetValue(0.0f)}, at));
    // Forward is +z without rotation; 90 degrees about y turns it to +x, so x is 1 and z is 0.
    const Vector3 f = sun->transform()->forward();
    EXPECT_NEAR(f.x, 1, 1e-5f);
    EXPECT_NEAR(f.z, 0, 1e-5f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    at = 0;
    // The read succeeds because three floats are the right shape, but the NaN rotation is not
    // applied and the sun keeps facing +x. A NaN let into a transform would spread to everything
    // computed from it.
    ASSERT_TRUE(sun->OnNetworkRead({NetValue(nan), NetValue(0.0f), NetValue(0.0f)}, at));
    EXPECT_NEAR(sun->transform()->forward().x, 1, 1e-5f) << "ignored";

    auto* moved = Object("box")->AddComponent<NetworkTransform>();
    at = 0;
    const float inf = std::numeric_limits<float>::infinity();
    // Six numbers are a complete record with x first. The infinite x is not applied, so the box
    // stays at 0, while the single number further down fails as a shape.
    ASSERT_TRUE(moved->OnNetworkRead({NetValue(inf), NetValue(0.0f), NetValue(0.0f), NetValue(0.0f),
                                      NetValue(0.0f), NetValue(0.0f)},
                                     at));
    EXPECT_EQ(moved->transform()->position().x, 0);
    at = 0;
    EXPECT_FALSE(moved->OnNetworkRead({NetValue(1.0f)}, at)) << "too short";
}

TEST_F(Replication, ASpawnPointIsTakenByACarButNotByAPedestrian) {
    // Layer numbers are looked up by name, so the table has to be loaded before the mask or a
    // body's layer is set. It is reset at the end so that later tests do not inherit it.
    ASSERT_TRUE(engine::Layers::Load(CD_SOURCE_DIR "/data/layers.json"));
    auto layer = [](const char* name) { return engine::LayerMask::NameToLayer(name); };
    auto* point = Object("point");
    point->SetActive(false);
    auto* box = point->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    // With its centre 1 m up, the box covers -3 to 3 in x and z and 0 to 2 in y. Both bodies below
    // stand well inside, so only their layers can decide the outcome.
    box->size = {6, 2, 6};
    box->center = {0, 1, 0};
    auto* trigger = point->AddComponent<NetworkTrigger>();
    // The mask holds one bit per layer number, so the number is shifted into a bit instead of
    // being stored as it is.
    trigger->mask.value = 1 << layer("Car");
    point->SetActive(true);
    auto body = [&](const char* name, const char* layerName, Vector3 at) {
        auto* go = Object(name, at);
        go->SetLayer(layer(layerName));
        go->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
        // A tick follows each new body so that the physics has taken it in before the next check
        // asks for overlaps.
        engine::World::Get().Tick(0.02f);
        return go;
    };
    engine::World::Get().Tick(0.02f);
    EXPECT_TRUE(trigger->ForceCheck());
    body("walker", "Pedestrian", {1, 1, 0});
    EXPECT_TRUE(trigger->ForceCheck()) << "a pedestrian does not take the point";
    body("parked", "Car", {-1, 0.7f, 1});
    EXPECT_FALSE(trigger->ForceCheck());
    // Free is stored state, separate from the answer ForceCheck gives: it still reads true
    // although the call just returned false.
    EXPECT_TRUE(trigger->Free) << "the immediate test changes nothing";
    engine::Layers::Reset();
}
