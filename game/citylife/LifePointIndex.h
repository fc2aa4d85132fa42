#pragma once
// The spawn points of the city's population, by place: a grid of the small trigger colliders
// that road and pavement points carry, so the camera's sensor finds those near it twice a
// second without asking the physics world (whose queries build a new list each time) and
// without touching the heap once the points are in. Points join when enabled and leave when
// disabled; a collider destroyed without leaving is never reported (weak references).
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"

namespace engine {
class Collider;
}

namespace game {

class LifePointIndex {
public:
    static constexpr float kCell = 16.0f;  // metres; a sensor sphere spans a few cells

    static LifePointIndex& Get();

    void Add(engine::Collider* c);
    void Remove(engine::Collider* c);
    void Clear();
    size_t size() const { return cellOf_.size(); }

    // Colliders on `mask` layers whose point lies in the sphere, nearest first (ties by the
    // order they joined), written to `out` (cleared first; keep it between calls).
    void Query(engine::Vector3 centre, float radius, uint32_t mask,
               std::vector<engine::Collider*>& out);

private:
    struct Entry {
        engine::Ref<engine::Collider> collider;
        engine::Vector3 point;
        uint64_t order;
    };
    static int64_t Key(int x, int z) {
        return (static_cast<int64_t>(x) << 32) ^ static_cast<uint32_t>(z);
    }
    static int CellOf(float v);

    std::unordered_map<int64_t, std::vector<Entry>> cells_;
    std::unordered_map<const engine::Collider*, int64_t> cellOf_;
    struct Hit {
        float d2;
        uint64_t order;
        engine::Collider* collider;
    };
    std::vector<Hit> scratch_;
    uint64_t nextOrder_ = 0;
};

}  // namespace game
