/*
 * Gives a road point its trigger sphere, keeps that sphere in LifePointIndex while the point is
 * enabled, and draws a random onward point. Awake has to run before OnEnable, which hands the
 * index the sphere made there.
 */
#include "game/citylife/TrafficRoadPoint.h"

#include "engine/physics/Collider.h"
#include "engine/runtime/Random.h"
#include "engine/scene/TypeRegistry.h"
#include "game/citylife/LifePointIndex.h"

namespace game {

void TrafficRoadPoint::Awake() {
    auto* sphere = gameObject()->AddComponent<engine::SphereCollider>();
    sphere->radius = kTriggerRadius;
    sphere->isTrigger = true;
    sphere->FieldsChanged();
    trigger_.Reset(sphere);
}

void TrafficRoadPoint::OnEnable() {
    LifePointIndex::Get().Add(trigger_.Get());
}

void TrafficRoadPoint::OnDisable() {
    LifePointIndex::Get().Remove(trigger_.Get());
}

TrafficRoadPoint* TrafficRoadPoint::GetNextPoint() const {
    int live = 0;
    for (const auto& p : nextPoints)
        if (p) ++live;
    if (live == 0) return nullptr;
    // The draw counts live points only. With A, a destroyed one and C, live is 2; a pick of 1
    // passes A, skips the gap and returns C.
    int pick = engine::Random::Range(0, live);
    for (const auto& p : nextPoints) {
        if (!p) continue;
        if (pick-- == 0) return p.Get();
    }
    return nullptr;
}

CD_REGISTER_COMPONENT(TrafficRoadPoint) {
    type.Field("nextPoints", &TrafficRoadPoint::nextPoints)
        .Field("junction", &TrafficRoadPoint::junction);
}

}  // namespace game
