/*
 * Moves cargo in and out of trunk slots: PutNext hands an object to the first empty active slot,
 * which adopts its pose and parent and records the colliders it turned off, and GetCargo picks a
 * slot by index and has Get undo that.
 */
#include "game/vehicles/Trunk.h"

namespace game {

TrunkItem* TrunkItem::Put(engine::GameObject* cargo) {
    if (!cargo) return this;
    cargo->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
    cargo->transform()->SetParent(transform(), true);
    item.Reset(cargo);
    switchedOff_.clear();
    for (auto* c : cargo->GetComponentsInChildren<engine::Collider>(true))
        if (c->enabled()) {
            c->SetEnabled(false);
            switchedOff_.emplace_back(c);
        }
    return this;
}

engine::GameObject* TrunkItem::Get(engine::Transform* to) {
    engine::GameObject* cargo = item.Get();
    if (!cargo) return nullptr;
    if (to) {
        cargo->transform()->SetPositionAndRotation(to->position(), to->rotation());
        cargo->transform()->SetParent(to, true);
    } else {
        cargo->transform()->SetParent(nullptr, true);
    }
    // A stored collider may be gone by the time the cargo comes out, so each reference is checked.
    for (auto& c : switchedOff_)
        if (c) c->SetEnabled(true);
    switchedOff_.clear();
    item.Reset();
    return cargo;
}

TrunkItem* TrunkController::PutNext(engine::GameObject* cargo) {
    for (TrunkItem* slot : Items())
        if (slot->Empty()) return slot->Put(cargo);
    return nullptr;
}

// The index also counts inactive slots: with three slots where slot 1 is off, 2 still means the
// last one, while 1 returns null.
engine::GameObject* TrunkController::GetCargo(int from, engine::Transform* to) {
    const auto slots = AllItems();
    if (from < 0 || from >= static_cast<int>(slots.size())) return nullptr;
    TrunkItem* slot = slots[static_cast<size_t>(from)];
    if (!slot->gameObject()->activeInHierarchy()) return nullptr;
    return slot->Get(to);
}

}  // namespace game
