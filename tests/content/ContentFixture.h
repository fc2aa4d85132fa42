#pragma once
// Each test starts with an empty world, a memory-only preference store, a fixed clock, the
// repository's layer table, data root and build list, and the shipped car catalogue.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/WheelCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/core/GameTimer.h"
#include "game/vehicles/CarState.h"

namespace content {

void LoadLayers();
void UnloadLayers();

inline const char* const kWheels[] = {"FL", "FR", "RL", "RR"};

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::Close();
        engine::World::Reset();
        engine::VehicleSettings::Reset();
        game::CarSettings::SetInstance(nullptr);
        LoadLayers();
        engine::SceneManager::Get().SetDataRoot(CD_SOURCE_DIR "/data");
        engine::Clock::SetFixed(engine::Clock::FromDate(2024, 5, 1, 12));
        game::GameTimer::ResetCache();
    }
    void TearDown() override {
        engine::World::Reset();
        game::CarSettings::SetInstance(nullptr);
        game::GameTimer::ResetCache();
        engine::Clock::UseRealClock();
        UnloadLayers();
        engine::PlayerPrefs::Close();
    }

    // Loads the city through the build list, as the game does.
    engine::Scene* LoadCity(std::string& error) {
        auto& scenes = engine::SceneManager::Get();
        if (!scenes.LoadBuildList("build.json", &error)) return nullptr;
        const auto& list = scenes.buildList();
        for (size_t i = 0; i < list.scenes().size(); ++i)
            if (list.scenes()[i] == "scenes/city.json")
                return scenes.LoadScene(static_cast<int>(i), engine::LoadSceneMode::Single, &error);
        error = "scenes/city.json is not in the build list";
        return nullptr;
    }

    // Game seconds at 50 frames per second.
    static void Seconds(float s) {
        const int frames = static_cast<int>(s * 50.0f + 0.5f);
        for (int i = 0; i < frames; ++i) engine::World::Get().Tick(0.02f);
    }

    // Every wheel of the car stands on something.
    static int WheelsOnGround(engine::GameObject* car) {
        int grounded = 0;
        for (const char* name : kWheels) {
            engine::Transform* t = car->transform()->Find(name);
            auto* wheel = t ? t->gameObject()->GetComponent<engine::WheelCollider>() : nullptr;
            grounded += wheel && wheel->isGrounded();
        }
        return grounded;
    }
    static float Uprightness(engine::GameObject* car) {
        return engine::Vector3::Dot(car->transform()->up(), engine::Vector3::up());
    }
};

}  // namespace content
