/*
 * Turns repeated sphere queries into enter and leave events. Each pass compares the query's result
 * with `colliders`, the list left by the pass before, and calls the listeners for the differences.
 * Listeners may call Forget from an enter event, but an exit listener must leave `colliders`
 * alone, as the pass is walking it.
 */
#include "game/citylife/CityLifeCamera.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TypeRegistry.h"
#include "game/citylife/LifePointIndex.h"

namespace game {

int ColliderCallbacks::Add(Fn fn) {
    // Ids start at 1 and are not reused, so removing id 0 or an old id does nothing.
    int id = nextId_++;
    entries_.push_back({id, std::move(fn)});
    return id;
}

// Only blanks the entry: erasing it would shift the indices a running Invoke relies on.
void ColliderCallbacks::Remove(int id) {
    for (auto& e : entries_)
        if (e.id == id) e.fn = nullptr;
}

void ColliderCallbacks::Invoke(engine::Collider* c) {
    // By index: a listener added during the call is called from the next one on.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i)
        if (entries_[i].fn) entries_[i].fn(c);
    // Blank entries are swept here, unless a listener was added during the call; then they wait
    // for a later one.
    if (n == entries_.size()) std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
}

size_t ColliderCallbacks::size() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.fn; }));
}

void CityLifeCamera::OnEnable() {
    // The sensor is moved with the camera, never pushed by the world.
    if (auto* body = GetComponent<engine::Rigidbody>()) body->isKinematic = true;
    StartRoutine(SensorRoutine());
}

engine::Routine CityLifeCamera::SensorRoutine() {
    for (;;) {
        Sense();
        co_await engine::Wait(UPDATE_TIME);
    }
}

// Radius 50 puts the centre 25 m ahead, so the sphere covers 75 m in front and 25 m behind.
engine::Vector3 CityLifeCamera::SphereCentre() const {
    return transform()->position() + transform()->forward() * (radius * 0.5f);
}

void CityLifeCamera::Sense() {
    LifePointIndex::Get().Query(SphereCentre(), radius, mask.bits(), found_);
    // Sorted copy for the binary searches; `found_` itself keeps the query order for reporting
    // entries.
    foundSorted_.assign(found_.begin(), found_.end());
    std::sort(foundSorted_.begin(), foundSorted_.end());

    // Leaving: in list order; destroyed points are dropped without a report.
    kept_.clear();
    for (const auto& ref : colliders) {
        engine::Collider* c = ref.Get();
        if (!c) continue;
        if (std::binary_search(foundSorted_.begin(), foundSorted_.end(), c))
            kept_.push_back(ref);
        else
            onExit.Invoke(c);
    }
    colliders.swap(kept_);

    insideSorted_.clear();
    for (const auto& ref : colliders) insideSorted_.push_back(ref.Get());
    std::sort(insideSorted_.begin(), insideSorted_.end());
    for (engine::Collider* c : found_) {
        if (std::binary_search(insideSorted_.begin(), insideSorted_.end(), c)) continue;
        // Added before the call, so a listener that forgets the point really removes it.
        colliders.emplace_back(c);
        onEnter.Invoke(c);
    }
}

void CityLifeCamera::Forget(const engine::Collider* c) {
    std::erase_if(colliders,
                  [c](const engine::Ref<engine::Collider>& r) { return !r || r.Get() == c; });
}

CD_REGISTER_COMPONENT(CityLifeCamera) {
    type.Field("radius", &CityLifeCamera::radius).Field("mask", &CityLifeCamera::mask);
}

}  // namespace game
