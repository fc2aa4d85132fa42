/*
 * Turns one paused flag into its effects: time scale, pause screen, volume and a call to the
 * listeners. SetPause is the central path, used at Awake, on focus loss and by the buttons, while
 * ResetForSceneSwitch is static and restores flag, time and volume without an instance. The flag
 * and the listener list are static, so they outlive a single component.
 */
#include "game/core/GamePause.h"

#include "engine/audio/AudioListener.h"
#include "engine/runtime/World.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

bool GamePause::Paused = false;
std::function<bool()> GamePause::isConnected;
std::function<bool()> GamePause::isKeyboardVisible;

engine::DelegateList<bool>& GamePause::onGamePaused() {
    static engine::DelegateList<bool> list;
    return list;
}

void GamePause::Awake() {
    SetPause(false);
}

void GamePause::ResetForSceneSwitch() {
    bool wasPaused = Paused;
    Paused = false;
    engine::Time::SetTimeScale(1);
    engine::AudioListener::SetVolume(1);
    // Listeners are called here only if a pause really ended, whereas SetPause calls them every
    // time, changed or not.
    if (wasPaused) onGamePaused().Invoke(false);
}

void GamePause::SetPause(bool value) {
    Paused = value;
    bool connected = isConnected && isConnected();
    float scale = 1;
    // When connected with pauseInMultiplayer off, time keeps running at 1 although the flag,
    // screen and volume still change.
    if (value) scale = (!connected || pauseInMultiplayer) ? 0.0f : 1.0f;
    engine::Time::SetTimeScale(scale);
    if (auto* ui = pauseUI.Get()) ui->SetActive(value);
    engine::AudioListener::SetVolume(value ? audioVolumeAtPause : 1.0f);
    onGamePaused().Invoke(value);
}

void GamePause::OnFocus(bool focused) {
    if (focused || Paused) return;
    if (isKeyboardVisible && isKeyboardVisible()) return;
    SetPause(true);
}

CD_REGISTER_COMPONENT(GamePause) {
    type.Field("pauseUI", &GamePause::pauseUI)
        .Field("audioVolumeAtPause", &GamePause::audioVolumeAtPause)
        .Field("pauseInMultiplayer", &GamePause::pauseInMultiplayer)
        .Operation("SetPause", &GamePause::SetPause)
        .Operation("Pause", &GamePause::Pause)
        .Operation("Resume", &GamePause::Resume);
}

}  // namespace game
