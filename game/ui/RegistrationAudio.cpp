// Scene data names of the interaction sound (built only with engine/audio).
#include "engine/audio/AudioClipField.h"
#include "engine/scene/TypeRegistry.h"
#include "game/ui/InteractiveSound.h"

namespace game {

CD_REGISTER_RECORD(InteractiveAudioConfig) {
    type.Field("maxDistance", &InteractiveAudioConfig::maxDistance)
        .Field("minDistance", &InteractiveAudioConfig::minDistance)
        .Field("volume", &InteractiveAudioConfig::volume);
}

CD_REGISTER_COMPONENT(InteractiveSound) {
    type.Field("open", &InteractiveSound::open)
        .Field("close", &InteractiveSound::close)
        .Field("audioConfig", &InteractiveSound::audioConfig);
}

}  // namespace game
