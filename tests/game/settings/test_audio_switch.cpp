// The in-car audio switch (in a car and looking from the interior, or not) and the settings'
// sound switch.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/World.h"
#include "game/core/GlobalEvents.h"
#include "game/settings/AudioManager.h"

namespace game {
namespace {

// Each test gets an empty scene and a closed store, so neither stored values nor listeners'
// objects carry over.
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
    // Everything is prepared on an inactive object: the stored flag, the camera mode and the
    // listener are in place before the switch wakes. The first value it announces on waking is
    // therefore recorded in heard.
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
    // In order: true on waking, false for the chase camera, true back inside, false on leaving the
    // car, true on entering again. Both conditions must hold for true.
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false, true}));
}

TEST_F(AudioSwitchTest, OnFootAtStartAndSilentOnceDisabled) {
    AudioManager* audio = Build(false, engine::CarCameraMode::Interior);
    audio->SetEnabled(false);
    camera->SetMode(engine::CarCameraMode::Chase);
    GlobalEvents::OnPlayerInCarStateChanged(true, nullptr);
    // The camera is inside but the player is on foot, so the only value is false. Neither the
    // camera change nor the event after disabling adds another.
    EXPECT_EQ(heard, (std::vector<bool>{false}));
    // Disabling has to remove the subscription itself, not just ignore the calls.
    EXPECT_EQ(GlobalEvents::onPlayerInCarStateChanged.Count(), 0u);
}

TEST_F(AudioSwitchTest, TheStoredSoundSwitchIsAppliedAtOnceHoweverItChanges) {
    auto& audio = engine::AudioSystem::Get();
    // The object is active, so the component wakes as it is added and the next line can check its
    // effect without a frame.
    auto* sound = engine::GameObject::Create("Settings")->AddComponent<SoundSwitch>();
    EXPECT_TRUE(audio.soundEnabled()) << "on by default";
    // The value is changed straight in the store, past the component, and takes effect by the end
    // of the next frame.
    engine::PlayerPrefs::SetInt(sound->prefsTag, 0);  // the window's toggle, a script, the tool
    engine::World::Get().Tick(0.02f);
    EXPECT_FALSE(audio.soundEnabled());
    EXPECT_FALSE(sound->Enabled());
    engine::PlayerPrefs::SetInt(sound->prefsTag, 1);
    engine::World::Get().Tick(0.02f);
    EXPECT_TRUE(audio.soundEnabled());

    // Stored off, a new scene starts silent from its first frame.
    engine::PlayerPrefs::SetInt(sound->prefsTag, 0);
    engine::World::Reset();
    engine::World::Get().CreateScene("City", 1);
    // Forces sound on by hand, so the false below can only come from the new component. There is
    // no Tick() in between, which is what proves the first frame is already silent.
    audio.SetSoundEnabled(true);
    engine::GameObject::Create("Settings")->AddComponent<SoundSwitch>();
    EXPECT_FALSE(audio.soundEnabled());
    // The audio system outlives the world, so sound is switched back on for the tests that follow.
    audio.SetSoundEnabled(true);
}

}  // namespace
}  // namespace game
