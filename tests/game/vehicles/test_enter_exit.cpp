// Getting in and out: the enter button needs the open driver's door of a nearby free car,
// entering takes the player in, leaving puts him upright at the get-out point.
#include "VehiclesFixture.h"
#include "engine/character/CharacterMotor.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Selectable.h"
#include "engine/vehicle/CarCamera.h"
#include "game/core/GlobalEvents.h"
#include "game/core/GlobalEventsBehaviour.h"
#include "game/vehicles/CarBehaviour.h"
#include "game/vehicles/EnterExitCar.h"
#include "game/vehicles/FPSCanvas.h"
#include "game/vehicles/PlayerBehaviour.h"

namespace game::test {
namespace {

// Stands in for the game controller: puts the player in or out on the bus event.
struct Switcher {
    // Must be set before the first event, since On hands it to Enter; MakePlayer does that.
    engine::GameObject* player = nullptr;
    // Counts bus events, so a button press that should do nothing can be checked by an unchanged
    // number.
    int calls = 0;
    void On(bool inCar, EnterExitCar* car) {
        ++calls;
        if (inCar)
            car->Enter(player);
        else
            car->Exit();
    }
};

// MakeCar and MakePlayer build the two sides. The scan on the player finds a car, the canvas shows
// the button, and a press raises the bus event that the switcher turns into Enter or Exit. Tests
// about the car alone skip MakePlayer and call Enter themselves.
class EnterExit : public VehiclesTest {
protected:
    engine::GameObject* MakeCar(const char* name, engine::Vector3 at, bool withCamera = true) {
        // The camera is switched off as soon as it is made, so the search passes true to include
        // inactive objects. A second car then shares the first one's camera.
        if (withCamera && !engine::FindFirstObjectOfType<engine::CarCamera>(true)) {
            engine::GameObject* cam = engine::GameObject::Create("Car Camera");
            cam->AddComponent<engine::CarCamera>();
            cam->SetActive(false);
        }
        if (!engine::GameObject::Find(
                "Street")) {  // cars stand on something: nobody gets out in mid-air
            // The box is 1 high and centred at -0.5, which puts its top at y = 0, and it is made
            // once for all cars.
            engine::GameObject* street = engine::GameObject::Create("Street");
            street->transform()->SetPosition({0, -0.5f, 0});
            street->AddComponent<engine::BoxCollider>()->size = {200, 1, 200};
        }
        engine::GameObject* car = engine::GameObject::Create(name);
        car->transform()->SetPosition(at);
        car->SetLayer(Layer("Car"));
        car->AddComponent<engine::BoxCollider>()->size = {2, 1.5f, 4};
        AddController(car);
        // The car is already active, so components wake as they are added. The controller and the
        // driver's door therefore come before EnterExitCar, which works with both.
        engine::GameObject* door = engine::GameObject::Create("Door FL", car->transform());
        door->AddComponent<CarPart>()->type = CarPartType::DOOR_FL;
        car->AddComponent<EnterExitCar>();
        car->AddComponent<CarBehaviour>();
        return car;
    }
    void MakePlayer() {
        player = engine::GameObject::Create("Player");
        // The player stays inactive until radius and layer mask are set, so the scan does not
        // start with default values. The canvas below is built the same way around its button and
        // player.
        player->SetActive(false);
        scan = player->AddComponent<PlayerBehaviour>();
        scan->radius = 8;
        scan->carLayer.value = 1 << Layer("Car");
        player->AddComponent<engine::SphereCollider>();
        player->SetActive(true);
        engine::GameObject* canvas = engine::GameObject::Create("FPS Canvas");
        canvas->SetActive(false);
        fps = canvas->AddComponent<FPSCanvas>();
        engine::GameObject* button = engine::GameObject::Create("Enter", canvas->transform());
        fps->carEnterButton.Reset(button->AddComponent<engine::Button>());
        fps->player.Reset(scan);
        canvas->SetActive(true);
        switcher.player = player;
        // The switcher's address is the key, and TearDown uses the same one to remove it.
        GlobalEvents::onPlayerInCarStateChanged.Add(&switcher, &Switcher::On);
    }
    void TearDown() override {
        // Also runs for tests that never called MakePlayer, so removing a key that was not added
        // has to be harmless.
        GlobalEvents::onPlayerInCarStateChanged.Remove(&switcher, &Switcher::On);
        VehiclesTest::TearDown();
    }
    // Calls the door's callback as an interaction would. The pair true, true is a door on its way
    // to open; false, true is one that has come to rest open.
    static void SetDoor(engine::GameObject* car, bool interacting, bool open) {
        car->GetComponentInChildren<CarPart>()->OnInteractionStateChanged(interacting, open);
    }
    bool ButtonShown() const { return fps->carEnterButton->gameObject()->activeSelf(); }

