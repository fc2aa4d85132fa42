#pragma once
// Plays an opening or closing sound each time an animated object (InteractiveTransform,
// InteractiveCarPart) on the same object interacts; other objects stay silent.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/ui/InteractiveObject.h"

namespace game {

struct InteractiveAudioConfig {
    float maxDistance = 50;
    float minDistance = 0;
    float volume = 1;
};

class InteractiveSound : public engine::Component {
public:
    std::string TypeName() const override { return "InteractiveSound"; }

    engine::AudioClipPtr open;
    engine::AudioClipPtr close;
    InteractiveAudioConfig audioConfig;
    engine::Ref<engine::AudioSource> source;  // made on first enable, reused afterwards
    engine::Ref<InteractiveObject> interactive;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnInteract();
    engine::Ref<InteractiveObject> subscribedTo_;
    engine::ListenerId subscription_ = 0;
};

}  // namespace game
