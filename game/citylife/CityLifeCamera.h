#pragma once
// The population's sensor: it rides on the active camera and, every UPDATE_TIME seconds, finds
// the spawn points (trigger colliders in the LifePointIndex on `mask` layers) inside a sphere
// of `radius` centred half a radius ahead of it, and reports which entered and which left.
// A pass builds nothing on the heap once its lists have grown to the number of points seen.
#include <functional>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/LayerMask.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"

namespace engine {
class Collider;
}

namespace game {

// A callback list that is called in place (no copy per call). Removing a listener from inside
// a call takes effect from the next call.
class ColliderCallbacks {
public:
    using Fn = std::function<void(engine::Collider*)>;
    int Add(Fn fn);
    void Remove(int id);
    void Invoke(engine::Collider* c);
    size_t size() const;

private:
    struct Entry {
        int id;
        Fn fn;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

class CityLifeCamera : public engine::Component {
public:
    std::string TypeName() const override { return "CityLifeCamera"; }

    static constexpr float UPDATE_TIME = 0.5f;

    float radius = 50.0f;
    engine::LayerMask mask{0};
    ColliderCallbacks onEnter;
    ColliderCallbacks onExit;
    // The spawn points considered inside, in the order they entered.
    std::vector<engine::Ref<engine::Collider>> colliders;

    // One pass of the sensor: exits first, then entries in query order.
    void Sense();
    // Drops a point from `colliders`, so that it is reported as entering again.
    void Forget(const engine::Collider* c);
    engine::Vector3 SphereCentre() const;

    void OnEnable() override;

private:
    engine::Routine SensorRoutine();

    std::vector<engine::Collider*> found_;
    std::vector<engine::Collider*> foundSorted_;
    std::vector<engine::Collider*> insideSorted_;
    std::vector<engine::Ref<engine::Collider>> kept_;
};

}  // namespace game