    engine::GameObject* player = nullptr;
    PlayerBehaviour* scan = nullptr;
    FPSCanvas* fps = nullptr;
    Switcher switcher;
};

TEST_F(EnterExit, EnterButtonOnlyWithTheDriversDoorOfANearbyCarOpen) {
    engine::GameObject* car = MakeCar("Car", {2, 0, 0});
    MakePlayer();
    // The scan does not have to run on each frame; 0.4 s, or 20 frames, gives it time to see the
    // change.
    Seconds(0.4f);
    ASSERT_EQ(scan->CarNear(), car->GetComponent<EnterExitCar>());
    EXPECT_FALSE(ButtonShown());  // in range, door closed
    SetDoor(car, true, true);     // the door starts to swing: not open yet
    Frames(1);
    EXPECT_FALSE(ButtonShown());
    SetDoor(car, false, true);
    Frames(1);
    EXPECT_TRUE(ButtonShown());
    // At x = 40 the car at x = 2 is far outside the scan radius of 8. The door is still open, so
    // the button goes away because of the distance alone.
    player->transform()->SetPosition({40, 0, 0});  // walked away
    Seconds(0.4f);
    EXPECT_EQ(scan->CarNear(), nullptr);
    EXPECT_FALSE(ButtonShown());
}

// Follows the whole path: the press calls the canvas, which raises the bus event, and the switcher
// calls Enter. Leaving is then called on the car directly.
TEST_F(EnterExit, EnteringTakesThePlayerInAndLeavingPutsHimAtTheGetOutPoint) {
    engine::GameObject* car = MakeCar("Car", {2, 0, 0});
    auto* enterExit = car->GetComponent<EnterExitCar>();
    auto* controller = car->GetComponent<engine::VehicleController>();
    MakePlayer();
    SetDoor(car, false, true);
    Seconds(0.4f);
    ASSERT_TRUE(ButtonShown());
    // The test connects the button itself, since this canvas was not loaded from a scene that
    // would do it.
    fps->carEnterButton->onClick.AddListener([this] { fps->OnEnterCarButtonPressed(); });
    fps->carEnterButton->Press();
    EXPECT_EQ(switcher.calls, 1);
    EXPECT_TRUE(enterExit->isPlayerIn);
    // Getting in closes the car to others; Exit sets opened again.
    EXPECT_FALSE(enterExit->opened);
    EXPECT_FALSE(player->activeSelf());
    EXPECT_TRUE(controller->canControl);
    EXPECT_TRUE(controller->engineRunning());
    EXPECT_TRUE(enterExit->carCamera->activeSelf());
    Frames(2);
    EXPECT_TRUE(controller->canControl);  // an occupied car keeps player control
    fps->OnEnterCarButtonPressed();       // nothing: he is already in that car
    EXPECT_EQ(switcher.calls, 1);

    // The car now lies on its side, turned 30 degrees right; no get-out point was authored.
    car->transform()->SetRotation(engine::Quaternion::Euler(0, 30, 80));
    // Without an authored point the way out is 1.5 to the car's left in its own space, so it rolls
    // with the car: at 80 degrees it lies about 0.26 to the side and 1.48 below the car's origin.
    const engine::Vector3 expected = car->transform()->TransformPoint({-1.5f, 0, 0});
    enterExit->Exit();
    EXPECT_FALSE(enterExit->isPlayerIn);
    EXPECT_TRUE(player->activeSelf());
    // The collider must be back on as well, or he would stand in the world without being able to
    // touch it.
    EXPECT_TRUE(player->GetComponent<engine::Collider>()->enabled());
    EXPECT_LT(engine::Vector3::Distance(player->transform()->position(), expected), 1e-4f);
    // Only the heading is taken from the car. Its roll of 80 degrees is dropped, so he stands
    // upright facing 30.
    const engine::Vector3 e = player->transform()->eulerAngles();
    EXPECT_NEAR(e.y, 30.0f, 1e-3f);
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    EXPECT_FALSE(controller->canControl);
    EXPECT_FALSE(controller->engineRunning());
    EXPECT_FALSE(enterExit->carCamera->activeSelf());

    enterExit->Exit();  // on a free car: nothing
    EXPECT_TRUE(enterExit->opened);
    EXPECT_TRUE(player->activeSelf());
}

TEST_F(EnterExit, TheSceneRelayFindsTheCarByItsPath) {
    engine::GameObject* car = MakeCar("Car", {2, 0, 0});
    MakePlayer();
    auto* relay =
        engine::GameObject::Create("Global Events")->AddComponent<GlobalEventsBehaviour>();
    // Scene data names operations by text, so the test goes through the type registry instead of
    // calling the relay's methods.
    const engine::TypeInfo* type = engine::TypeRegistry::Get().Find("GlobalEventsBehaviour");
    ASSERT_NE(type, nullptr);
    type->FindOperation("OnPlayerEnterCar")->call(relay, "Car");
    // The count shows that the relay raises the bus event and does not call the car itself.
    EXPECT_EQ(switcher.calls, 1);
    EXPECT_TRUE(car->GetComponent<EnterExitCar>()->isPlayerIn);
    type->FindOperation("OnPlayerExitCar")->call(relay, "Car/Door FL");  // a part names its car too
    EXPECT_FALSE(car->GetComponent<EnterExitCar>()->isPlayerIn);
}

// Builds its car by hand because MakeCar would put a street below it. A car camera is still made,
// as Enter looks for one to start the car.
TEST_F(EnterExit, NobodyGetsOutInMidAir) {
    engine::GameObject* cam = engine::GameObject::Create("Car Camera");
    cam->AddComponent<engine::CarCamera>();
    engine::GameObject* car = engine::GameObject::Create("Car");
    car->transform()->SetPosition({0, 30, 0});
    FakeChassis* body = nullptr;
    AddController(car, &body);  // no wheel ever touches the ground
    auto* enterExit = car->AddComponent<EnterExitCar>();
    engine::GameObject* walker = engine::GameObject::Create("Walker");
    enterExit->Enter(walker);
    Frames(1);
    EXPECT_FALSE(enterExit->CanExit());
    // Exit refuses by itself, so callers need not ask CanExit first.
    enterExit->Exit();
    EXPECT_TRUE(enterExit->isPlayerIn) << "30 m above nothing: he stays in";

    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};
    // The car is moved through its fake body, and the next frame carries the new position over to
    // the object. The wheels still report no contact, so CanExit has to find the ground, whose top
    // is at y = 0, in another way.
    body->pos = {0, 0.6f, 0};  // landed (on its roof, say: no wheel down, but resting)
    Frames(1);
    EXPECT_TRUE(enterExit->CanExit());
    enterExit->Exit();
    EXPECT_FALSE(enterExit->isPlayerIn);
}

// Enter is called directly, without the bus. The refused player must stay active: hidden but not
// seated, he would have no car to get out of.
TEST_F(EnterExit, OccupiedCarRefusesASecondEnter) {
    engine::GameObject* car = MakeCar("Car", {2, 0, 0});
    auto* enterExit = car->GetComponent<EnterExitCar>();
    engine::GameObject* first = engine::GameObject::Create("First");
    engine::GameObject* second = engine::GameObject::Create("Second");
    enterExit->Enter(first);
    enterExit->Enter(second);
    EXPECT_EQ(enterExit->player.Get(), first);
    EXPECT_TRUE(second->activeSelf());
}

// The missing camera does not undo the entry: the player is hidden and the car marked as occupied,
// and only the start of the engine is left out.
TEST_F(EnterExit, WithoutACarCameraTheCarIsOccupiedButNotStarted) {
    engine::GameObject* car = MakeCar("Car", {2, 0, 0}, false);
    auto* enterExit = car->GetComponent<EnterExitCar>();
    auto* controller = car->GetComponent<engine::VehicleController>();
    engine::GameObject* walker = engine::GameObject::Create("Walker");
    enterExit->Enter(walker);
    EXPECT_TRUE(enterExit->isPlayerIn);
    EXPECT_FALSE(walker->activeSelf());
    EXPECT_FALSE(controller->engineRunning());
}

// The cars are 1.5 and 3 away, both within the radius of 8. Each hit overwrites the one before, so
// the farther car, which comes last, is kept, and both getters must name that same car.
TEST_F(EnterExit, OfTwoCarsInRangeTheLastColliderOfTheScanWins) {
    MakeCar("Near", {1.5f, 0, 0});
    engine::GameObject* far = MakeCar("Far", {-3, 0, 0});  // results come nearest first
    MakePlayer();
    Seconds(0.4f);
    EXPECT_EQ(scan->CarNear(), far->GetComponent<EnterExitCar>());
    EXPECT_EQ(scan->CarBehaviourNear(), far->GetComponent<CarBehaviour>());
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

using OnFoot = VehiclesTest;

// The boost needs the stick held for more than one second. After 50 frames of 0.02 s it is still
// 1.0, and the call after one more frame finds the limit passed and sets 1.4.
TEST_F(OnFoot, HoldingTheStickForwardSprintsUntilWalkingEnds) {
    engine::GameObject* walker = engine::GameObject::Create("Walker");
    auto* motor = walker->AddComponent<engine::CharacterMotor>();
    auto* input = walker->AddComponent<FPSInputController>();
    // The controller finds the motor on its own object, so the motor is added first.
    ASSERT_EQ(input->FPSmotor.Get(), motor);
    for (int i = 0; i < 50; ++i) {  // one second of a 2-D stick held forward
        input->OnMove({0, 1, 0});
        Frames(1);
    }
    EXPECT_FLOAT_EQ(motor->speedBoostMultiplier, 1.0f);
    input->OnMove({0, 1, 0});
    Frames(1);
    input->OnMove({0, 1, 0});
    EXPECT_FLOAT_EQ(motor->speedBoostMultiplier, 1.4f);
    input->OnMove({0, 0, 0});  // released
    // Releasing the stick does not end the sprint; switching the walker off does, so the boost is
    // not carried over to his next walk.
    EXPECT_FLOAT_EQ(motor->speedBoostMultiplier, 1.4f);
    walker->SetActive(false);  // got into a car
    EXPECT_FLOAT_EQ(motor->speedBoostMultiplier, 1.0f);
}

// A drag of 100 turns the motor by 5 degrees. The same drag once inverted turns it by -5, which
// brings the yaw back to 0.
TEST_F(OnFoot, DragAimsTheMotorNegatedWhenInverted) {
    engine::GameObject* walker = engine::GameObject::Create("Walker");
    auto* motor = walker->AddComponent<engine::CharacterMotor>();
    auto* input = walker->AddComponent<FPSInputController>();
    input->OnDrag({100, 0});
    const float yaw = motor->yaw();
    EXPECT_NEAR(yaw, 5.0f, 1e-3f);
    // The hook is static and shared by all controllers, so it is cleared below before another test
    // can inherit it. OnSettingsClosed makes the controller take up the new value.
    FPSInputController::invertedSetting = [] { return true; };
    input->OnSettingsClosed();
    input->OnDrag({100, 0});
    FPSInputController::invertedSetting = nullptr;
    EXPECT_NEAR(motor->yaw(), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace game::test
