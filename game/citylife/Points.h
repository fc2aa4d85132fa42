#pragma once
// An ordered list of points in the scene (spawn points of pickups, pedestrians, traffic): the
// transforms set in scene data, or, when none are set, the object's children in hierarchy
// order, taken when the holder wakes. Every query answers in list order; destroyed points are
// skipped.
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Transform.h"

namespace game {

class Points : public engine::Component {
public:
    std::string TypeName() const override { return "Points"; }

    std::vector<engine::Ref<engine::Transform>> points;

    void Awake() override;

    // Takes the object's children as the points (what waking does when none are set).
    void CollectChildren();

    // The live points, in list order.
    std::vector<engine::Transform*> GetPoints() const;
    int Count() const { return static_cast<int>(GetPoints().size()); }
    // The i-th live point; null when out of range.
    engine::Transform* Get(int index) const;
    // The live point nearest to `position`; the earlier one on a tie; null when there is none.
    engine::Transform* Nearest(engine::Vector3 position) const;
    // The live points within `radius` of `position` (boundary included), in list order.
    std::vector<engine::Transform*> Within(engine::Vector3 position, float radius) const;
};

}  // namespace game
