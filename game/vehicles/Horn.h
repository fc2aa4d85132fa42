#pragma once
// A car's horn: the audio source on its object. The game controller swaps its clip for the
// police horn while a police blinker is lent to the car.
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Component.h"

namespace game {

class Horn : public engine::Component {
public:
    std::string TypeName() const override { return "Horn"; }

    engine::Ref<engine::AudioSource> source;

    // Each does nothing without an audio source.
    void Play();
    void Stop();
    void PlayOnShot();  // its clip once, beside whatever plays

    engine::AudioClipPtr clip() const { return source ? source->clip : nullptr; }
    void SetClip(engine::AudioClipPtr c) {
        if (source) source->clip = std::move(c);
    }
    bool isPlaying() const { return source && source->isPlaying(); }

    void Awake() override;
};

}  // namespace game
