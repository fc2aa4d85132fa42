#pragma once
// A checkpoint of a circuit: a trigger volume with a direction arrow and a finish flag. It tells
// the race (through onWaypointReached) when the player's race car passes it. SpawnPoints holds a
// circuit's start grid.
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"
#include "engine/runtime/LayerMask.h"
#include "engine/runtime/Object.h"

namespace game {

class RaceWaypoint : public engine::Component {
public:
    std::string TypeName() const override { return "RaceWaypoint"; }

    engine::Ref<engine::GameObject> arrow;
    engine::Ref<engine::GameObject> finish;
    engine::LayerMask collisionMask;  // not consulted: the race car decides
    engine::Notification<> onWaypointReached;

    void OnTriggerEnter(engine::Collider& other) override;
    void ShowArrow(bool shown);
    void ShowFinish(bool shown);
};

class SpawnPoints : public engine::Component {
public:
    std::string TypeName() const override { return "SpawnPoints"; }

    // The start positions in order; the object's children when empty.
    std::vector<engine::Ref<engine::Transform>> points;

    std::vector<engine::Transform*> Ordered() const;
};

}  // namespace game
