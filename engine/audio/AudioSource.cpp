#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Log.h"

namespace engine {
namespace {
// Frame times do not add up exactly; a clip is over once less than half a sample remains.
double HalfSample(const AudioClip& clip) {
    return 0.5 / clip.frequency();
}
}  // namespace

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        // As on the platform: an inactive source cannot play (its object must be active).
        Log::Debug("AudioSource.Play on an inactive source is ignored: " + name());
        return;
    }
    if (!clip) {
        playing_ = paused_ = false;
        return;
    }
    main_ = {clip, 0.0, 1.0f};
    playing_ = true;
    paused_ = false;
    time_ = 0;
}

void AudioSource::Pause() {
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::Stop() {
    playing_ = paused_ = false;
    main_ = {};
    time_ = 0;
    oneShots_.clear();
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    oneShots_.push_back({std::move(oneShot), 0.0, std::max(0.0f, volumeScale)});
}

void AudioSource::SetTime(float seconds) {
    float length = playing_ && main_.clip ? main_.clip->length() : (clip ? clip->length() : 0.0f);
    time_ = std::clamp(std::isfinite(seconds) ? seconds : 0.0f, 0.0f, length);
    if (playing_) main_.position = time_;
}

float AudioSource::Attenuation(float distance) const {
    float lo = std::max(minDistance, 1e-3f);
    float hi = std::max(maxDistance, lo);
    if (distance <= lo) return 1.0f;
    if (rolloffMode == AudioRolloffMode::Linear)
        return hi > lo ? Mathf::Clamp01(1.0f - (distance - lo) / (hi - lo)) : 0.0f;
    // Logarithmic: inverse distance, held at its value at maxDistance beyond it.
    return lo / std::min(distance, hi);
}

void AudioSource::Advance(float dt) {
    if (paused_ || dt <= 0) return;
    double step = static_cast<double>(dt) * std::max(0.0f, pitch);
    if (playing_) {
        if (clip != main_.clip) {
            // The clip was swapped while playing: the old one stops, as on the platform.
            Stop();
        } else {
            double length = main_.clip->length();
            main_.position += step;
            if (main_.position + HalfSample(*main_.clip) >= length) {
                if (loop && length > 0) {
                    main_.position = std::fmod(main_.position, length);
                    if (main_.position + HalfSample(*main_.clip) >= length) main_.position = 0;
                } else {
                    playing_ = false;
                    main_ = {};
                    main_.position = 0;
                }
            }
            time_ = static_cast<float>(main_.position);
        }
    }
    for (auto& v : oneShots_) v.position += step;
    std::erase_if(oneShots_, [](const Voice& v) {
        return v.position + HalfSample(*v.clip) >= v.clip->length();
    });
}

void AudioSource::Update() {
    // Only to hook the audio system into the frame from outside any system hook; then this
    // component leaves the per-frame list.
    AudioSystem::Install();
    Component::Update();
}

void AudioSource::OnEnable() {
    AudioSystem::Get().Register(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // A disabled source stops, as on the platform; it resumes only by playing again.
    Stop();
    AudioSystem::Get().Unregister(this);
}

std::function<void()> OneShotPlayer(GameObject* go, const std::string& clipName) {
    if (!go) return {};
    AudioSource* source = go->GetComponent<AudioSource>();
    if (!source) {
        source = go->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->Stop();
    }
    if (!source->clip) source->clip = AudioClip::Find(clipName);
    return [ref = Ref<AudioSource>(source)] {
        if (AudioSource* s = ref.Get(); s && s->clip) s->PlayOneShot(s->clip);
    };
}

}  // namespace engine
