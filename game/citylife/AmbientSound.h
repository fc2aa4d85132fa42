#pragma once
// The city's background sound: a playlist player that outlives scene switches
// (StaticSoundManager), non-positional zones that fade with the listener's distance
// (StaticAudioZone), and drifting water surfaces (WaterScript).
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Component.h"

namespace game {

class EnterExitCar;

class StaticSoundManager : public engine::Component {
public:
    std::string TypeName() const override { return "StaticSoundManager"; }

    // --- scene data
    bool playOnStart = true;
    std::vector<engine::AudioClipPtr> musicLoop;
    bool overrideLoop = false;     // a later copy hands its playlist to the live one
    bool destroyInstance = false;  // a later copy replaces the live one
    bool stopSound = false;
    // The share of its volume heard while the player sits in a car (the car has its own sound
    // and radio); 1 hears it the same everywhere.
    float insideCarVolume = 1;

    // --- state
    engine::Ref<engine::AudioSource> Audio;
    int currentSoundIndex = -1;  // -1 while the playlist is empty

    // The live player, for the whole run; null before the first one is created.
    static StaticSoundManager* instance() { return instance_.Get(); }

    // Plays musicLoop[currentSoundIndex]; does nothing with an empty playlist.
    void PlayCurrent();
    // Back to the first clip, playing when playOnStart.
    void Reset();
    void Play();
    void Pause();
    void Stop();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Advance();
    void OnPlayerInCar(bool inCar, EnterExitCar* car);
    float baseVolume_ = 1;
    bool inCar_ = false;
    static engine::Ref<StaticSoundManager> instance_;
    bool duplicate_ = false;
    bool held_ = false;  // stopped on purpose: the playlist waits for Play
};

class StaticAudioZone : public engine::Component {
public:
    std::string TypeName() const override { return "StaticAudioZone"; }

    float volume = 1;
    float insideCarVolume = 1;  // share of the volume heard from inside a car
    engine::Ref<engine::AudioSource> source;
    engine::Ref<engine::AudioListener> listener;
    float distance = 0;

    // The zone's volume for a listener `d` metres away, between the source's minimum and
    // maximum distances (full inside the minimum, silent at the maximum and beyond).
    float VolumeAt(float d) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void OnPlayerInCar(bool inCar, EnterExitCar* car);
    bool inCar_ = false;
};

class WaterScript : public engine::Component {
public:
    std::string TypeName() const override { return "WaterScript"; }

    int materialIndex = 0;
    std::string texture = "_MainTex";
    float speed = 3;
    float offset = 0;

    void LateUpdate() override;
};

}  // namespace game
