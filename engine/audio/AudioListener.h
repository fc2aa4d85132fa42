#pragma once
// The ears of the scene (usually on the active camera). One listener is active: the most
// recently enabled one that is still enabled. The overall volume and pause are process-wide,
// as the game's pause and drowning screens set them.
#include "engine/runtime/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    std::string TypeName() const override { return "AudioListener"; }

    // The active listener, or null.
    static AudioListener* current();

    // Overall volume 0-1 (values outside are clamped).
    static float volume();
    static void SetVolume(float v);
    // While paused, no source advances (except those with ignoreListenerPause).
    static bool pause();
    static void SetPause(bool paused);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
