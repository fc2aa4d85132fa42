#pragma once
// The sound sources of a car as data: which exist, with volume and pitch following the engine.
// The audio engine reads these; network copies replay them from the same fields.
#include <string>
#include <vector>

namespace engine {

// Type codes shared with the network audio markers.
enum class AudioType : int { EngineHigh = 0, EngineLow = 1, EngineIdle = 2, Horn = 3, Brake = 4 };

struct VehicleAudioSource {
    std::string name;
    AudioType type = AudioType::EngineLow;
    bool isIndicator = false;  // the indicator tick (not an AudioType)
    std::string clip;
    float volume = 0.0f;
    float pitch = 1.0f;
    bool loop = true;
    bool playing = false;
    float minDistance = 1.0f;
    float maxDistance = 50.0f;
    int oneShots = 0;  // one-shot plays requested (indicator ticks)
};

// Volume and pitch of the low engine sound over normalised engine speed.
struct EngineSoundBand {
    float start = 0.0f, peak = 0.5f, end = 1.0f;
    float minVolume = 0.1f, maxVolume = 1.0f;
    float minPitch = 0.6f, maxPitch = 1.8f;
    float minIdleVolume = 0.0f, maxIdleVolume = 0.8f;
    float minIdlePitch = 0.9f, maxIdlePitch = 1.3f;
    // The part of the idle and low layers' volume that comes with the throttle (engine load).
    float loadShare = 0.45f;
};

class VehicleAudio {
public:
    // Creates the engine, horn and brake sources, and the indicator source when asked.
    // Volumes and pitches follow normalised rpm and the throttle (engine layers), the horn and
    // tyre slip; Update runs once per physics step.
    void Create(bool withIndicator, const std::string& indicatorClip);
    void Update(float dt, bool engineRunning, float normalizedRpm, float throttle, bool horn,
                bool skidding);
    void PlayIndicatorTick();

    EngineSoundBand lowBand;
    const std::vector<VehicleAudioSource>& sources() const { return sources_; }
    VehicleAudioSource* Find(AudioType type);
    VehicleAudioSource* indicatorSource();

private:
    std::vector<VehicleAudioSource> sources_;
    float load_ = 0.0f;  // smoothed throttle
};

}  // namespace engine
