#pragma once
// Cargo slots in a car's trunk. A slot holds one object, parented to it (it travels with the
// car) with its colliders off while it is inside.
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/runtime/Component.h"

namespace game {

class TrunkItem : public engine::Component {
public:
    std::string TypeName() const override { return "TrunkItem"; }

    engine::Ref<engine::GameObject> item;

    bool Empty() const { return !item; }
    TrunkItem* Put(engine::GameObject* cargo);
    // The cargo placed at `to` (and parented to it), or null when the slot is empty.
    engine::GameObject* Get(engine::Transform* to);

private:
    // Only these are switched back on: colliders that were off before stay off.
    std::vector<engine::Ref<engine::Collider>> switchedOff_;
};

class TrunkController : public engine::Component {
public:
    std::string TypeName() const override { return "TrunkController"; }

    std::vector<TrunkItem*> Items() const { return GetComponentsInChildren<TrunkItem>(false); }
    std::vector<TrunkItem*> AllItems() const { return GetComponentsInChildren<TrunkItem>(true); }

    // The slot used, or null when every active slot is full (the cargo stays where it was).
    TrunkItem* PutNext(engine::GameObject* cargo);
    // Takes the cargo out of slot `from` (an index into AllItems) to `to`; null when the slot
    // does not exist, is inactive or empty.
    engine::GameObject* GetCargo(int from, engine::Transform* to);
};

}  // namespace game
