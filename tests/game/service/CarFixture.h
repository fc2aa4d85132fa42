/*
 * Builds a small car, gives it a tuning configuration and lets a real TuningController work on it,
 * so tests can read the outcome from paint slots and fakes. SetUp has a fixed order: the wheel
 * templates are written to a temporary data root, the configuration lookup is installed, and the
 * car is built last, because initializing the controller may need all of these. The lookup and the
 * data root are shared by the whole process, not held by the car. TearDown therefore removes the
 * lookup, which points into the fixture, before the world and the directory go.
 */
#pragma once
// A car model built in code with every part tuning touches, and fakes that record what the
// tuning controller asks of the vehicle physics and the openable parts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "game/service/TuningController.h"

namespace tuning_test {

using engine::Color;
using engine::Vector3;

// Every field starts at -1, which the configuration below never uses, so a test can tell a setter
// that was not called from one that passed 0, such as the lowest camber.
struct FakeVehicle : engine::Component, game::VehicleTuningTarget {
    float torque = -1, maxSpeed = -1, brake = -1, front = -1, rear = -1, vertical = -1;
    float frontTravel = -1, rearTravel = -1, spring = -1, damper = -1, camber = -1;
    void SetEngine(float t, float s) override { torque = t, maxSpeed = s; }
    void SetBrakeTorque(float t) override { brake = t; }
    void SetAntiRoll(float f, float r, float v) override { front = f, rear = r, vertical = v; }
    // The conditional picks the field itself, so one assignment serves both axles; any axle other
    // than Front is written to rearTravel.
    void SetSuspensionDistance(game::WheelAxle axle, float d) override {
        (axle == game::WheelAxle::Front ? frontTravel : rearTravel) = d;
    }
    void SetSpringAndDamper(float s, float d) override { spring = s, damper = d; }
    void SetCamber(float c) override { camber = c; }
};

// Starts out opened so that the order of calls can be checked: the controller has to call
// ResetPart before it gives the part a new opening pose.
struct FakePart : engine::Component, game::TunableCarPart {
    game::TunablePartType kind = game::TunablePartType::OTHER;
    bool opened = true;
    int resets = 0;
    Vector3 closedPosition{1, 0, 2}, closedEuler{0, 10, 0};
    // Empty until SetOpeningPose is called, which tells a part that was never posed from one posed
    // at zero.
    std::optional<Vector3> targetPosition, targetEuler;
    bool move = false, rotate = false;
    game::TunablePartType TuningPartType() const override { return kind; }
    void ResetPart() override { opened = false, ++resets; }
    Vector3 ClosedLocalPosition() const override { return closedPosition; }
    Vector3 ClosedLocalEulerAngles() const override { return closedEuler; }
    // The position and rotation are recorded even when their flags are false, so a test should
    // read move and rotate along with them.
    void SetOpeningPose(bool m, bool r, Vector3 p, Vector3 e) override {
        EXPECT_FALSE(opened) << "pose changed before the part was shut";
        move = m, rotate = r, targetPosition = p, targetEuler = e;
    }
};

inline game::PaintMaterial Mat(const std::string& shader, Color color = Color::white()) {
    game::PaintMaterial m;
    m.shader = shader;
    m.color = color;
    return m;
}

class CarFixture : public ::testing::Test {
protected:
    static constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGold{1, 0.8f, 0, 1};

