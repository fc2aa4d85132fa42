#pragma once
// Each test starts with an empty world, a memory-only preference store, a fixed clock, the
// repository's layer table and this folder's test templates as the data root.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/vehicle/VehicleChassis.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/core/GameTimer.h"
#include "game/vehicles/CarState.h"
#include "game/vehicles/RewardedVideo.h"

namespace game::test {

// The physics layer table, loaded from the repository's data/layers.json.
void LoadLayers();
void UnloadLayers();
int LayerIndex(const char* name);

// A body that moves at a velocity the test sets: the controller reads its speed from it.
class FakeChassis : public engine::VehicleChassis {
public:
    engine::Vector3 vel;
    void ConfigureWheel(engine::WheelRole, const engine::WheelSetup&) override {}
    void SetWheelInputs(engine::WheelRole, float, float, float) override {}
    bool GetGroundHit(engine::WheelRole, engine::WheelHit&) const override { return false; }
    float WheelRpm(engine::WheelRole) const override { return 0; }
    void GetWheelPose(engine::WheelRole, engine::Vector3& p, engine::Quaternion& q) const override {
        p = pos;
        q = engine::Quaternion::identity();
    }
    float mass() const override { return 1200; }
    engine::Vector3 position() const override { return pos; }
    engine::Quaternion rotation() const override { return engine::Quaternion::identity(); }
    engine::Vector3 velocity() const override { return vel; }
    engine::Vector3 angularVelocity() const override { return {}; }
    void SetPose(engine::Vector3 p, engine::Quaternion) override { pos = p; }
    void SetVelocity(engine::Vector3 v) override { vel = v; }
    void AddForce(engine::Vector3) override {}
    void AddForceAtPosition(engine::Vector3, engine::Vector3) override {}
    void AddAngularAcceleration(engine::Vector3) override {}
    engine::Vector3 pos;
};

class VehiclesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::Close();
        engine::World::Reset();
        engine::VehicleSettings::Reset();
        LoadLayers();
        engine::SceneManager::Get().SetDataRoot(CD_VEHICLES_TEST_DATA);
        engine::Clock::SetFixed(engine::Clock::FromDate(2024, 5, 1, 12));
        GameTimer::ResetCache();
        RewardedVideo::Reset();
    }
    void TearDown() override {
        engine::World::Reset();
        CarSettings::SetInstance(nullptr);
        GameTimer::ResetCache();
        engine::Clock::UseRealClock();
        UnloadLayers();
        engine::PlayerPrefs::Close();
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Tick(0.02f);
    }
    // Game seconds at 50 frames per second.
    static void Seconds(float s) { Frames(static_cast<int>(s * 50.0f + 0.5f)); }

    // A catalogue from text; fails the test when the text is refused.
    static void UseCatalogue(const std::string& json) {
        auto settings = std::make_unique<CarSettings>();
        std::string error;
        ASSERT_TRUE(CarSettings::Parse("test catalogue", json, *settings, error)) << error;
        CarSettings::SetInstance(std::move(settings));
    }

    // A controller on a fake body, added to `go`.
    static engine::VehicleController* AddController(engine::GameObject* go,
                                                    FakeChassis** body = nullptr) {
        auto* controller = go->AddComponent<engine::VehicleController>();
        auto chassis = std::make_unique<FakeChassis>();
        chassis->pos = go->transform()->position();
        if (body) *body = chassis.get();
        controller->Setup(engine::VehicleHandling{}, std::move(chassis));
        return controller;
    }

    static int Layer(const char* name) { return LayerIndex(name); }

    engine::LogCapture log;
};

}  // namespace game::test
