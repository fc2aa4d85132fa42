// The game controller of a city scene: restoring in-car state, placing the walking player,
// switching screens, storing the player's car, and the in-car controls.
#include "VehiclesFixture.h"
#include "engine/character/CharacterMotor.h"
#include "engine/input/Input.h"
#include "engine/vehicle/CarCamera.h"
#include "engine/vehicle/VehicleDriver.h"
#include "game/core/GameState.h"
#include "game/core/GlobalEvents.h"
#include "game/vehicles/CarBehaviour.h"
#include "game/vehicles/CarCanvas.h"
#include "game/vehicles/CarManager.h"
#include "game/vehicles/EnterExitCar.h"
#include "game/vehicles/FPSCanvas.h"
#include "game/vehicles/FPSInputController.h"
#include "game/vehicles/GameController.h"
#include "game/vehicles/PlayerInput.h"

namespace game::test {
namespace {

constexpr const char* kCatalogue = R"({"cars": [
    {"id": "first", "name": "First", "gameModel": "cars/test"},
    {"id": "second", "name": "Second", "gameModel": "cars/test"}]})";

class GameControllerTest : public VehiclesTest {
protected:
    // A city scene built like a scene file: every object first, then everything wakes.
    void BuildCity(bool savedInCar) {
        UseCatalogue(kCatalogue);
        GameController::SetPlayerInCarSaved(savedInCar);
        engine::Scene* scene = engine::World::Get().CreateScene("City", 0);
        engine::World::Get().SetActiveScene(scene);
        scene->BeginLoading();
        engine::GameObject* spawn = scene->CreateGameObject("Spawn");
        spawn->transform()->SetPositionAndRotation({10, 0, 5}, engine::Quaternion::Euler(0, 90, 0));
        scene->CreateGameObject("CarManager")
            ->AddComponent<CarManager>()
            ->carSpawn.Reset(spawn->transform());
        engine::GameObject* cam = scene->CreateGameObject("Car Camera");
        cam->AddComponent<engine::CarCamera>();
        engine::GameObject* player = scene->CreateGameObject("Player");
        motor = player->AddComponent<engine::CharacterMotor>();
        player->AddComponent<FPSInputController>();
        fps = scene->CreateGameObject("FPS Canvas")->AddComponent<FPSCanvas>();
        inCar = scene->CreateGameObject("Car Canvas")->AddComponent<CarCanvas>();
        controller = scene->CreateGameObject("GameController")->AddComponent<GameController>();
        scene->FinishLoading();
        // The test template has no vehicle controller: give the spawned car one before Start.
        car = CarManager::Instance()->car().gameObject.Get();
        ASSERT_NE(car, nullptr);
        AddController(car);
        Frames(2);
    }
    engine::CharacterMotor* motor = nullptr;
    FPSCanvas* fps = nullptr;
    CarCanvas* inCar = nullptr;
    GameController* controller = nullptr;
    engine::GameObject* car = nullptr;
};

}  // namespace

TEST_F(GameControllerTest, FreshStartIsOnFootBesideTheCarFacing50DegreesRight) {
    BuildCity(false);
    EXPECT_FALSE(controller->IsPlayerInCar);
    EXPECT_TRUE(fps->gameObject()->activeSelf());
    EXPECT_FALSE(inCar->gameObject()->activeSelf());
    EXPECT_EQ(GameState::DefaultCar(), "first");
    ASSERT_TRUE(controller->CurrentCar.valid());
    engine::Transform* t = car->transform();
    engine::Transform* out = controller->CurrentCar.enterExit->getOutPosition.Get();
    engine::Vector3 expected = out->position() - t->forward() * 1.5f - t->right() * 2.0f;
    engine::Vector3 at = motor->transform()->position();
    EXPECT_NEAR(at.x, expected.x, 0.05f);
    EXPECT_NEAR(at.z, expected.z, 0.05f);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(motor->yaw(), out->eulerAngles().y + 50.0f), 0.0f, 0.5f);
}

TEST_F(GameControllerTest, SavedInCarStartsInTheCarAndEveryChangeIsPersisted) {
    BuildCity(true);
    EXPECT_TRUE(controller->IsPlayerInCar);
    EXPECT_TRUE(controller->CurrentCar.enterExit->isPlayerIn);
    EXPECT_TRUE(inCar->gameObject()->activeSelf());
    EXPECT_FALSE(fps->gameObject()->activeSelf());
    EXPECT_FALSE(motor->gameObject()->activeSelf()) << "the walking player is hidden";

    GlobalEvents::OnPlayerInCarStateChanged(false, controller->CurrentCar.enterExit.Get());
    EXPECT_FALSE(GameController::PlayerInCarSaved());
    EXPECT_TRUE(fps->gameObject()->activeSelf());
    EXPECT_TRUE(controller->CurrentCar.valid()) << "leaving keeps the car current";

    // Raising "in" for a car that already has the player does not enter again.
    GlobalEvents::OnPlayerInCarStateChanged(true, controller->CurrentCar.enterExit.Get());
    GlobalEvents::OnPlayerInCarStateChanged(true, controller->CurrentCar.enterExit.Get());
    EXPECT_TRUE(GameController::PlayerInCarSaved());
    EXPECT_TRUE(inCar->gameObject()->activeSelf());
}

