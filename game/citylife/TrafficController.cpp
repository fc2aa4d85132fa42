/*
 * Decides whether a traffic car may be put at a road point, and sets the car up once it is there.
 * Accepts only reads: it weighs the point against the placed cars and the game's current car.
 * OnEntityCreated then gives the new car its drive target, facing, speed variation and headlights.
 * The light state lives in lightsOn, which SetLightsOn pushes to the placed cars and
 * OnEntityCreated copies to a new one. Start takes the first state from the scene's sun and
 * subscribes to its changes.
 */
#include "game/citylife/TrafficController.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/vehicle/VehicleController.h"
#include "game/citylife/CityLifeCamera.h"
#include "game/citylife/Sun.h"
#include "game/citylife/TrafficCar.h"
#include "game/citylife/TrafficRoadPoint.h"
#include "game/vehicles/GameController.h"

namespace game {

bool TrafficController::Accepts(engine::Collider* point) const {
    auto* road = point->GetComponent<TrafficRoadPoint>();
    // Never dropped at a stop line: a car there would start across the junction unannounced.
    if (!road || road->junction) return false;
    const engine::Vector3 at = point->transform()->position();
    // Distances are compared squared, which avoids a square root: a clearance of 6 gives 36, so a
    // car 5 m away (25) blocks the point.
    const float c2 = clearance * clearance;
    for (const Placed& p : entitys) {
        engine::GameObject* e = p.entity.Get();
        // A reference whose object is gone blocks nothing.
        if (!e) continue;
        if ((e->transform()->position() - at).sqrMagnitude() < c2) return false;
        // Nor onto the point a car is driving for: it would be dropped in front of it.
        if (auto* car = e->GetComponent<TrafficCar>();
            car && (car->CurrentRoadPoint.Get() == road || car->exitPoint() == road))
            return false;
    }
    // The current car is tested by distance alone, apart from entitys; with no GameController or
    // no current car the point passes.
    if (GameController* gc = GameController::Instance())
        if (auto* car = gc->CurrentCar.controller.Get())
            if ((car->transform()->position() - at).sqrMagnitude() < c2) return false;
    return true;
}

void TrafficController::OnEntityCreated(engine::GameObject* entity, engine::Collider* point) {
    // A reused car starts from rest, not with the speed it was retired at.
    if (auto* body = entity->GetComponent<engine::Rigidbody>()) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
    auto* car = entity->GetComponent<TrafficCar>();
    auto* road = point->GetComponent<TrafficRoadPoint>();
    if (!car) return;
    // A point without a live next point gives null: the car then has no target and keeps the
    // rotation it came with.
    TrafficRoadPoint* next = road ? road->GetNextPoint() : nullptr;
    car->CurrentRoadPoint.Reset(next);
    if (next) {
        engine::Vector3 to = next->transform()->position() - entity->transform()->position();
        // Height is dropped so that the car faces along the ground and does not pitch up or down
        // on a slope.
        to.y = 0;
        // Points within a millimetre of each other in plan give no usable direction to normalise.
        if (to.sqrMagnitude() > 1e-6f)
            entity->transform()->SetRotation(engine::Quaternion::LookRotation(to.normalized()));
    }
    car->SetSpeedVariation(engine::Random::Range(-1.0f, 1.0f));
    car->lightsOn = lightsOn;
}

void TrafficController::Start() {
    Sun* sun = engine::FindFirstObjectOfType<Sun>();
    // Without a sun, lightsOn keeps its field value until SetLightsOn is called some other way.
    if (!sun) return;
    SetLightsOn(sun->IsLightsEnabled);
    sun->onLightsStateChanged.AddListener(this, [this](bool on) { SetLightsOn(on); });
}

void TrafficController::SetLightsOn(bool on) {
    // Stored before the loop so that cars placed later pick it up too.
    lightsOn = on;
    for (const Placed& p : entitys)
        if (engine::GameObject* e = p.entity.Get())
            if (auto* car = e->GetComponent<TrafficCar>()) car->lightsOn = on;
}

CD_REGISTER_COMPONENT(BaseCityLifeController) {
    using B = BaseCityLifeController;
    type.Field("container", &B::container)
        .Field("maxEntitysAroundCamera", &B::maxEntitysAroundCamera)
        .Field("entityTemplates", &B::entityTemplates)
        .Field("radius", &B::radius)
        .Field("mask", &B::mask)
        .Field("lifeCamera", &B::lifeCamera)
        .Operation("SetPopulated", &B::SetPopulated);
}

CD_REGISTER_COMPONENT(TrafficController) {
    type.Base<BaseCityLifeController>()
        .Field("clearance", &TrafficController::clearance)
        .Field("lightsOn", &TrafficController::lightsOn)
        .Operation("SetLightsOn", &TrafficController::SetLightsOn);
}

}  // namespace game
