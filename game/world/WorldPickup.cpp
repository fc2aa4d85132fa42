#include "game/world/WorldPickup.h"

#include <algorithm>

#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"

namespace game {

void WorldPickup::Awake() {
    if (!points) {
        for (engine::Transform* child : transform()->children()) {
            if (Points* p = child->gameObject()->GetComponentInChildren<Points>(true)) {
                points.Reset(p);
                break;
            }
        }
    }
    // Children wake after their parent: a holder that has not taken its points yet does now.
    if (points && points->points.empty()) points->CollectChildren();
    pools_ = TemplatePool::CreatePoolArray(itemTemplates);
}

void WorldPickup::OnEnable() {
    StartRoutine(TopUpLoop());
}

void WorldPickup::OnDisable() {
    StopAllRoutines();
}

engine::Routine WorldPickup::TopUpLoop() {
    for (;;) {
        TopUp();
        // A zero or negative interval would spin within one frame.
        co_await engine::Wait(std::max(updateTimeMinutes * 60.0f, 1.0f));
    }
}

void WorldPickup::ForgetLostItems() {
    // An item destroyed, or switched off by something other than its pickup, no longer holds
    // its point (a switched-off copy may be handed out again by its pool).
    std::erase_if(activeItems_, [](const ActiveItem& a) {
        WorldPickupItem* item = a.item.Get();
        bool lost = !item || !a.point || !item->gameObject()->activeSelf();
        if (lost && item) item->onItemPickedUp.Unsubscribe(a.listener);
        return lost;
    });
}

int WorldPickup::TopUp() {
    ForgetLostItems();
    if (!points || pools_.empty()) return 0;
    std::vector<engine::Transform*> free;
    for (engine::Transform* p : points->GetPoints()) {
        bool taken = std::any_of(activeItems_.begin(), activeItems_.end(),
                                 [p](const ActiveItem& a) { return a.point == p; });
        if (!taken) free.push_back(p);
    }
    int placed = 0;
    while (ActiveItems() < count && !free.empty()) {
        int k = engine::Random::Range(0, static_cast<int>(free.size()));
        engine::Transform* point = free[static_cast<size_t>(k)];
        free.erase(free.begin() + k);
        if (!CreateItem(point)) break;  // the template cannot be used: try again next time
        ++placed;
    }
    return placed;
}

bool WorldPickup::CreateItem(engine::Transform* point) {
    TemplatePool& pool =
        pools_[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pools_.size())))];
    engine::GameObject* go = pool.GetObject(transform());
    if (!go) return false;
    auto* item = go->GetComponentInChildren<WorldPickupItem>(true);
    if (!item) {
        engine::Log::Error("WorldPickup [" + name() + "] : the template '" + pool.Template().name +
                           "' carries no WorldPickupItem");
        go->SetActive(false);  // back to its pool rather than one stray copy per top-up
        return false;
    }
    // Named after its point, so a look at the scene (or a script) tells which points are held.
    go->SetName(item->TypeName() + " at " + point->gameObject()->name());
    // Placed before it wakes, so its trigger never meets anything at its old place.
    go->transform()->SetParent(transform(), true);
    go->transform()->SetPositionAndRotation(point->position(), point->rotation());
    ActiveItem entry;
    entry.item.Reset(item);
    entry.point.Reset(point);
    entry.listener =
        item->onItemPickedUp.Subscribe(this, [this](WorldPickupItem* i) { OnItemPickedUp(i); });
    activeItems_.push_back(std::move(entry));
    go->SetActive(true);
    return true;
}

void WorldPickup::OnItemPickedUp(WorldPickupItem* item) {
    auto it = std::find_if(activeItems_.begin(), activeItems_.end(),
                           [item](const ActiveItem& a) { return a.item == item; });
    if (it == activeItems_.end()) return;
    item->onItemPickedUp.Unsubscribe(it->listener);
    activeItems_.erase(it);
}

}  // namespace game
