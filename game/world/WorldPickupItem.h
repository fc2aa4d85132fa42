#pragma once
// Pickups: trigger volumes the player collects by driving or walking into them. A pickup is
// either placed in the scene (`isStatic`: collected once, remembered in the save under
// "{id}_picked_up") or spawned by a WorldPickup spawner, which hands it out again later.
//
// Collecting runs once per pickup: a second contact in the same step, or another collider of
// the same car, finds it already collected. Whatever is collected leaves the world at once, and
// a placed pickup that was collected in an earlier game switches itself off when enabled.
#include <string>

#include "engine/runtime/Events.h"
#include "engine/scene/LayerMask.h"
#include "game/ui/ColliderTrigger.h"

namespace game {

class WorldPickupItem : public ColliderTrigger {
public:
    std::string TypeName() const override { return "WorldPickupItem"; }

    engine::LayerMask mask;  // layers of the colliders that collect it
    bool isStatic = false;
    std::string id;  // key stem of the stored flag (placed pickups)

    // Raised at every pickup, with the item.
    engine::Event<WorldPickupItem*> onItemPickedUp;

    // Placed pickups: the stored flag "{id}_picked_up" is 1. Spawned ones read false and
    // ignore writes.
    bool IsPickedUp() const;
    void SetIsPickedUp(bool value);
    std::string PickedUpKey() const { return id + "_picked_up"; }

    // Collects the item (pays, raises the events, leaves the world). Does nothing when it was
    // already collected.
    void Pickup();

    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    // What collecting gives the player.
    virtual void OnPickup() = 0;

private:
    bool collected_ = false;  // spawned items: collected since last enabled
};

// Money for the player: `money` is added to the scene's PlayerMoney.
class MoneyPickup : public WorldPickupItem {
public:
    std::string TypeName() const override { return "MoneyPickup"; }
    int money = 500;

protected:
    void OnPickup() override;
};

// Fuel for the car the player drives: `fuel` tank fractions (0-1) are added to its tank, up to
// full. On foot it is collected for nothing.
class FuelPickup : public WorldPickupItem {
public:
    std::string TypeName() const override { return "FuelPickup"; }
    float fuel = 0.5f;

protected:
    void OnPickup() override;
};

// The police blinker: the game controller lends the current car its siren for a while.
class PoliceLightPickup : public WorldPickupItem {
public:
    std::string TypeName() const override { return "PoliceLightPickup"; }

protected:
    void OnPickup() override;
};

}  // namespace game
