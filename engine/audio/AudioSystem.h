#pragma once
// The audio system in the frame: at the frame's end (after every Update, so positions are final)
// it computes each playing source's gain and pan against the active listener, mixes them to the
// sound device when one is open, and advances playback by the frame's real time.
//
// It installs itself from the first AudioSource's Update (never from inside another system's
// hook). The overall volume and pause are process-wide and survive World::Reset.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/World.h"

namespace engine {

class AudioOutput;
class WavWriter;

class AudioSystem final : public System {
public:
    static AudioSystem& Get();
    // Hooks the system into the current World when it is not yet; call outside system hooks.
    static void Install();

    void FrameEnd() override;

    // Gain and pan of every enabled source for the active listener (also run by FrameEnd).
    void UpdateGains();

    float masterVolume() const { return masterVolume_; }
    void SetMasterVolume(float v);
    bool paused() const { return paused_; }
    void SetPaused(bool p) { paused_ = p; }

    AudioListener* listener() const;
    const std::vector<Ref<AudioSource>>& sources() const { return sources_; }

    // The sound device (SDL2). Opening is the front end's choice; headless runs never need it.
    // A device that cannot be opened is logged once and the game runs on silently.
    bool OpenOutput(int frequency = 44100);
    void CloseOutput();
    bool outputOpen() const;
    // Writes the game's mix to a WAV file from now on, in game time: each frame adds exactly
    // the frame's (unscaled) time of sound, so a scripted or headless run is recorded as played,
    // with or without a sound device. False with `error` when the file cannot be created.
    bool StartCapture(const std::string& path, std::string& error, int rate = 44100);
    // Finishes the file (also safe when nothing is being captured).
    void StopCapture();
    bool capturing() const;

    // The settings' sound switch: off, every source is silent (a gain of 0), whatever the
    // overall volume that pause and drowning set.
    bool soundEnabled() const { return soundEnabled_; }
    void SetSoundEnabled(bool on) { soundEnabled_ = on; }

    // Mixed voices at most; the least important (priority, then quietest) are dropped.
    int maxVoices = 32;

    void Register(AudioSource* s);
    void Unregister(AudioSource* s);
    void RegisterListener(AudioListener* l);
    void UnregisterListener(AudioListener* l);

    AudioSystem();
    ~AudioSystem() override;

private:
    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;  // enable order; the last live one is active
    float masterVolume_ = 1.0f;
    bool paused_ = false;
    bool warnedNoListener_ = false;
    bool soundEnabled_ = true;
    std::unique_ptr<AudioOutput> output_;
    std::unique_ptr<WavWriter> capture_;
    double captureCarry_ = 0;  // fraction of a sample frame not yet written
    // A frame's working lists, kept so that the frame end allocates nothing once warm.
    std::vector<AudioSource*> running_;
    std::vector<const AudioSource*> mixed_;
    std::vector<float> mix_;
};

}  // namespace engine
