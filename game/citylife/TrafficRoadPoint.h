#pragma once
// A point of the road graph: where a traffic car may head next from here. It carries a small
// trigger sphere on its object, which the camera's population sensor finds (it joins the
// LifePointIndex while enabled).
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"

namespace engine {
class SphereCollider;
}

namespace game {

class TrafficRoadPoint : public engine::Component {
public:
    std::string TypeName() const override { return "TrafficRoadPoint"; }

    static constexpr float kTriggerRadius = 0.3f;

    std::vector<engine::Ref<TrafficRoadPoint>> nextPoints;
    // The stop line before a junction: a car holds here while another has the right of way.
    bool junction = false;

    // One of nextPoints, uniformly; null when there is none (destroyed ones do not count).
    TrafficRoadPoint* GetNextPoint() const;

    engine::SphereCollider* trigger() const { return trigger_.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::SphereCollider> trigger_;
};

}  // namespace game
