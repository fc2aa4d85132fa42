/*
 * Drives the in-car sound signal and the global sound switch. With a camera, AudioManager invokes
 * onPlayerInCar from Start; while enabled it does so again when the camera mode or the in-car
 * state changes. SoundSwitch reads its preference afresh on every Apply and hands the result to
 * the audio system.
 */
#include "game/settings/AudioManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/World.h"
#include "game/core/ExtendedPrefs.h"
#include "game/core/GlobalEvents.h"
#include "game/core/PrefsKeys.h"

namespace game {

void AudioManager::Awake() {
    if (!carCamera) carCamera.Reset(GetComponent<engine::CarCamera>());
    playerInCar = ExtendedPrefs::GetBool(PrefsKeys::PlayerInCar);
}

void AudioManager::OnEnable() {
    // Without a camera of its own it follows the scene's car camera and keeps it.
    if (!carCamera) carCamera.Reset(engine::FindFirstObjectOfType<engine::CarCamera>());
    if (carCamera) {
        // Kept apart from carCamera, which is public and may be reassigned, so OnDisable
        // unsubscribes from the camera that was subscribed to.
        listenedCamera_ = carCamera;
        modeListener_ = carCamera->onModeChanged.Subscribe(
            this, [this](engine::CarCameraMode mode) { OnCameraModeChanged(mode); });
    }
    GlobalEvents::onPlayerInCarStateChanged.Add(this, &AudioManager::OnPlayerInCarStateChanged);
}

void AudioManager::Start() {
    if (carCamera) onPlayerInCar.Invoke(playerInCar && carCamera->isInterior());
}

void AudioManager::OnDisable() {
    if (listenedCamera_) listenedCamera_->onModeChanged.Unsubscribe(modeListener_);
    listenedCamera_.Reset();
    GlobalEvents::onPlayerInCarStateChanged.Remove(this, &AudioManager::OnPlayerInCarStateChanged);
}

void AudioManager::OnCameraModeChanged(engine::CarCameraMode mode) {
    onPlayerInCar.Invoke(mode == engine::CarCameraMode::Interior);
}

void AudioManager::OnPlayerInCarStateChanged(bool inCar, EnterExitCar*) {
    playerInCar = inCar;
    // Without a camera listeners get false, even when the player is in a car.
    onPlayerInCar.Invoke(inCar && carCamera && carCamera->isInterior());
}

bool SoundSwitch::Enabled() const {
    // The default counts only while nothing is stored; a stored value other than 1 means off.
    return engine::PlayerPrefs::GetInt(prefsTag, enabledByDefault ? 1 : 0) == 1;
}

void SoundSwitch::Apply() {
    engine::AudioSystem::Get().SetSoundEnabled(Enabled());
}

}  // namespace game
