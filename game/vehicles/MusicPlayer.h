#pragma once
// The car radio: an interactive object that plays its playlist in order (or shuffled) on the
// audio source of its object. Interacting toggles play and pause; every change is announced on
// the bus (onCarMusic). The next clip follows when the current one has played out, in game time;
// the position in the playlist is kept while the car exists.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "game/ui/InteractiveObject.h"

namespace game {

class MusicPlayer : public InteractiveObject {
public:
    std::string TypeName() const override { return "MusicPlayer"; }

    std::vector<engine::AudioClipPtr> playlist;
    float duration = 0.5f;
    bool randomize = false;
    engine::Ref<engine::AudioSource> source;
    int index = -1;
    float playingTime = 0;      // seconds the current clip has played
    float clipStartedTime = 0;  // real time since start-up when the current clip started

    // Resumes a paused clip, starts the source's clip, or moves to the next playlist clip.
    void Play();
    void Pause();
    bool IsPlaying() const { return source && source->isPlaying(); }
    bool IsAvailable() override { return true; }

    void StartInteraction() override;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void NextClip();
    void ScheduleNext(float wait);
    void CancelSchedule();
    engine::Routine NextClipAfter(float wait);
    engine::RoutineId schedule_ = 0;
};

}  // namespace game
