/*
 * Passes the listener's static calls and its enable and disable events on to the one AudioSystem,
 * which holds the volume, the pause flag and the list of listeners; nothing is stored here.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

AudioListener* AudioListener::current() {
    return AudioSystem::Get().listener();
}

float AudioListener::volume() {
    return AudioSystem::Get().masterVolume();
}
void AudioListener::SetVolume(float v) {
    AudioSystem::Get().SetMasterVolume(v);
}
bool AudioListener::pause() {
    return AudioSystem::Get().paused();
}
void AudioListener::SetPause(bool paused) {
    AudioSystem::Get().SetPaused(paused);
}

void AudioListener::OnEnable() {
    AudioSystem::Get().RegisterListener(this);
}
void AudioListener::OnDisable() {
    AudioSystem::Get().UnregisterListener(this);
}

}  // namespace engine
