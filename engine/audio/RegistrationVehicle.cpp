// Scene data name of the car sound (built with the vehicle layer only).
#include "engine/audio/AudioClipField.h"
#include "engine/audio/VehicleSound.h"

namespace engine {

CD_REGISTER_COMPONENT(VehicleSound) {
    type.Field("volume", &VehicleSound::volume)
        .Field("interiorVolume", &VehicleSound::interiorVolume)
        .Field("playHorn", &VehicleSound::playHorn)
        .Field("crashClip", &VehicleSound::crashClip)
        .Field("crashThreshold", &VehicleSound::crashThreshold)
        .Field("crashFullImpact", &VehicleSound::crashFullImpact)
        .Field("minDistance", &VehicleSound::minDistance)
        .Field("maxDistance", &VehicleSound::maxDistance);
}

}  // namespace engine