TEST_F(GameControllerTest, EnteringAnotherCatalogueCarMakesItThePlayersCar) {
    BuildCity(false);
    const CarState* second = CarSettings::Instance().FindCarById("second");
    ASSERT_NE(second, nullptr);
    engine::GameObject* other = CarManager::SpawnCar(*second, nullptr);
    ASSERT_NE(other, nullptr);
    AddController(other);
    GlobalEvents::OnPlayerInCarStateChanged(true, other->GetComponentInChildren<EnterExitCar>());
    EXPECT_EQ(GameState::DefaultCar(), "second");
    EXPECT_EQ(controller->CurrentCar.gameObject.Get(), other);
}

TEST_F(GameControllerTest, InCarControlsDriveIndicatorsAndLights) {
    BuildCity(true);
    engine::VehicleController* c = controller->CurrentCar.controller.Get();
    ASSERT_NE(c, nullptr);
    controller->OnEmergencyEnabled(true);
    EXPECT_EQ(c->indicators(), engine::Indicators::All);
    controller->OnLeftBlinkerEnabled(false);
    EXPECT_EQ(c->indicators(), engine::Indicators::Off)
        << "a left-blinker off clears the hazard too";
    controller->OnRightBlinkerEnabled(true);
    EXPECT_EQ(c->indicators(), engine::Indicators::Right);
    controller->OnLightsEnabled(true);
    EXPECT_TRUE(c->signals().lowBeamHeadlightsOn);
    EXPECT_TRUE(c->signals().highBeamHeadlightsOn);
    int sent = 0;
    GameController::network.isConnected = [] { return false; };
    GameController::network.sendCarEvent = [&](const CarManager::Car&, const std::string&, bool) {
        ++sent;
    };
    controller->OnLightsEnabled(false);
    EXPECT_EQ(sent, 0) << "messages only while connected";
    GameController::network.isConnected = [] { return true; };
    controller->OnLightsEnabled(true);
    EXPECT_EQ(sent, 1);
    GameController::network = {};
}

}  // namespace game::test

namespace game::test {

// Mouse look on foot turns as far for a mouse move as the same drag on the screen does (the
// look axes carry a tenth of the pixels), while the right button holds the mouse; with the
// button up the pointer is the screens' and turns nothing.
TEST_F(GameControllerTest, MouseLookTurnsByThePixelsMovedWhileTheRightButtonIsHeld) {
    BuildCity(false);
    PlayerInput::Ensure(controller->gameObject());
    auto* look = motor->GetComponent<FPSInputController>();
    ASSERT_NE(look, nullptr);
    auto moveMouse = [&](float pixels) {
        engine::Vector2 at = engine::Input::mousePosition();
        engine::Input::InjectMousePosition({at.x + pixels, at.y});
        Frames(1);
    };
    Frames(1);
    const float before = motor->yaw();
    moveMouse(200);
    EXPECT_NEAR(motor->yaw(), before, 1e-3f) << "the free pointer does not turn the view";

    engine::Input::InjectMouseButton(1, true);
    Frames(1);
    const float held = motor->yaw();
    moveMouse(200);
    const float expected = 200 * look->TouchSensMult * motor->AimSenstivity;
    EXPECT_NEAR(engine::Mathf::DeltaAngle(held, motor->yaw()), expected, 0.05f * expected);
    EXPECT_GT(expected, 5.0f) << "a desktop turn: about 1000 px for a half turn at most";
    engine::Input::InjectMouseButton(1, false);
}

}  // namespace game::test

namespace game::test {

// The player's keys reach the car through its driver, with the game controller's side of the
// signals (the horn announced, the other players told) and the on-screen toggles' state kept.
TEST_F(GameControllerTest, PlayerKeysDriveTheCarThroughItsDriver) {
    BuildCity(true);
    engine::VehicleController* c = controller->CurrentCar.controller.Get();
    ASSERT_NE(c, nullptr);
    engine::VehicleDriver* driver = engine::VehicleDriver::Of(*c);
    std::vector<engine::DriverKind> who;
    driver->onDriven = [&](const engine::CarControls&, engine::DriverKind k) { who.push_back(k); };
    engine::Input::InjectAxis("throttle", 0.5f);
    engine::Input::InjectKeyPress("L");
    engine::Input::InjectKeyPress("Q");
    Frames(1);
    EXPECT_FLOAT_EQ(c->throttleInput(), 0.5f);
    EXPECT_TRUE(c->signals().lowBeamHeadlightsOn);
    EXPECT_EQ(c->indicators(), engine::Indicators::Left);
    ASSERT_FALSE(who.empty());
    EXPECT_EQ(who.back(), engine::DriverKind::Player);
    // A toggle on the screen and then the key: the key turns off what the screen turned on.
    controller->OnRightBlinkerEnabled(true);
    engine::Input::InjectKeyPress("R");
    Frames(1);
    EXPECT_EQ(c->indicators(), engine::Indicators::Off);
    engine::Input::ClearInjectedAxis("throttle");
    Frames(1);
    EXPECT_FLOAT_EQ(c->throttleInput(), 0) << "letting go of the pedal releases it";
    driver->onDriven = nullptr;
}

}  // namespace game::test
