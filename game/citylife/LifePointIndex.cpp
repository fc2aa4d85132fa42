/*
 * Answers which point colliders lie near a place, using a hash grid over x and z. Add files a
 * collider under its cell and notes that cell in cellOf_, which lets Remove go straight to the
 * right list. Query visits the cells around the sphere, filters the entries and sorts them in
 * scratch_, a buffer shared between calls, so queries must not overlap.
 */
#include "game/citylife/LifePointIndex.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"

namespace game {

LifePointIndex& LifePointIndex::Get() {
    static LifePointIndex index;
    return index;
}

// Floor, not a plain cast, keeps cells equal in size across zero: -5 / 16 is -0.31 and falls in
// cell -1, where truncation would give 0.
int LifePointIndex::CellOf(float v) {
    return static_cast<int>(std::floor(v / kCell));
}

// Removing first means a repeated Add never duplicates an entry: it refreshes the stored position
// and moves the collider to the end of the joining order.
void LifePointIndex::Add(engine::Collider* c) {
    if (!c) return;
    Remove(c);
    engine::Vector3 p = c->transform()->TransformPoint(c->center);
    int64_t key = Key(CellOf(p.x), CellOf(p.z));
    cells_[key].push_back({engine::Ref<engine::Collider>(c), p, nextOrder_++});
    cellOf_[c] = key;
}

void LifePointIndex::Remove(engine::Collider* c) {
    auto at = cellOf_.find(c);
    if (at == cellOf_.end()) return;
    std::vector<Entry>& list = cells_[at->second];
    std::erase_if(list, [c](const Entry& e) { return e.collider == c; });
    cellOf_.erase(at);
}

void LifePointIndex::Clear() {
    cells_.clear();
    cellOf_.clear();
}

void LifePointIndex::Query(engine::Vector3 centre, float radius, uint32_t mask,
                           std::vector<engine::Collider*>& out) {
    out.clear();
    scratch_.clear();
    // Written this way round so that a NaN radius is rejected as well as zero and negative ones.
    if (!(radius > 0)) return;
    const float r2 = radius * radius;
    // For a centre at 0 and radius 50 the cells run from -4 to 3 on each axis, so 64 lookups. The
    // distance test below also counts height, which the grid ignores.
    for (int x = CellOf(centre.x - radius); x <= CellOf(centre.x + radius); ++x) {
        for (int z = CellOf(centre.z - radius); z <= CellOf(centre.z + radius); ++z) {
            auto it = cells_.find(Key(x, z));
            if (it == cells_.end()) continue;
            for (const Entry& e : it->second) {
                float d2 = (e.point - centre).sqrMagnitude();
                if (d2 > r2) continue;
                engine::Collider* c = e.collider.Get();
                if (!c) continue;  // destroyed without leaving
                int layer = c->gameObject()->layer();
                if (!((mask >> layer) & 1u) || !c->gameObject()->activeInHierarchy()) continue;
                scratch_.push_back({d2, e.order, c});
            }
        }
    }
    std::sort(scratch_.begin(), scratch_.end(), [](const Hit& a, const Hit& b) {
        return a.d2 != b.d2 ? a.d2 < b.d2 : a.order < b.order;
    });
    for (const Hit& h : scratch_) out.push_back(h.collider);
}

}  // namespace game
