#include "game/vehicles/MusicPlayer.h"

#include <algorithm>

#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "game/core/GlobalEvents.h"

namespace game {

void MusicPlayer::Awake() {
    index = -1;
    if (!source) source.Reset(GetComponent<engine::AudioSource>());
    // The radio sounds the same whatever the listener's effects.
    if (source) source->bypassListenerEffects = true;
}

void MusicPlayer::StartInteraction() {
    if (IsPlaying())
        Pause();
    else
        Play();
    InteractiveObject::StartInteraction();
}

void MusicPlayer::Play() {
    if (source && source->clip) {
        if (source->isPaused())
            source->UnPause();  // go on where the pause left the clip
        else
            source->Play();
        // What is left of the clip; never negative, whatever the clock readings.
        ScheduleNext(std::max(0.0f, source->clip->length() - source->time()));
    } else {
        // The next clip starts at once, so the announcement below already tells it plays.
        NextClip();
    }
    GlobalEvents::OnCarMusic(this, IsPlaying());
}

void MusicPlayer::Pause() {
    CancelSchedule();
    if (source) source->Pause();
    GlobalEvents::OnCarMusic(this, IsPlaying());
}

void MusicPlayer::NextClip() {
    if (playlist.empty() || !source) return;
    const int count = static_cast<int>(playlist.size());
    if (randomize && count > 1) {
        // Any other clip; from none (index -1) any clip at all.
        if (index < 0 || index >= count) {
            index = engine::Random::Range(0, count);
        } else {
            const int pick = engine::Random::Range(0, count - 1);
            index = pick >= index ? pick + 1 : pick;
        }
    } else {
        // A single clip has no other to shuffle to: it plays again.
        index = (index + 1) % count;
        if (index < 0) index = 0;
    }
    source->clip = playlist[index];
    source->Play();
    playingTime = 0;
    clipStartedTime = engine::Time::realtimeSinceStartup();
    ScheduleNext(source->clip ? source->clip->length() : 0.0f);
}

void MusicPlayer::Update() {
    if (IsPlaying()) playingTime += engine::Time::deltaTime();
}

void MusicPlayer::OnDisable() {
    InteractiveObject::OnDisable();
    CancelSchedule();
}

void MusicPlayer::ScheduleNext(float wait) {
    CancelSchedule();
    schedule_ = StartRoutine(NextClipAfter(wait));
}

void MusicPlayer::CancelSchedule() {
    if (schedule_) StopRoutine(schedule_);
    schedule_ = 0;
}

engine::Routine MusicPlayer::NextClipAfter(float wait) {
    co_await engine::Wait(wait);
    schedule_ = 0;
    NextClip();
}

}  // namespace game
