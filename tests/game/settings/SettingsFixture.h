/*
 * Builds the whole panel in code so that tests can work its toggles and sliders and read the
 * results from the car, the walker, the preferences and the process-wide settings. Launch() opens
 * the store and creates the objects while the scene is loading, fills in their fields, then
 * finishes loading and runs one frame. The Panel it fills is valid only until the world is reset.
 * SetUp() starts each test on an empty directory and TearDown() puts the shared settings back.
 * Restart() keeps the directory, so what a test finds afterwards came from disk.
 */
#pragma once
// A settings panel built as a scene would load it, over a preference file in a temporary
// directory, with a car and a walking player to receive the choices. Restart() closes the
// store and the world and builds everything again over the same file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/character/CharacterMotor.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/settings/ControlsTypeSettings.h"
#include "game/settings/GameSettings.h"
#include "game/settings/GraphicSettings.h"
#include "game/settings/SentsivitySettings.h"

namespace game::test {

using engine::GameObject;

// Plain pointers to objects that the scene owns. They go stale when the world is reset, so a test
// has to read them from p again after Restart() and not keep copies.
struct Panel {
    GameSettings* settings = nullptr;
    GameObject* window = nullptr;
    SettingsToggle* damage = nullptr;
    SettingsToggle* transmission = nullptr;
    SettingsToggle* inverse = nullptr;
    std::vector<engine::Toggle*> controlToggles;
    std::vector<engine::Toggle*> qualityToggles;
    SentsivitySettings* sensitivity = nullptr;
    engine::VehicleController* car = nullptr;
    engine::CharacterMotor* walker = nullptr;
};

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The seed and the test's name go into the path, so tests of different names do not share
        // a directory.
        dir = std::filesystem::temp_directory_path() /
              ("cd_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever an interrupted run left behind, since old preferences would change what
        // counts as a default.
        std::filesystem::remove_all(dir);
        Launch();
    }
    // The store is closed before its directory is removed, because some platforms refuse to delete
    // an open file. Vehicle and quality settings belong to the process and not the world, so they
    // need resets of their own.
    void TearDown() override {
        engine::World::Reset();
        engine::PlayerPrefs::Close();
        engine::VehicleSettings::Reset();
        engine::QualitySettings::ResetToDefaults();
        std::filesystem::remove_all(dir);
    }

    // Opens the store and loads the panel scene (everything created first, then awoken).
    void Launch(bool showInFirstLaunch = false, int controlToggleCount = 3,
                int qualityToggleCount = 3) {
        // Starts from the engine's own values, so anything a test sees here later was put there by
        // the panel and not left over from the launch before.
        engine::VehicleSettings::Reset();
        ASSERT_TRUE(engine::PlayerPrefs::Open(dir));
        engine::Scene* scene = engine::World::Get().CreateScene("City", 1);
        engine::World::Get().SetActiveScene(scene);
        scene->BeginLoading();
        // Also empties the toggle lists. Without this the new toggles would be added after dead
        // ones from the previous world.
        p = Panel{};
        GameObject* root = scene->CreateGameObject("Settings");
        p.window = scene->CreateGameObject("Window", root->transform());
        // Switch() looks the window up by its path, so Settings/Window has to exist by now.
        p.damage = Switch(scene, "Damage", "car_damage", true);
        p.transmission = Switch(scene, "Transmission", "manual_transmission", false);
        p.inverse = Switch(scene, "Inverse", "inverse_control", false);
        GameObject* controls = scene->CreateGameObject("Controls", p.window->transform());
        controls->AddComponent<ControlsTypeSettings>();
        // Toggles are created in index order, and a toggle's place among them is the number that
        // is stored: the third one stands for control type 2.
        for (int i = 0; i < controlToggleCount; ++i)
            p.controlToggles.push_back(
                scene->CreateGameObject("Type " + std::to_string(i), controls->transform())
                    ->AddComponent<engine::Toggle>());
        GameObject* graphics = scene->CreateGameObject("Graphics", p.window->transform());
        graphics->AddComponent<GraphicSettings>();
        for (int i = 0; i < qualityToggleCount; ++i)
            p.qualityToggles.push_back(
                scene->CreateGameObject("Level " + std::to_string(i), graphics->transform())
                    ->AddComponent<engine::Toggle>());
        GameObject* sens = scene->CreateGameObject("Sensitivity", p.window->transform());
        p.sensitivity = sens->AddComponent<SentsivitySettings>();
        p.sensitivity->fpsLook =
            scene->CreateGameObject("Look", sens->transform())->AddComponent<engine::Slider>();
        p.sensitivity->carControls =
            scene->CreateGameObject("Car", sens->transform())->AddComponent<engine::Slider>();

        // Sits on the root and not on the window, so hiding the window does not switch this
        // component off.
        p.settings = root->AddComponent<GameSettings>();
        p.settings->ui = p.window;
        p.settings->damage = p.damage;
        p.settings->transmission = p.transmission;
        p.settings->inverse = p.inverse;
        p.settings->showInFirstLaunch = showInFirstLaunch;

        p.car = scene->CreateGameObject("Player Car")->AddComponent<engine::VehicleController>();
        GameObject* walker = scene->CreateGameObject("Player");
        // The walker is inactive from the start, so the settings have to reach him without relying
        // on his being active.
        walker->SetActive(false);  // put away while he drives
        p.walker = walker->AddComponent<engine::CharacterMotor>();
        // Components wake here, after all fields are set. Woken when they were added, they would
        // have seen an empty prefsTag or a null ui.
        scene->FinishLoading();
        engine::World::Get().Tick(0.02f);
    }

    // The world goes before the store, and the directory stays. Toggle counts return to three
    // each, so a test that needs other counts calls Launch() itself.
    void Restart(bool showInFirstLaunch = false) {
        engine::World::Reset();
        engine::PlayerPrefs::Close();
        Launch(showInFirstLaunch);
    }

    static SettingsToggle* Switch(engine::Scene* scene, const std::string& name,
                                  const std::string& tag, bool byDefault) {
        GameObject* go =
            scene->CreateGameObject(name, scene->FindByPath("Settings/Window")->transform());
        go->AddComponent<engine::Toggle>();
        // Added after the Toggle on the same object. The tag and default are filled in while the
        // scene is still loading, before the component first reads them.
        auto* s = go->AddComponent<SettingsToggle>();
        s->prefsTag = tag;
        s->enabledByDefault = byDefault;
        return s;
    }

    std::filesystem::path dir;
    Panel p;
    // Records from the fixture's construction, so it also covers the launch in SetUp().
    engine::LogCapture log;
};

}  // namespace game::test
