// Fuel burns while the player drives, an empty tank stops the engine, the reward refuels and
// is stored at once; the odometer counts kilometres driven, reversing included.
#include "VehiclesFixture.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/vehicle/CarCamera.h"
#include "game/core/GlobalEvents.h"
#include "game/core/HashedPrefsTag.h"
#include "game/vehicles/EnterExitCar.h"
#include "game/vehicles/Gasoline.h"
#include "game/vehicles/GasolineUI.h"

namespace game::test {
namespace {

// Drives a car on a fake chassis through simulated time and checks its fuel level and kilometre
// count, both live and as stored in PlayerPrefs. SetUp builds one car whose tank and odometer are
// attached to the save, plus a player who stands outside until Drive puts them in. A test then
// sets a level or a velocity, advances frames or seconds and reads the result back. The stored
// values are keyed by car id, so a second car with the same id shares the keys.
class Fuel : public VehiclesTest {
protected:
    void SetUp() override {
        VehiclesTest::SetUp();
        engine::GameObject* cam = engine::GameObject::Create("Car Camera");
        cam->AddComponent<engine::CarCamera>();
        cam->SetActive(false);
        car = engine::GameObject::Create("Car");
        controller = AddController(car, &body);
        enterExit = car->AddComponent<EnterExitCar>();
        car->SetActive(false);  // the template's values are set before it wakes
        tank = car->AddComponent<Gasoline>();
        tank->carId = "car";
        odometer = car->AddComponent<Odometer>();
        odometer->carId = "car";
        car->SetActive(true);
        // The car the car manager spawns for the player; copies of its model stay unattached.
        tank->AttachToSave();
        odometer->AttachToSave();
        player = engine::GameObject::Create("Player");
    }
    // The engine is expected to run as soon as this returns, with no frame in between.
    void Drive() { enterExit->Enter(player); }

