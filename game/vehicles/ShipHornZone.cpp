/*
 * Sounds a ship's horn as the ship crosses the edge of a zone. Both trigger handlers let the base
 * class act first and then share one layer check and horn lookup.
 */
#include "game/vehicles/ShipHornZone.h"

namespace game {

void ShipHorn::Awake() {
    if (!audio) audio.Reset(GetComponent<engine::AudioSource>());
}

void ShipHorn::Play() {
    if (audio && clip) audio->PlayOneShot(clip);
}

void ShipHornZone::OnTriggerEnter(engine::Collider& other) {
    ColliderTrigger::OnTriggerEnter(other);
    Sound(other);
}

void ShipHornZone::OnTriggerExit(engine::Collider& other) {
    ColliderTrigger::OnTriggerExit(other);
    Sound(other);
}

void ShipHornZone::Sound(engine::Collider& other) {
    engine::GameObject* go = other.gameObject();
    if (!go || !mask.Contains(go->layer())) return;
    // The search goes down from the collider's object, so a horn on its parent is not found.
    if (auto* horn = go->GetComponentInChildren<ShipHorn>()) horn->Play();
}

}  // namespace game
