#pragma once
// A sound emitter on an object. Playback is simulated: the position advances every frame by the
// frame's unscaled (real) time × pitch, so clips run at the speed a sound device would play them
// and a paused game (time scale 0) keeps its music going, and playlists advance headless.
// AudioListener::pause holds every source where it is. A non-looping clip stops at its end.
//
// `isPlaying` describes the main clip only; one-shots play beside it and never stop it.
#include <functional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/runtime/Component.h"

namespace engine {

enum class AudioRolloffMode : int { Logarithmic = 0, Linear = 1 };

class AudioSource : public Component {
public:
    std::string TypeName() const override { return "AudioSource"; }

    // --- settings (scene data)
    AudioClipPtr clip;    // changing it while playing stops the old clip at the next frame
    float volume = 1.0f;  // 0-1
    float pitch = 1.0f;   // playback speed; below 0 is taken as 0
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;    // plays `clip` each time the source is enabled
    float spatialBlend = 0.0f;  // 0 = 2-D (no distance fade), 1 = fully 3-D
    float panStereo = 0.0f;     // -1 left .. 1 right, for 2-D sound
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    int priority = 128;  // 0 most important .. 256 least; the mixer drops the least important
    bool bypassEffects = false, bypassListenerEffects = false, bypassReverbZones = false;
    bool ignoreListenerPause = false;

    // --- playback
    void Play();  // from the start of `clip`; does nothing on a source that is not active
    void Pause();
    void UnPause();
    void Stop();  // the main clip and every one-shot
    // Plays `clip` once beside whatever plays, at volume × volumeScale.
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.0f);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    float time() const { return time_; }  // seconds into the main clip
    void SetTime(float seconds);
    int oneShotsPlaying() const { return static_cast<int>(oneShots_.size()); }

    // Gain the mixer applies this frame: volume × listener volume × distance fade (0 when muted,
    // not sounding, or when there is no listener for a 3-D sound). Computed by the audio system.
    float effectiveGain() const { return gain_; }
    float effectivePan() const { return pan_; }
    // Distance fade alone for a listener `distance` metres away (1 within minDistance).
    float Attenuation(float distance) const;

    // Advances playback by `dt` seconds of real time (called once per frame by the system).
    void Advance(float dt);

    struct Voice {
        AudioClipPtr clip;
        double position = 0;  // seconds
        float volumeScale = 1;
    };
    const Voice* mainVoice() const { return playing_ ? &main_ : nullptr; }
    const std::vector<Voice>& oneShots() const { return oneShots_; }

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    Voice main_;
    bool playing_ = false;  // the main clip plays (possibly paused)
    bool paused_ = false;
    float time_ = 0;
    std::vector<Voice> oneShots_;
    float gain_ = 0, pan_ = 0;
};

// A player of a short sound on `go`: the object's audio source (one that does not play by
// itself is added when it has none; a source without a clip is given `clipName`), playing its
// clip once per call beside whatever plays. Calls after the source is gone do nothing.
std::function<void()> OneShotPlayer(GameObject* go, const std::string& clipName);

}  // namespace engine