    engine::GameObject* car = nullptr;
    engine::GameObject* player = nullptr;
    // Filled in by AddController; tests set its velocity to move the car and read its position.
    FakeChassis* body = nullptr;
    engine::VehicleController* controller = nullptr;
    EnterExitCar* enterExit = nullptr;
    Gasoline* tank = nullptr;
    Odometer* odometer = nullptr;
};

TEST_F(Fuel, NewCarStartsFullAndBurnsOneHundredthIn100Seconds) {
    EXPECT_FLOAT_EQ(tank->gasoline, 1.0f);
    Drive();
    ASSERT_TRUE(controller->engineRunning());
    // No tank level is negative, so a listener that never fires fails the comparison below.
    float lastReported = -1;
    tank->onGasolineUpdate.AddListener([&](float v) { lastReported = v; });
    // Burning goes by time, not distance: 100 s at 0.0001 a second takes 0.01 from a full tank.
    Seconds(100);
    EXPECT_NEAR(tank->gasoline, 0.99f, 1e-5f);
    EXPECT_FLOAT_EQ(lastReported, tank->gasoline);
    car->SetActive(false);  // put away: the level is stored
    EXPECT_NEAR(engine::PlayerPrefs::GetFloat(tank->PrefsKey(), -1), 0.99f, 1e-5f);
}

TEST_F(Fuel, EmptyTankStopsTheEngineAndTheRewardRestartsItAndIsStoredAtOnce) {
    Drive();
    // Not quite zero, yet low enough to count as empty: the engine's threshold lies above 0.005.
    tank->gasoline = 0.005f;
    Frames(1);
    EXPECT_FALSE(controller->engineRunning());
    // The player is still in the car, so these frames show that nothing restarts the engine while
    // the tank is empty.
    Frames(10);
    EXPECT_FALSE(controller->engineRunning());

    auto* ui = engine::GameObject::Create("Fuel")->AddComponent<GasolineUI>();
    ui->gasoline.Reset(tank);
    int rewards = 0;
    // The event outlives this test while the counter is a local, so the same object and method
    // pair must be removed before returning. EXPECT checks do not leave the function, so the
    // removal is reached even when one fails.
    struct Counter {
        int* n;
        void On() { ++*n; }
    } counter{&rewards};
    GlobalEvents::onWatchedRefuelReward.Add(&counter, &Counter::On);

    // A video that fails is still counted as a request, but must neither refuel nor raise the
    // reward event.
    RewardedVideo::succeed = false;
    ui->OnRefuelButtonClick();
    EXPECT_EQ(RewardedVideo::requests, 1);
    EXPECT_NEAR(tank->gasoline, 0.005f, 1e-5f);
    EXPECT_EQ(rewards, 0);

    RewardedVideo::succeed = true;
    ui->OnRefuelButtonClick();
    // The reward adds 0.2 of a tank: 0.005 + 0.2 = 0.205.
    EXPECT_NEAR(tank->gasoline, 0.205f, 1e-5f);
    // Stored before anything else happens (a quit now keeps the reward).
    EXPECT_NEAR(engine::PlayerPrefs::GetFloat(tank->PrefsKey(), -1), 0.205f, 1e-5f);
    EXPECT_EQ(rewards, 1);
    // The level rises at once, but the engine gets a frame to come back; the player does not have
    // to enter again.
    Frames(1);
    EXPECT_TRUE(controller->engineRunning());
    GlobalEvents::onWatchedRefuelReward.Remove(&counter, &Counter::On);
}

TEST_F(Fuel, ParkedCarKeepsItsLevelAndIsNeverStartedByTheTank) {
    // Half a tank rules out an empty tank as the reason the engine is off.
    tank->gasoline = 0.5f;
    Seconds(5);
    EXPECT_FALSE(controller->engineRunning());
    EXPECT_FLOAT_EQ(tank->gasoline, 0.5f);
}

TEST_F(Fuel, ParkedCarIsNotStartedOnAFrameBeforeTheFirstPhysicsStep) {
    EXPECT_FALSE(controller->canControl) << "a free car has no player control from the start";
    engine::World::Get().Tick(0.005f);  // shorter than a fixed step: no physics step yet
    EXPECT_FALSE(controller->engineRunning());
}

TEST_F(Fuel, DisabledTankNeitherBurnsNorColoursTheGauge) {
    Drive();
    auto* ui = engine::GameObject::Create("Fuel")->AddComponent<GasolineUI>();
    ui->gasoline.Reset(tank);
    engine::GameObject* gaugeObject = engine::GameObject::Create("Gauge");
    auto* image = gaugeObject->AddComponent<engine::Image>();
    auto* gauge = gaugeObject->AddComponent<GasolineImageFillGradient>();
    // The gauge gets its level through the UI, which in turn points at the tank.
    gauge->ui.Reset(ui);
    tank->gasoline = 0.5f;
    Frames(1);
    EXPECT_NEAR(image->fill(), 0.5f, 1e-3f);
    tank->SetEnabled(false);  // a mission switched fuel off
    // Read after the switch-off, because the driven frame above has already burned a little.
    const float level = tank->gasoline;
    Seconds(10);
    EXPECT_FLOAT_EQ(tank->gasoline, level);
    EXPECT_EQ(image->color, gauge->disabledColor);
    // With the tank disabled the UI shows full, although the tank itself still holds about half.
    EXPECT_FLOAT_EQ(ui->shownLevel(), 1.0f);
}

TEST_F(Fuel, IconPulsesOnlyAtOrBelowTheThreshold) {
    engine::GameObject* icon = engine::GameObject::Create("Icon");
    // A size other than 1 shows that the pulse builds on the icon's own scale: from 2 up to 2.4, a
    // fifth larger.
    icon->transform()->SetLocalScale({2, 2, 2});
    engine::GameObject* uiObject = engine::GameObject::Create("Fuel");
    // Kept inactive so that the indicator is set before the component wakes.
    uiObject->SetActive(false);
    auto* ui = uiObject->AddComponent<GasolineUI>();
    ui->indicator.Reset(icon->transform());
    uiObject->SetActive(true);
    ui->gasoline.Reset(tank);
    tank->gasoline = 0.5f;
    Seconds(0.5f);
    EXPECT_EQ(icon->transform()->localScale(), (engine::Vector3{2, 2, 2}));
    tank->gasoline = 0.01f;  // not below the engine's threshold, but shown as empty
    // Both start outside the expected range, so the first frame replaces them.
    float smallest = 10, largest = 0;
    for (int i = 0; i < 200; ++i) {
        Frames(1);
        smallest = std::min(smallest, icon->transform()->localScale().x);
        largest = std::max(largest, icon->transform()->localScale().x);
    }
    EXPECT_NEAR(smallest, 2.0f, 0.05f);
    EXPECT_NEAR(largest, 2.4f, 0.05f);
}

TEST_F(Fuel, OdometerAddsKilometresForwardAndReverseOnlyWithThePlayerIn) {
    body->vel = {0, 0, 10};  // 36 km/h, not yet driven by the player
    Seconds(10);
    EXPECT_FLOAT_EQ(odometer->PassedDistance(), 0.0f);
    Drive();
    // 10 m/s for 100 s is 1000 m, so one kilometre.
    Seconds(100);
    EXPECT_NEAR(odometer->PassedDistance(), 1.0f, 0.01f);
    body->vel = {0, 0, -10};  // reversing at 36 km/h
    Seconds(100);
    EXPECT_EQ(controller->direction(), -1);
    // A signed count would have gone back to 0 here; reversing adds a second kilometre instead.
    EXPECT_NEAR(odometer->PassedDistance(), 2.0f, 0.02f);
    body->vel = {};
    const float stopped = odometer->PassedDistance();
    Seconds(10);
    EXPECT_NEAR(odometer->PassedDistance(), stopped, 1e-4f);
    car->SetActive(false);
    // Putting the car away must not count the trip again, which would give about 4.
    EXPECT_NEAR(odometer->TotalPassedDistance(), stopped, 1e-4f);
}

TEST_F(Fuel, DrivingSavesFuelAndDistanceEveryHalfSecondAndAtGetOut) {
    // The key starts with the car id, so it has to match the carId given in SetUp.
    const std::string distanceKey = HashedPrefsTag("car_passed_distance");
    body->vel = {0, 0, 20};
    Drive();
    Seconds(10);
    // Within one save interval of the live values, with no disable in between.
    EXPECT_NEAR(engine::PlayerPrefs::GetFloat(tank->PrefsKey(), -1), tank->gasoline,
                Gasoline::kSaveInterval * tank->useSpeed * 1.01f);
    // 20 m/s is 72 km/h, or 0.02 km a second, so half a second allows a lag of 0.01 km.
    EXPECT_NEAR(engine::PlayerPrefs::GetFloat(distanceKey, -1), odometer->PassedDistance(),
                Gasoline::kSaveInterval * 72.0f / 3600.0f * 1.01f);
    // Ten seconds cover about 0.2 km. Without this check an odometer stuck at 0 would pass the one
    // above.
    EXPECT_GT(engine::PlayerPrefs::GetFloat(distanceKey, -1), 0.15f);
    // Stop on solid ground: nobody gets out in mid-air.
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    // The box is 1 high, so its top lies 0.5 below the body's position. It reaches 20 to each
    // side, far more than the 1.2 m that three frames at 20 m/s can cover.
    ground->transform()->SetPosition(body->pos + engine::Vector3{0, -1.0f, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};
    Frames(3);
    ASSERT_TRUE(enterExit->CanExit());
    enterExit->Exit();
    Frames(1);
    // Exact equality, unlike the check while driving: getting out stores the values without
    // waiting for the interval.
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(tank->PrefsKey(), -1), tank->gasoline);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(distanceKey, -1), odometer->PassedDistance());
}

TEST_F(Fuel, ACopyOfTheModelNeitherReadsNorWritesTheSavedValues) {
    const std::string distanceKey = HashedPrefsTag("car_passed_distance");
    // Neither number is a default, so a copy that read the save would show it. The attached car
    // stays parked and must leave them alone too.
    engine::PlayerPrefs::SetFloat(tank->PrefsKey(), 0.3f);
    engine::PlayerPrefs::SetFloat(distanceKey, 42.0f);
    FakeChassis* parkedBody = nullptr;
    engine::GameObject* parked = engine::GameObject::Create("Parked");
    parked->SetActive(false);
    engine::VehicleController* parkedController = AddController(parked, &parkedBody);
    auto* parkedEnterExit = parked->AddComponent<EnterExitCar>();
    auto* parkedTank = parked->AddComponent<Gasoline>();
    // Same id and therefore the same keys; the copy differs only in that AttachToSave is not
    // called on it.
    parkedTank->carId = "car";
    auto* parkedOdometer = parked->AddComponent<Odometer>();
    parkedOdometer->carId = "car";
    parked->SetActive(true);
    EXPECT_FLOAT_EQ(parkedTank->gasoline, parkedTank->defaultValue);
    EXPECT_FLOAT_EQ(parkedOdometer->PassedDistance(), 0.0f);

    parkedBody->vel = {0, 0, 20};
    parkedEnterExit->Enter(player);
    // If the copy did not really drive, the unchanged values below would prove nothing.
    ASSERT_TRUE(parkedController->engineRunning());
    Seconds(5);
    // Driving, refuelling, getting out and deactivating are the moments when an attached car
    // stores its values, so the copy goes through all of them.
    parkedTank->Refuel(0.1f);
    parkedEnterExit->Exit();
    Frames(2);
    parked->SetActive(false);
    EXPECT_GT(parkedOdometer->PassedDistance(), 0.0f);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(tank->PrefsKey(), -1), 0.3f);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(distanceKey, -1), 42.0f);
}

TEST_F(Fuel, AStoredValueThatIsNotANumberReadsAsItsDefault) {
    const std::string distanceKey = HashedPrefsTag("car_passed_distance");
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), INFINITY, -INFINITY}) {
        // A fresh capture each round, so every bad value has to produce its own two warnings.
        engine::LogCapture log;
        engine::PlayerPrefs::SetFloat(tank->PrefsKey(), bad);
        engine::PlayerPrefs::SetFloat(distanceKey, bad);
        car->SetActive(false);
        // Deactivating stores the live values over the bad ones, so they are written again before
        // the wake that reads them.
        engine::PlayerPrefs::SetFloat(tank->PrefsKey(), bad);
        engine::PlayerPrefs::SetFloat(distanceKey, bad);
        car->SetActive(true);
        EXPECT_FLOAT_EQ(tank->gasoline, tank->defaultValue) << bad;
        EXPECT_FLOAT_EQ(odometer->PassedDistance(), 0.0f) << bad;
        EXPECT_TRUE(log.Contains("fuel of 'car'", engine::LogLevel::Warning));
        EXPECT_TRUE(log.Contains("distance of 'car'", engine::LogLevel::Warning));
    }
}

}  // namespace
}  // namespace game::test