    void SetUp() override {
        engine::World::Reset();
        engine::PlayerPrefs::Close();
        // The process id and the test name keep tests that run in parallel from deleting each
        // other's files.
        dataRoot = std::filesystem::temp_directory_path() /
                   ("cd_tuning_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dataRoot / "templates");
        WriteWheelTemplate("RimA");
        WriteWheelTemplate("RimB");
        engine::SceneManager::Get().SetDataRoot(dataRoot);

        config = MakeConfig();
        // The lookup returns the address of the fixture's own config rather than a copy, so a
        // price changed by a test after SetUp is there at the next lookup. Any id other than
        // "sport" finds no configuration.
        game::TuningController::SetConfigLookup(
            [this](const std::string& id) -> const game::TuningConfig* {
                return id == "sport" ? &config : nullptr;
            });
        BuildCar();
    }
    void TearDown() override {
        game::TuningController::SetConfigLookup(nullptr);
        engine::World::Reset();
        engine::PlayerPrefs::Close();
        // With an error code, remove_all reports a failure instead of throwing, so a leftover file
        // does not turn a passing test into a failing one.
        std::error_code ec;
        std::filesystem::remove_all(dataRoot, ec);
    }

    void WriteWheelTemplate(const std::string& name) {
        // For RimA the pieces join into {"name": "RimA", "children": ...}. The rim has one
        // material, and materialIndex 0 points at it. The stream is a temporary, so the file is
        // flushed and closed by the end of the statement, before anything loads it.
        std::ofstream(dataRoot / "templates" / (name + ".json"))
            << R"({"name": ")" << name << R"(", "children": [{"name": "Rim", "components": [
                 {"type": "PaintedRenderer", "fields": {"materials": [{"shader": "Standard"}]}},
                 {"type": "CarWheelRenderer", "fields": {"materialIndex": 0}}]}]})";
    }

    // Options in the same list carry different values, so a test can tell from the result which
    // index was applied.
    static game::TuningConfig MakeConfig() {
        game::TuningConfig c;
        c.chasisColor = c.clirrens = c.wheels = c.wheelColor = c.engine = c.suspension = c.brakes =
            true;
        c.glassTint = c.number = c.doors = true;
        c.chasisColors.resize(2);
        c.chasisColors[0].color = kRed;
        // The two body colours use different shaders, so changing colour also changes the material
        // property that holds it; Paint has to follow the shader for this reason.
        c.chasisColors[0].material = Mat("ColorMask/Standard");
        c.chasisColors[1].color = kBlue;
        c.chasisColors[1].material = Mat("KV/MaskedStandart(Specular setup)");
        c.wheelColors.resize(2);
        c.wheelColors[0].color = kGold;
        c.wheelColors[1].color = kBlue;
        c.wheelConfigs.resize(2);
        c.wheelConfigs[0].model.name = "RimA";
        c.wheelConfigs[0].positionOffset = {0.1f, 0, 0};
        c.wheelConfigs[0].scale = 1.5f;
        c.wheelConfigs[1].model.name = "RimB";
        // RimB refuses wheel colours and keeps the default offset and scale, in contrast to RimA,
        // which is shifted and enlarged.
        c.wheelConfigs[1].colorable = false;
        c.clirrensConfig.min = 0.1f;
        c.clirrensConfig.max = 0.5f;
        c.glassTintConfig.material = Mat("Glass", Color(0.2f, 0.2f, 0.2f, 1));
        c.glassTintConfig.min = 0.2f;
        c.glassTintConfig.max = 1.0f;
        c.engineConfigs.resize(2);
        c.engineConfigs[0].power = 200;
        c.engineConfigs[0].maxSpeed = 150;
        c.engineConfigs[1].power = 300;
        c.engineConfigs[1].maxSpeed = 190;
        c.suspensionConfigs.resize(1);
        c.suspensionConfigs[0].spring = 50000;
        c.brakesConfigs.resize(2);
        c.brakesConfigs[0].power = 1000;
        c.brakesConfigs[1].power = 2500;
        c.wheelCamberConfig.min = 0;
        c.wheelCamberConfig.max = 4;
        c.doorConfigs.resize(2);
        // Door option 0 keeps its defaults, and option 1 both moves and turns the door, with
        // different numbers on each axis so that swapped or mirrored components show up.
        c.doorConfigs[1].move = true;
        c.doorConfigs[1].rotate = true;
        c.doorConfigs[1].position = {0.5f, 0.2f, 0.1f};
        c.doorConfigs[1].rotation = {5, 60, 10};
        return c;
    }

    engine::GameObject* Child(const std::string& name, bool active = true) {
        engine::GameObject* go = engine::GameObject::Create(name, car->transform());
        go->SetActive(active);
        return go;
    }

    void BuildCar() {
        car = engine::GameObject::Create("Car");
        // One body is active and one is not, so a test can check whether paint also reaches a part
        // that is hidden at the time.
        for (auto* body : {Child("Body"), Child("HiddenBody", false)}) {
            auto* r = body->AddComponent<game::PaintedRenderer>();
            // Slot 1 is the body paint and slot 0 an ordinary material that tuning should leave
            // alone; materialIndex and Paint must both keep pointing at slot 1.
            r->materials = {Mat("Standard"), Mat("ColorMask/Standard")};
            body->AddComponent<game::CarChasisRenderer>()->materialIndex = 1;
            bodies.push_back(r);
        }
        engine::GameObject* glassObject = Child("Glass");
        glass = glassObject->AddComponent<game::PaintedRenderer>();
        glass->materials = {Mat("Glass")};
        glassObject->AddComponent<game::CarToneRenderer>();
        for (const char* w : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"})
            Child(w)->AddComponent<game::CarWheel>();
        plate = Child("Plate")->AddComponent<game::CarNumber>();
        vehicle = car->AddComponent<FakeVehicle>();
        doorL = Child("DoorFL")->AddComponent<FakePart>();
        doorL->kind = game::TunablePartType::DOOR_FL;
        doorR = Child("DoorFR")->AddComponent<FakePart>();
        doorR->kind = game::TunablePartType::DOOR_FR;
        // Its kind stays OTHER, so this is the part that no door option is meant for.
        trunk = Child("Trunk")->AddComponent<FakePart>();
        controller = car->AddComponent<game::TuningController>();
        // The id has to be set before Initialize, and the controller comes after all the parts, so
        // that it starts on a complete car.
        controller->carId = "sport";
        controller->Initialize();
    }

    // The colour the body paint slot of `r` shows.
    static Color Paint(game::PaintedRenderer* r) {
        const game::PaintMaterial* m = r->material(1);
        const char* property = m->shader == "ColorMask/Standard" ? "_RedColor" : "_MaskColor";
        // A clear colour means that the property was never written, which differs from a slot
        // painted black.
        return m->colors.count(property) ? m->colors.at(property) : Color::clear();
    }
    std::vector<game::PaintedRenderer*> Rims() const {
        std::vector<game::PaintedRenderer*> out;
        // Looks the rims up afresh on each call, since changing wheels can replace the models. An
        // entry is null if a rim's renderer is not a PaintedRenderer.
        for (auto* rim : car->GetComponentsInChildren<game::CarWheelRenderer>())
            out.push_back(dynamic_cast<game::PaintedRenderer*>(rim->Renderer()));
        return out;
    }

    std::filesystem::path dataRoot;
    game::TuningConfig config;
    engine::GameObject* car = nullptr;
    std::vector<game::PaintedRenderer*> bodies;
    game::PaintedRenderer* glass = nullptr;
    game::CarNumber* plate = nullptr;
    FakeVehicle* vehicle = nullptr;
    FakePart *doorL = nullptr, *doorR = nullptr, *trunk = nullptr;
    game::TuningController* controller = nullptr;
    engine::LogCapture log;
};

}  // namespace tuning_test
