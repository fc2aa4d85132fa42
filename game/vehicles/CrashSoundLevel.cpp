/*
 * Works out the crash source's volume afresh from the car's volume on each run, not from its own
 * last value, so running in both LateUpdate() and FixedUpdate() does not compound the scaling.
 */
#include "game/vehicles/CrashSoundLevel.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void CrashSoundLevel::Awake() {
    if (!sound) sound.Reset(GetComponentInParent<engine::VehicleSound>(true));
}

void CrashSoundLevel::LateUpdate() {
    engine::VehicleSound* s = sound.Get();
    if (!s || !s->crash()) return;
    // A car volume of 0.5 with crashVolume 0.8 gives 0.4; a negative car volume counts as 0.
    s->crash()->volume = std::max(0.0f, s->volume) * std::clamp(crashVolume, 0.0f, 1.0f);
}

CD_REGISTER_COMPONENT(CrashSoundLevel) {
    type.Field("crashVolume", &CrashSoundLevel::crashVolume)
        .Field("sound", &CrashSoundLevel::sound);
}

}  // namespace game
