#pragma once
// A spawner of pickups: it keeps `count` items at random free points of its Points child and
// tops them up every `updateTimeMinutes` (the first top-up as soon as it is enabled). Items come
// from one pool per template; a collected item leaves the world and frees its point.
//
// A top-up never places more items than there are free points, so a `count` above the number
// of points fills every point and no more.
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/scene/TemplateRef.h"
#include "game/citylife/Points.h"
#include "game/citylife/TemplatePool.h"
#include "game/world/WorldPickupItem.h"

namespace game {

class WorldPickup : public engine::Component {
public:
    std::string TypeName() const override { return "WorldPickup"; }

    std::vector<engine::TemplateRef> itemTemplates;  // each carries a WorldPickupItem
    int count = 1;
    float updateTimeMinutes = 60;
    engine::Ref<Points> points;  // the first Points among the children when not set

    struct ActiveItem {
        engine::Ref<WorldPickupItem> item;
        engine::Ref<engine::Transform> point;
        engine::ListenerId listener = 0;
    };

    // Items placed and not yet collected.
    int ActiveItems() const { return static_cast<int>(activeItems_.size()); }
    const std::vector<ActiveItem>& activeItems() const { return activeItems_; }
    const std::vector<TemplatePool>& pools() const { return pools_; }

    // Places items until `count` are out or every point holds one; returns how many it placed.
    // Bound so a scene control (or a script) can top up at once.
    int TopUp();
    void TopUpNow() { TopUp(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine TopUpLoop();
    bool CreateItem(engine::Transform* point);
    void OnItemPickedUp(WorldPickupItem* item);
    void ForgetLostItems();

    std::vector<TemplatePool> pools_;
    std::vector<ActiveItem> activeItems_;
};

}  // namespace game
