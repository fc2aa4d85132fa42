/*
 * Collects the pickup when a collider on a masked layer enters; listeners are told before the
 * object is switched off.
 */
#include "game/vehicles/PoliceBlinkerPickup.h"

namespace game {

engine::Event<PoliceBlinkerPickup*> PoliceBlinkerPickup::onPickedUp;

void PoliceBlinkerPickup::OnTriggerEnter(engine::Collider& other) {
    ColliderTrigger::OnTriggerEnter(other);
    if (mask.Contains(other.gameObject()->layer())) Pickup();
}

void PoliceBlinkerPickup::Pickup() {
    onPickedUp.Invoke(this);
    gameObject()->SetActive(false);
}

}  // namespace game
