#pragma once
// The police-blinker pickup in the city: driving into it lends the current car a siren for a
// while (the game controller does that; this item has no behaviour of its own).
//
// Until the world pickups exist, it stands on their trigger base alone: a collider whose layer
// is in `mask` entering collects it once — onPickedUp is raised and its object switched off.
#include "engine/scene/LayerMask.h"
#include "game/ui/ColliderTrigger.h"

namespace game {

class PoliceBlinkerPickup : public ColliderTrigger {
public:
    std::string TypeName() const override { return "PoliceBlinkerPickup"; }

    engine::LayerMask mask;

    // Every pickup of a police blinker, for the game controller.
    static engine::Event<PoliceBlinkerPickup*> onPickedUp;

    void Pickup();
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
