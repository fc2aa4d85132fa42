// Each catalogue car's template: laid out as the vehicle controller's chassis expects, rests on
// its four wheels on a city ground tile, carries its openable parts, and drives once the
// controller is given a chassis built from the template's own body and wheels.
#include <cmath>
#include <memory>

#include "content/ContentFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelColliderChassis.h"
#include "game/service/CarDamageLook.h"
#include "game/vehicles/CarBehaviour.h"
#include "game/vehicles/CarLights.h"
#include "game/vehicles/CarManager.h"
#include "game/vehicles/EnterExitCar.h"
#include "game/vehicles/Horn.h"
#include "game/vehicles/Siren.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector3;

// The west outer street (x = -222) of the generated city is left free of parked cars.
constexpr float kFreeStreetX = -222.0f;

struct CarCase {
    const char* id;
    float z;  // where on the free street the car is placed
    bool siren;
};
const CarCase kCars[] = {{"hatchback", -180, false},
                         {"saloon", -120, false},
                         {"sports", -60, false},
                         {"police", 0, true}};

class CarTemplate : public ContentTest, public ::testing::WithParamInterface<CarCase> {
protected:
    GameObject* PlaceInCity() {
        std::string error;
        if (!LoadCity(error)) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        const game::CarState* entry = game::CarSettings::Instance().FindCarById(GetParam().id);
        if (!entry) {
            ADD_FAILURE() << "no catalogue entry " << GetParam().id;
            return nullptr;
        }
        return entry->InstantiateGameModel({kFreeStreetX, 0.7f, GetParam().z},
                                           engine::Quaternion::identity(), nullptr, false);
    }
};

TEST_P(CarTemplate, HasTheBodyWheelsPartsAndLightsItsComponentsNeed) {
    GameObject* car = PlaceInCity();
    ASSERT_NE(car, nullptr);
    EXPECT_NE(car->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_NE(car->GetComponent<engine::BoxCollider>(), nullptr);
    auto* controller = car->GetComponent<engine::VehicleController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->handling.name, GetParam().id);
    for (const char* wheel : kWheels) {
        engine::Transform* t = car->transform()->Find(wheel);
        ASSERT_NE(t, nullptr) << wheel;
        EXPECT_NE(t->gameObject()->GetComponent<engine::WheelCollider>(), nullptr) << wheel;
    }
    auto* behaviour = car->GetComponent<game::CarBehaviour>();
    ASSERT_NE(behaviour, nullptr);
    for (auto part :
         {game::CarPartType::DOOR_FL, game::CarPartType::DOOR_FR, game::CarPartType::DOOR_RL,
          game::CarPartType::DOOR_RR, game::CarPartType::HOOD, game::CarPartType::TRUNK})
        EXPECT_NE(behaviour->Get(part), nullptr) << static_cast<int>(part);
    auto* enterExit = car->GetComponent<game::EnterExitCar>();
    ASSERT_NE(enterExit, nullptr);
    ASSERT_TRUE(enterExit->getOutPosition);
    EXPECT_EQ(enterExit->getOutPosition->parent(), car->transform());
    EXPECT_LT(enterExit->getOutPosition->localPosition().x, 0.0f);  // the driver's (left) side

    engine::Transform* siren = car->transform()->Find("Siren");
    EXPECT_EQ(siren != nullptr, GetParam().siren);
    if (siren) {
        EXPECT_FALSE(siren->gameObject()->activeSelf());
        EXPECT_EQ(siren->gameObject()->GetComponentsInChildren<engine::Light>(true).size(), 2u);
        EXPECT_EQ(siren->gameObject()->GetComponentsInChildren<engine::LensFlare>(true).size(), 2u);
        EXPECT_NE(siren->gameObject()->GetComponent<game::Siren>(), nullptr);
        EXPECT_NE(siren->gameObject()->GetComponentInChildren<game::PoliceBlinker>(true), nullptr);
    }
    // Head, brake and reverse lights on both sides and four indicators, the siren's on top.
    EXPECT_EQ(car->GetComponentsInChildren<engine::Light>(true).size(),
              GetParam().siren ? 12u : 10u);

    game::CarManager::Car record(car);
    EXPECT_EQ(static_cast<bool>(record.siren), GetParam().siren);
    EXPECT_EQ(static_cast<bool>(record.sirenComponent), GetParam().siren);
    // The car's own horn, not the siren's sound.
    ASSERT_TRUE(record.horn);
    ASSERT_NE(record.horn->clip(), nullptr);
    EXPECT_EQ(record.horn->clip()->name(), "horn");
    EXPECT_EQ(car->GetComponentsInChildren<game::CarLightGeneric>(true).size(), 10u);
}

