// The shipped city: loads through the build list without a message, spawns the player's car
// at its spawn point, and every car in it rests on its wheels and stays where it was parked.
#include <map>

#include "content/ContentFixture.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Scene.h"
#include "game/vehicles/CarManager.h"
#include "game/vehicles/CarState.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector3;

using City = ContentTest;

TEST_F(City, LoadsWithoutAMessageAndSpawnsThePlayersCarAtTheSpawnPoint) {
    engine::LogCapture log;
    std::string error;
    engine::Scene* city = LoadCity(error);
    ASSERT_NE(city, nullptr) << error;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u)
        << (log.Entries().empty() ? "" : log.Entries()[0].text);

    // What the lead's game controller and the screens rely on.
    GameObject* controller = city->FindByPath("GameController");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->transform()->childCount(), 0);
    GameObject* carCamera = city->FindByPath("Car Camera");
    ASSERT_NE(carCamera, nullptr);
    EXPECT_FALSE(carCamera->activeSelf());
    ASSERT_NE(city->FindByPath("Player/FPSmain"), nullptr);
    EXPECT_NE(city->FindByPath("Player/FPSmain")->GetComponent<engine::Camera>(), nullptr);

    Seconds(3.0f);
    const game::CarManager* manager = game::CarManager::Instance();
    ASSERT_NE(manager, nullptr);
    const game::CarManager::Car& car = manager->car();
    ASSERT_TRUE(car.valid());
    EXPECT_TRUE(car.controller);
    EXPECT_TRUE(car.enterExit);
    EXPECT_TRUE(car.behaviour);
    GameObject* spawn = city->FindByPath("Car Spawn");
    ASSERT_NE(spawn, nullptr);
    Vector3 offset = car.gameObject->transform()->position() - spawn->transform()->position();
    EXPECT_LT(Vector3(offset.x, 0, offset.z).magnitude(), 0.3f);
    EXPECT_EQ(WheelsOnGround(car.gameObject.Get()), 4);
    EXPECT_GT(Uprightness(car.gameObject.Get()), 0.99f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(City, ParkedCarsRestOnTheirWheelsAndStayParked) {
    std::string error;
    engine::Scene* city = LoadCity(error);
    ASSERT_NE(city, nullptr) << error;
    GameObject* parked = city->FindByPath("Parked Cars");
    ASSERT_NE(parked, nullptr);
    ASSERT_GE(parked->transform()->childCount(), 4);

    Seconds(0.5f);  // settle on the springs
    std::map<GameObject*, Vector3> settled;
    for (int i = 0; i < parked->transform()->childCount(); ++i) {
        GameObject* car = parked->transform()->GetChild(i)->gameObject();
        settled[car] = car->transform()->position();
    }
    Seconds(3.0f);
    for (auto& [car, at] : settled) {
        SCOPED_TRACE(car->name());
        EXPECT_EQ(WheelsOnGround(car), 4);
        EXPECT_GT(Uprightness(car), 0.99f);
        EXPECT_LT((car->transform()->position() - at).magnitude(), 0.05f);
        // On the street: the body floats on its wheels, clear of the ground.
        EXPECT_GT(car->transform()->position().y, 0.45f);
        EXPECT_LT(car->transform()->position().y, 0.9f);
    }
}

}  // namespace
}  // namespace content
