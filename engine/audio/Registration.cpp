// Scene data names for the audio components and their fields.
#include "engine/audio/AudioClipField.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace engine {
namespace {
// The lambda is called on the spot to initialise a namespace-scope constant, so the enum's names
// are registered during static initialisation with no explicit call; the bool exists only to give
// that initialiser a value.
const bool cdAudioEnumsRegistered = [] {
    // The numbers are written by hand, so they must stay in step with the enumerators of
    // AudioRolloffMode.
    RegisterEnum<AudioRolloffMode>("AudioRolloffMode", {{"Logarithmic", 0}, {"Linear", 1}});
    return true;
}();
}  // namespace

// Each string is tied to its member only here, so a member can be renamed in C++ while its data
// name stays the same. PlayOneShot, which VehicleSound calls directly, is not among the
// operations.
CD_REGISTER_COMPONENT(AudioSource) {
    type.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("panStereo", &AudioSource::panStereo)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("rolloffMode", &AudioSource::rolloffMode)
        .Field("priority", &AudioSource::priority)
        .Field("bypassEffects", &AudioSource::bypassEffects)
        .Field("bypassListenerEffects", &AudioSource::bypassListenerEffects)
        .Field("bypassReverbZones", &AudioSource::bypassReverbZones)
        .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
        .Operation("Play", &AudioSource::Play)
        .Operation("Pause", &AudioSource::Pause)
        .Operation("UnPause", &AudioSource::UnPause)
        .Operation("Stop", &AudioSource::Stop);
}

// The empty body registers the type without any fields.
CD_REGISTER_COMPONENT(AudioListener) {}

}  // namespace engine