// What tells a car apart on screen: lamp lenses its lights glow through, the driver's seat view
// inside the cabin with the dashboard in front, a soft shadow on the ground under it, and the
// damage look.
TEST_P(CarTemplate, ShowsLampLensesADashboardFromTheDriversSeatAndAShadow) {
    GameObject* car = PlaceInCity();
    ASSERT_NE(car, nullptr);
    for (auto* lamp : car->GetComponentsInChildren<game::CarLightGeneric>(true)) {
        ASSERT_EQ(lamp->emitRenderers.size(), 1u) << lamp->gameObject()->name();
        ASSERT_TRUE(lamp->emitRenderers[0].renderer) << lamp->gameObject()->name() << ": its lens";
        EXPECT_EQ(lamp->emitRenderers[0].renderer->transform()->parent(), lamp->transform());
    }
    auto local = [&](const char* path) {
        engine::Transform* t = car->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? car->transform()->InverseTransformPoint(t->position()) : Vector3::zero();
    };
    engine::Transform* cabin = car->transform()->Find("Cabin");
    ASSERT_NE(cabin, nullptr);
    const Vector3 eye = local("Driver Eye"), c = cabin->localPosition(),
                  half = cabin->localScale() * 0.5f;
    EXPECT_LT(std::fabs(eye.x - c.x), half.x) << "inside the cabin";
    EXPECT_LT(std::fabs(eye.y - c.y), half.y);
    EXPECT_LT(std::fabs(eye.z - c.z), half.z);
    EXPECT_LT(eye.x, 0.0f) << "on the driver's (left) side";
    const Vector3 dash = local("Dashboard"), wheel = local("Steering Wheel");
    EXPECT_GT(dash.z, eye.z + 0.5f) << "the dashboard ahead";
    EXPECT_LT(dash.y, eye.y) << "and below the eye line";
    EXPECT_GT(wheel.z, eye.z);
    EXPECT_LT(wheel.z, dash.z);

    const Vector3 shadow = local("Shadow");
    for (const char* w : kWheels) EXPECT_LT(shadow.y, local(w).y) << "under the wheels' mounts";
    auto* shadowRenderer =
        car->transform()->Find("Shadow")->gameObject()->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(shadowRenderer, nullptr);
    EXPECT_EQ(shadowRenderer->shader, "City/Shadow");
    EXPECT_LT(shadowRenderer->color.a, 1.0f);
    EXPECT_NE(car->GetComponent<game::CarDamageLook>(), nullptr);
}

TEST_P(CarTemplate, RestsOnItsFourWheelsOnAGroundTile) {
    GameObject* car = PlaceInCity();
    ASSERT_NE(car, nullptr);
    Seconds(3.0f);
    EXPECT_EQ(WheelsOnGround(car), 4);
    EXPECT_GT(Uprightness(car), 0.99f);
    const Vector3 at = car->transform()->position();
    EXPECT_NEAR(at.x, kFreeStreetX, 0.05f);
    EXPECT_NEAR(at.z, GetParam().z, 0.05f);
    // The body box clears the street by a kerb's height and has not sunk through it.
    auto* box = car->GetComponent<engine::BoxCollider>();
    EXPECT_GT(at.y - box->size.y * 0.5f, 0.15f);
    EXPECT_LT(at.y, 1.0f);
    EXPECT_LT(car->GetComponent<engine::Rigidbody>()->velocity().magnitude(), 0.05f);
}

TEST_P(CarTemplate, DrivesOnTheChassisBuiltFromItsOwnBodyAndWheels) {
    GameObject* car = PlaceInCity();
    ASSERT_NE(car, nullptr);
    auto* controller = car->GetComponent<engine::VehicleController>();
    engine::WheelCollider* wheels[engine::kWheelCount];
    for (int i = 0; i < engine::kWheelCount; ++i)
        wheels[i] =
            car->transform()->Find(kWheels[i])->gameObject()->GetComponent<engine::WheelCollider>();
    const engine::VehicleHandling handling = controller->handling;
    controller->Setup(handling, std::make_unique<engine::WheelColliderChassis>(
                                    car->GetComponent<engine::Rigidbody>(), wheels, handling));
    // A free car holds its handbrake; the driver gets in by taking the controls.
    car->GetComponent<game::EnterExitCar>()->SetEnabled(false);
    controller->canControl = true;
    controller->StartEngine();
    Seconds(1.0f);
    for (int i = 0; i < 150; ++i) {
        controller->SetInputs(1, 0, 0);
        engine::World::Get().Tick(0.02f);
    }
    EXPECT_GT(controller->speed(), 25.0f);
    EXPECT_GT(car->transform()->position().z, GetParam().z + 5.0f);
    EXPECT_NEAR(car->transform()->position().x, kFreeStreetX, 1.0f);
    EXPECT_GT(Uprightness(car), 0.98f);
    EXPECT_EQ(WheelsOnGround(car), 4);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CarTemplate, ::testing::ValuesIn(kCars),
                         [](const ::testing::TestParamInfo<CarCase>& param) {
                             return std::string(param.param.id);
                         });

}  // namespace
}  // namespace content
