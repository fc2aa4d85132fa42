/*
 * Holds an ordered list of scene points and answers lookups over it. The queries go through
 * GetPoints, which builds a fresh list of the live entries on each call, so a caller looping over
 * many indices does better to fetch that list once.
 */
#include "game/citylife/Points.h"

#include "engine/runtime/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void Points::Awake() {
    if (points.empty()) CollectChildren();
}

// Replaces whatever the list held and takes direct children only, not deeper descendants.
void Points::CollectChildren() {
    points.clear();
    for (engine::Transform* child : transform()->children()) points.emplace_back(child);
}

std::vector<engine::Transform*> Points::GetPoints() const {
    std::vector<engine::Transform*> out;
    out.reserve(points.size());
    for (const auto& p : points)
        if (p) out.push_back(p.Get());
    return out;
}

// The index counts live points only: with A, B and C in the list and B destroyed, index 1 gives C.
engine::Transform* Points::Get(int index) const {
    auto live = GetPoints();
    if (index < 0 || index >= static_cast<int>(live.size())) return nullptr;
    return live[static_cast<size_t>(index)];
}

// Squared distances rank the same as real ones and spare the square root.
engine::Transform* Points::Nearest(engine::Vector3 position) const {
    engine::Transform* best = nullptr;
    float bestDistance = 0;
    for (engine::Transform* p : GetPoints()) {
        float d = (p->position() - position).sqrMagnitude();
        if (!best || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

std::vector<engine::Transform*> Points::Within(engine::Vector3 position, float radius) const {
    std::vector<engine::Transform*> out;
    for (engine::Transform* p : GetPoints())
        if ((p->position() - position).sqrMagnitude() <= radius * radius) out.push_back(p);
    return out;
}

CD_REGISTER_COMPONENT(Points) {
    type.Field("points", &Points::points);
}

}  // namespace game
