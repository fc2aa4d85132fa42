/*
 * Passes horn calls on to an audio source, found on the object itself unless one was already
 * assigned.
 */
#include "game/vehicles/Horn.h"

namespace game {

void Horn::Awake() {
    if (!source) source.Reset(GetComponent<engine::AudioSource>());
}

void Horn::Play() {
    if (source) source->Play();
}

void Horn::Stop() {
    if (source) source->Stop();
}

void Horn::PlayOnShot() {
    if (source && source->clip) source->PlayOneShot(source->clip);
}

}  // namespace game
