/*
 * Builds a JSON snapshot of the traffic by scanning the live objects at the moment of the call.
 * Without CD_HAVE_CITYLIFE the result holds just two empty arrays, so callers can read those keys
 * in either build.
 */
#include "apps/citydrive/TrafficDump.h"
#ifdef CD_HAVE_CITYLIFE
#include "engine/runtime/World.h"
#include "engine/vehicle/VehicleController.h"
#include "game/citylife/AICarController.h"
#include "game/citylife/TrafficCar.h"
#include "game/citylife/TrafficController.h"
#endif

namespace app {

nlohmann::json TrafficJson() {
    using nlohmann::json;
    // Created up front so that both keys exist as arrays even when no car is found.
    json out = {{"cars", json::array()}, {"ai", json::array()}};
#ifdef CD_HAVE_CITYLIFE
    auto vec = [](engine::Vector3 v) { return json::array({v.x, v.y, v.z}); };
    // Takes the base Component so that it serves traffic cars and AI cars alike; an object with no
    // VehicleController reports a speed of 0.
    auto kmh = [](engine::Component& c) {
        auto* car = c.GetComponent<engine::VehicleController>();
        return car ? car->speed() : 0.0f;
    };
    for (game::TrafficCar* car : engine::FindObjectsOfType<game::TrafficCar>()) {
        engine::Transform* t = car->transform();
        // Pooled copies share their names: the serial tells them apart.
        out["cars"].push_back({{"id", car->serial},
                               {"path", t->Path()},
                               {"position", vec(t->position())},
                               {"yaw", t->eulerAngles().y},
                               {"speed", kmh(*car)},
                               {"destroyed", car->IsCarDestroyed},
                               {"honks", car->honks},
                               {"bumps", car->bumps},
                               {"yielding", car->yielding},
                               {"lights", car->lightsOn}});
    }
    for (game::AICarController* ai : engine::FindObjectsOfType<game::AICarController>()) {
        engine::Transform* t = ai->transform();
        out["ai"].push_back({{"path", t->Path()},
                             {"position", vec(t->position())},
                             {"speed", kmh(*ai)},
                             {"waypoint", ai->currentWaypoint},
                             {"lap", ai->lap},
                             {"inBrakeZone", ai->inBrakeZone}});
    }
    // These totals are read from the TrafficCar class, not summed over the cars listed above.
    out["crashes"] = {{"total", game::TrafficCar::crashes().total},
                      {"atJunctions", game::TrafficCar::crashes().atJunctions}};
    // The key is absent when no controller is found, so a reader must test for it.
    if (auto* c = engine::FindFirstObjectOfType<game::TrafficController>())
        out["population"] = c->EntitysAroundCamera();
#endif
    return out;
}

}  // namespace app
