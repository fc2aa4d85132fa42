/*
 * Works out the volume, pitch and playing state of a car's sounds as plain values in sources_.
 * Create fills the list, and Update then rewrites the entries from r, the throttle and the engine,
 * horn and skid flags. The indicator stands apart: Update skips it, and PlayIndicatorTick only
 * counts up its one-shots.
 */
#include "engine/vehicle/VehicleAudio.h"

#include "engine/runtime/Math.h"

namespace engine {

void VehicleAudio::Create(bool withIndicator, const std::string& indicatorClip) {
    // Lets Create run again without doubling the entries. Pointers from Find or indicatorSource do
    // not survive it.
    sources_.clear();
    sources_.push_back({"Engine High", AudioType::EngineHigh, false, "engine_high"});
    sources_.push_back({"Engine Low", AudioType::EngineLow, false, "engine_low"});
    sources_.push_back({"Engine Idle", AudioType::EngineIdle, false, "engine_idle"});
    sources_.push_back({"Horn", AudioType::Horn, false, "horn"});
    sources_.push_back({"Brake", AudioType::Brake, false, "brake"});
    if (withIndicator) {
        // Shares the Horn type with the real horn, so isIndicator is what tells them apart, in
        // Find and Update alike.
        VehicleAudioSource s{"Indicator", AudioType::Horn, true, indicatorClip};
        s.volume = 1.0f;
        s.loop = false;
        s.minDistance = 1.0f;
        s.maxDistance = 3.0f;
        sources_.push_back(s);
    }
}

VehicleAudioSource* VehicleAudio::Find(AudioType type) {
    for (auto& s : sources_)
        if (s.type == type && !s.isIndicator) return &s;
    return nullptr;
}

VehicleAudioSource* VehicleAudio::indicatorSource() {
    for (auto& s : sources_)
        if (s.isIndicator) return &s;
    return nullptr;
}

void VehicleAudio::PlayIndicatorTick() {
    if (auto* s = indicatorSource()) ++s->oneShots;
}

void VehicleAudio::Update(float dt, bool engineRunning, float r, float throttle, bool horn,
                          bool skidding) {
    const EngineSoundBand& b = lowBand;
    // An engine under load is louder than one turning freely at the same speed; the sound
    // follows the pedal within a tenth of a second or so.
    load_ = Mathf::Lerp(load_, Mathf::Clamp01(throttle), dt * 10.0f);
    // With a loadShare of 0.3, a closed throttle gives 0.7 of the volume and a full one gives 1.
    const float loaded = Mathf::Lerp(1.0f - b.loadShare, 1.0f, load_);
    for (auto& s : sources_) {
        if (s.isIndicator) continue;
        switch (s.type) {
            case AudioType::EngineLow: {
                // Volume climbs from start to peak, then falls to end. The second call runs
                // backward: with peak 0.5 and end 0.8, an r of 0.65 gives 0.5.
                float v = r < b.peak ? Mathf::InverseLerp(b.start, b.peak, r)
                                     : Mathf::InverseLerp(b.end, b.peak, r);
                s.volume = engineRunning ? Mathf::Lerp(b.minVolume, b.maxVolume, v) * loaded : 0.0f;
                // Spans start to end, so the pitch keeps rising past the peak while the volume
                // falls.
                float pitch =
                    Mathf::Lerp(b.minPitch, b.maxPitch, Mathf::InverseLerp(b.start, b.end, r));
                s.pitch = Mathf::Lerp(s.pitch, pitch, dt * 30.0f);
                s.playing = engineRunning;
                break;
            }
            case AudioType::EngineIdle: {
                // Idle fades toward its minimum volume as r nears the peak, where the low band is
                // loudest.
                float t = Mathf::InverseLerp(0.0f, b.peak, r);
                s.volume = engineRunning ? Mathf::Lerp(b.maxIdleVolume, b.minIdleVolume, t) * loaded
                                         : 0.0f;
                s.pitch = Mathf::Lerp(s.pitch, Mathf::Lerp(b.minIdlePitch, b.maxIdlePitch, t),
                                      dt * 30.0f);
                s.playing = engineRunning;
                break;
            }
            case AudioType::EngineHigh:
                // Fades out fully with the throttle closed, unlike the low and idle sounds.
                // Stopping the engine cuts it at once, so the next start fades in from silence.
                s.volume = engineRunning ? Mathf::Lerp(s.volume, r * load_, dt * 10.0f) : 0.0f;
                s.pitch = Mathf::Lerp(s.pitch, Mathf::Lerp(0.8f, 2.0f, r), dt * 10.0f);
                s.playing = engineRunning;
                break;
            case AudioType::Horn:
                s.playing = horn;
                s.volume = horn ? 1.0f : 0.0f;
                break;
            case AudioType::Brake:
                s.playing = skidding;
                s.volume = skidding ? 1.0f : 0.0f;
                break;
        }
    }
}

}  // namespace engine
