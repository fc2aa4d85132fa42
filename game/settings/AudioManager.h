#pragma once
// On the car camera: tells whether the player sits in a car looking from its interior, so the
// scene can switch to the in-car sound.
#include <string>

#include "engine/runtime/Events.h"
#include "engine/vehicle/CarCamera.h"

namespace game {

class EnterExitCar;

class AudioManager : public engine::Component {
public:
    std::string TypeName() const override { return "AudioManager"; }

    engine::Notification<bool> onPlayerInCar;
    engine::Ref<engine::CarCamera> carCamera;
    // Whether the player is in a car: restored from the stored choice, then kept from the bus.
    bool playerInCar = false;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void OnCameraModeChanged(engine::CarCameraMode mode);
    void OnPlayerInCarStateChanged(bool inCar, EnterExitCar* car);
    engine::ListenerId modeListener_ = 0;
    engine::Ref<engine::CarCamera> listenedCamera_;
};

// The settings' sound switch: the stored on/off under `prefsTag` (written by the settings
// window's "Sound" toggle) applied to the whole game's sound, at once and whenever it changes,
// however it was changed (toggle, script, or the prefs tool while the game runs).
class SoundSwitch : public engine::Component {
public:
    std::string TypeName() const override { return "SoundSwitch"; }

    std::string prefsTag = "settings_sound";
    bool enabledByDefault = true;

    bool Enabled() const;

    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};

}  // namespace game
