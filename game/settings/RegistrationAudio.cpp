// Scene data name of the in-car audio switch (built with the vehicle layer only).
#include "engine/scene/TypeRegistry.h"
#include "game/settings/AudioManager.h"

namespace game {

CD_REGISTER_COMPONENT(AudioManager) {
    type.Field("onPlayerInCar", &AudioManager::onPlayerInCar)
        .Field("carCamera", &AudioManager::carCamera);
}

CD_REGISTER_COMPONENT(SoundSwitch) {
    type.Field("prefsTag", &SoundSwitch::prefsTag)
        .Field("enabledByDefault", &SoundSwitch::enabledByDefault);
}

}  // namespace game
