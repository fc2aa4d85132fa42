// Fuel burns while the player drives, an empty tank stops the engine, the reward refuels and
// is stored at once; the odometer counts kilometres driven, reversing included.
#include "VehiclesFixture.h"
#include "engine/ui/Graphic.h"
#include "engine/vehicle/CarCamera.h"
#include "game/core/GlobalEvents.h"
#include "game/vehicles/EnterExitCar.h"
#include "game/vehicles/Gasoline.h"
#include "game/vehicles/GasolineUI.h"

namespace game::test {
namespace {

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
        player = engine::GameObject::Create("Player");
    }
    void Drive() { enterExit->Enter(player); }

    engine::GameObject* car = nullptr;
    engine::GameObject* player = nullptr;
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
    float lastReported = -1;
    tank->onGasolineUpdate.AddListener([&](float v) { lastReported = v; });
    Seconds(100);
    EXPECT_NEAR(tank->gasoline, 0.99f, 1e-5f);
    EXPECT_FLOAT_EQ(lastReported, tank->gasoline);
    car->SetActive(false);  // put away: the level is stored
    EXPECT_NEAR(engine::PlayerPrefs::GetFloat(tank->PrefsKey(), -1), 0.99f, 1e-5f);
}

TEST_F(Fuel, EmptyTankStopsTheEngineAndTheRewardRestartsItAndIsStoredAtOnce) {
    Drive();
    tank->gasoline = 0.005f;
    Frames(1);
    EXPECT_FALSE(controller->engineRunning());
    Frames(10);
    EXPECT_FALSE(controller->engineRunning());

    auto* ui = engine::GameObject::Create("Fuel")->AddComponent<GasolineUI>();
    ui->gasoline.Reset(tank);
    int rewards = 0;
    struct Counter {
        int* n;
        void On() { ++*n; }
    } counter{&rewards};
    GlobalEvents::onWatchedRefuelReward.Add(&counter, &Counter::On);

    RewardedVideo::succeed = false;
    ui->OnRefuelButtonClick();
    EXPECT_EQ(RewardedVideo::requests, 1);
    EXPECT_NEAR(tank->gasoline, 0.005f, 1e-5f);
    EXPECT_EQ(rewards, 0);

    RewardedVideo::succeed = true;
    ui->OnRefuelButtonClick();
    EXPECT_NEAR(tank->gasoline, 0.205f, 1e-5f);
    // Stored before anything else happens (a quit now keeps the reward).
    EXPECT_NEAR(engine::PlayerPrefs::GetFloat(tank->PrefsKey(), -1), 0.205f, 1e-5f);
    EXPECT_EQ(rewards, 1);
    Frames(1);
    EXPECT_TRUE(controller->engineRunning());
    GlobalEvents::onWatchedRefuelReward.Remove(&counter, &Counter::On);
}

TEST_F(Fuel, ParkedCarKeepsItsLevelAndIsNeverStartedByTheTank) {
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
    gauge->ui.Reset(ui);
    tank->gasoline = 0.5f;
    Frames(1);
    EXPECT_NEAR(image->fill(), 0.5f, 1e-3f);
    tank->SetEnabled(false);  // a mission switched fuel off
    const float level = tank->gasoline;
    Seconds(10);
    EXPECT_FLOAT_EQ(tank->gasoline, level);
    EXPECT_EQ(image->color, gauge->disabledColor);
    EXPECT_FLOAT_EQ(ui->shownLevel(), 1.0f);
}

TEST_F(Fuel, IconPulsesOnlyAtOrBelowTheThreshold) {
    engine::GameObject* icon = engine::GameObject::Create("Icon");
    icon->transform()->SetLocalScale({2, 2, 2});
    engine::GameObject* uiObject = engine::GameObject::Create("Fuel");
    uiObject->SetActive(false);
    auto* ui = uiObject->AddComponent<GasolineUI>();
    ui->indicator.Reset(icon->transform());
    uiObject->SetActive(true);
    ui->gasoline.Reset(tank);
    tank->gasoline = 0.5f;
    Seconds(0.5f);
    EXPECT_EQ(icon->transform()->localScale(), (engine::Vector3{2, 2, 2}));
    tank->gasoline = 0.01f;  // not below the engine's threshold, but shown as empty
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
    Seconds(100);
    EXPECT_NEAR(odometer->PassedDistance(), 1.0f, 0.01f);
    body->vel = {0, 0, -10};  // reversing at 36 km/h
    Seconds(100);
    EXPECT_EQ(controller->direction(), -1);
    EXPECT_NEAR(odometer->PassedDistance(), 2.0f, 0.02f);
    body->vel = {};
    const float stopped = odometer->PassedDistance();
    Seconds(10);
    EXPECT_NEAR(odometer->PassedDistance(), stopped, 1e-4f);
    car->SetActive(false);
    EXPECT_NEAR(odometer->TotalPassedDistance(), stopped, 1e-4f);
}

}  // namespace
}  // namespace game::test
