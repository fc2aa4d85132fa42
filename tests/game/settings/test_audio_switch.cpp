// The in-car audio switch: in a car and looking from the interior, or not.
#include <gtest/gtest.h>

#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/World.h"
#include "game/core/GlobalEvents.h"
#include "game/settings/AudioManager.h"

namespace game {
namespace {

class AudioSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::PlayerPrefs::Close();
        engine::World::Get().CreateScene("City", 1);
    }
    void TearDown() override {
        engine::World::Reset();
        engine::PlayerPrefs::Close();
    }
    AudioManager* Build(bool storedInCar, engine::CarCameraMode mode) {
        engine::PlayerPrefs::SetInt("player_in_car", storedInCar ? 1 : 0);
        engine::GameObject* go = engine::GameObject::Create("Car Camera");
        go->SetActive(false);
        camera = go->AddComponent<engine::CarCamera>();
        camera->SetMode(mode);
        auto* audio = go->AddComponent<AudioManager>();
        audio->onPlayerInCar.AddListener([this](bool v) { heard.push_back(v); });
        go->SetActive(true);
        engine::World::Get().Tick(0.02f);
        return audio;
    }
    engine::CarCamera* camera = nullptr;
    std::vector<bool> heard;
};

TEST_F(AudioSwitchTest, FollowsTheInteriorCameraWhileThePlayerDrives) {
    Build(true, engine::CarCameraMode::Interior);
    camera->SetMode(engine::CarCameraMode::Chase);
    camera->SetMode(engine::CarCameraMode::Interior);
    GlobalEvents::OnPlayerInCarStateChanged(false, nullptr);
    GlobalEvents::OnPlayerInCarStateChanged(true, nullptr);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false, true}));
}

TEST_F(AudioSwitchTest, OnFootAtStartAndSilentOnceDisabled) {
    AudioManager* audio = Build(false, engine::CarCameraMode::Interior);
    audio->SetEnabled(false);
    camera->SetMode(engine::CarCameraMode::Chase);
    GlobalEvents::OnPlayerInCarStateChanged(true, nullptr);
    EXPECT_EQ(heard, (std::vector<bool>{false}));
    EXPECT_EQ(GlobalEvents::onPlayerInCarStateChanged.Count(), 0u);
}

}  // namespace
}  // namespace game
