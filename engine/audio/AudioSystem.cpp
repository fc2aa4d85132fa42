/*
 * Runs the sound side of a frame. FrameEnd works out gain and pan for the listed sources, mixes
 * the running ones for the capture file and the sound device if either is open, and only then
 * advances them, so both mixes start from the same positions. Sources and listeners join and leave
 * the lists as they are enabled and disabled, and Install puts the system into the World. With
 * neither output open, playback still advances.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/WavWriter.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Transform.h"

namespace engine {
namespace {
constexpr int kAudioSystemOrder = 900;      // after game systems; drawing comes later anyway
constexpr float kMaxQueuedSeconds = 0.25f;  // beyond this the device lags: drop a frame's mix

template <typename T>
void Prune(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
}
}  // namespace

AudioSystem::AudioSystem() = default;
AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Get() {
    static AudioSystem* system = new AudioSystem();  // never freed: a World may list it at exit
    return *system;
}

// Can be called repeatedly: the World's list is searched first, so the system is not added twice.
void AudioSystem::Install() {
    AudioSystem& system = Get();
    World& world = World::Get();
    const auto& list = world.systems();
    if (std::find(list.begin(), list.end(), &system) == list.end())
        world.AddSystem(&system, kAudioSystemOrder);
}

void AudioSystem::SetMasterVolume(float v) {
    // Clamping cannot be relied on for NaN, so a value that is not finite becomes full volume.
    masterVolume_ = std::isfinite(v) ? Mathf::Clamp01(v) : 1.0f;
}

AudioListener* AudioSystem::listener() const {
    // Searches from the back, where the newest registration sits, and falls back to older
    // listeners when that one is not active.
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
        if (AudioListener* l = it->Get(); l && l->isActiveAndEnabled()) return l;
    return nullptr;
}

void AudioSystem::Register(AudioSource* s) {
    Prune(sources_);
    for (auto& r : sources_)
        if (r.Get() == s) return;
    sources_.emplace_back(s);
}

void AudioSystem::Unregister(AudioSource* s) {
    std::erase_if(sources_, [s](const Ref<AudioSource>& r) { return !r || r.Get() == s; });
}

void AudioSystem::RegisterListener(AudioListener* l) {
    // Removing it first moves a listener that is enabled again to the end of the list, which makes
    // it the preferred one.
    UnregisterListener(l);
    listeners_.emplace_back(l);
    warnedNoListener_ = false;
}

void AudioSystem::UnregisterListener(AudioListener* l) {
    std::erase_if(listeners_, [l](const Ref<AudioListener>& r) { return !r || r.Get() == l; });
}

void AudioSystem::UpdateGains() {
    // Removes dead references first, since the loop below uses each pointer without a null check.
    Prune(sources_);
    AudioListener* ears = listener();
    Vector3 earPos, earRight = Vector3::right();
    if (ears) {
        earPos = ears->transform()->position();
        earRight = ears->transform()->right();
    }
    bool anyPlaying = false;
    for (auto& r : sources_) {
        AudioSource* s = r.Get();
        // Set before the early exits below, so a source that is skipped stays silent instead of
        // keeping last frame's gain.
        s->gain_ = 0;
        s->pan_ = Mathf::Clamp(s->panStereo, -1.0f, 1.0f);
        bool sounding = s->isPlaying() || s->oneShotsPlaying() > 0;
        anyPlaying = anyPlaying || sounding;
        // A silent source is not mixed: its gain is worked out when it next sounds.
        if (!sounding || s->mute || !ears || !s->isActiveAndEnabled()) continue;
        float blend = Mathf::Clamp01(s->spatialBlend);
        float base = soundEnabled_ ? Mathf::Clamp01(s->volume) * masterVolume_ : 0.0f;
        if (blend <= 0) {
            s->gain_ = base;
            continue;
        }
        Vector3 offset = s->transform()->position() - earPos;
        float fade = s->Attenuation(offset.magnitude());
        // The blend decides how much of the fade counts: base 0.5, fade 0.2 and blend 0.5 give 0.5
        // × 0.6 = 0.3.
        s->gain_ = base * Mathf::Lerp(1.0f, fade, blend);
        // The dot product of two unit vectors: 1 directly to the right, -1 to the left, 0 straight
        // ahead or behind.
        float pan3d = Vector3::Dot(offset.normalized(), earRight);
        s->pan_ = Mathf::Lerp(s->pan_, pan3d, blend);
    }
    // Warns once, then stays quiet until a listener registers and clears the flag.
    if (!ears && anyPlaying && !warnedNoListener_) {
        warnedNoListener_ = true;
        Log::Warning("audio: no active AudioListener in the scene; sounds are silent");
    }
}

void AudioSystem::FrameEnd() {
    UpdateGains();
    float dt = World::Get().time().unscaledDeltaTime;
    std::vector<AudioSource*>& running = running_;
    running.clear();
    for (auto& r : sources_) {
        AudioSource* s = r.Get();
        // A source left out here is neither mixed nor advanced, so it picks up at the same
        // position after the pause.
        if (!paused_ || s->ignoreListenerPause) running.push_back(s);
    }
    std::vector<const AudioSource*>& mixed = mixed_;
    mixed.assign(running.begin(), running.end());
    std::vector<float>& mix = mix_;
    mix.clear();
    bool mixedForCapture = false;
    if (capture_) {
        // Carry the fraction over, so the file's length tracks game time to the sample.
        captureCarry_ += static_cast<double>(std::max(dt, 0.0f)) * capture_->rate();
        // At 44100 Hz a 0.0125 s frame is worth 551.25 samples, so three frames write 551 and the
        // fourth writes 552.
        int frames = static_cast<int>(std::floor(captureCarry_));
        captureCarry_ -= frames;
        AudioMixer::Mix(mixed, frames, capture_->rate(), maxVoices, mix);
        capture_->Write(mix);
        mixedForCapture = true;
    }
    if (output_ && output_->queuedSeconds() < kMaxQueuedSeconds) {
        // The capture's mix is reused when the rates match. Otherwise the same stretch is rendered
        // again at the device's rate, which works because no source has advanced yet.
        if (!mixedForCapture || capture_->rate() != output_->frequency()) {
            int frames =
                static_cast<int>(std::lround(dt * static_cast<float>(output_->frequency())));
            AudioMixer::Mix(mixed, frames, output_->frequency(), maxVoices, mix);
        }
        output_->Queue(mix);
    }
    for (AudioSource* s : running) s->Advance(dt);
}

bool AudioSystem::OpenOutput(int frequency) {
    // An open device is kept as it is, even if another frequency is asked for.
    if (output_) return true;
    static bool reported = false;
    std::string error;
    output_ = AudioOutput::Open(frequency, error);
    if (!output_ && !reported) {
        reported = true;
        Log::Warning("audio: no sound device (" + error + "); the game runs silently");
    }
    return output_ != nullptr;
}

bool AudioSystem::StartCapture(const std::string& path, std::string& error, int rate) {
    auto writer = std::make_unique<WavWriter>();
    // The new file is opened before the old capture is stopped, so a failed start leaves a running
    // capture going.
    if (!writer->Open(path, rate, 2, error)) return false;
    StopCapture();
    capture_ = std::move(writer);
    captureCarry_ = 0;
    // Frames with no source yet (a loading screen) are recorded as silence.
    Install();
    return true;
}

void AudioSystem::StopCapture() {
    if (capture_) capture_->Close();
    capture_.reset();
}

bool AudioSystem::capturing() const {
    return capture_ != nullptr;
}

// The system is never destroyed, so the device is released by this call and not by the destructor.
// OpenOutput can open one again afterwards.
void AudioSystem::CloseOutput() {
    output_.reset();
}
bool AudioSystem::outputOpen() const {
    return output_ != nullptr;
}

}  // namespace engine
