#pragma once
// A ship's horn and the harbour zone that sounds it: a ship (any collider whose layer is in
// `mask`) entering or leaving the zone plays the ShipHorn on it or below it once.
#include "engine/audio/AudioSource.h"
#include "engine/scene/LayerMask.h"
#include "game/ui/ColliderTrigger.h"

namespace game {

class ShipHorn : public engine::Component {
public:
    std::string TypeName() const override { return "ShipHorn"; }

    engine::AudioClipPtr clip;
    engine::Ref<engine::AudioSource> audio;

    void Play();  // `clip` once; nothing without a source or clip

    void Awake() override;
};

class ShipHornZone : public ColliderTrigger {
public:
    std::string TypeName() const override { return "ShipHornZone"; }

    engine::LayerMask mask;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void Sound(engine::Collider& other);
};

}  // namespace game
