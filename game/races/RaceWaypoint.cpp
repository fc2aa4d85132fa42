/*
 * Passes the player's crossing of a trigger on to listeners, switches the marker objects when they
 * are set, and lists a start grid for the race.
 */
#include "game/races/RaceWaypoint.h"

#include "engine/physics/Collider.h"
#include "engine/runtime/GameObject.h"
#include "game/races/RaceCar.h"

namespace game {

void RaceWaypoint::OnTriggerEnter(engine::Collider& other) {
    const auto* raceCar = other.GetComponentInParent<RaceCar>();
    if (raceCar && raceCar->isPlayerCar) onWaypointReached.Invoke();
}

void RaceWaypoint::ShowArrow(bool shown) {
    if (arrow) arrow->SetActive(shown);
}

void RaceWaypoint::ShowFinish(bool shown) {
    if (finish) finish->SetActive(shown);
}

std::vector<engine::Transform*> SpawnPoints::Ordered() const {
    std::vector<engine::Transform*> out;
    for (const auto& p : points)
        if (p) out.push_back(p.Get());
    // Null entries are dropped, but a list holding nothing else still returns empty; the children
    // serve only when no entry exists.
    if (!out.empty() || points.size() > 0) return out;
    for (engine::Transform* child : transform()->children()) out.push_back(child);
    return out;
}

}  // namespace game
