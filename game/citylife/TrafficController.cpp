#include "game/citylife/TrafficController.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Random.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/vehicle/VehicleController.h"
#include "game/citylife/CityLifeCamera.h"
#include "game/citylife/TrafficCar.h"
#include "game/citylife/TrafficRoadPoint.h"
#include "game/vehicles/GameController.h"

namespace game {

bool TrafficController::Accepts(engine::Collider* point) const {
    if (!point->GetComponent<TrafficRoadPoint>()) return false;
    const engine::Vector3 at = point->transform()->position();
    const float c2 = clearance * clearance;
    for (const Placed& p : entitys)
        if (auto* e = p.entity.Get(); e && (e->transform()->position() - at).sqrMagnitude() < c2)
            return false;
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
    TrafficRoadPoint* next = road ? road->GetNextPoint() : nullptr;
    car->CurrentRoadPoint.Reset(next);
    if (next) {
        engine::Vector3 to = next->transform()->position() - entity->transform()->position();
        to.y = 0;
        if (to.sqrMagnitude() > 1e-6f)
            entity->transform()->SetRotation(engine::Quaternion::LookRotation(to.normalized()));
    }
    car->SetSpeedVariation(engine::Random::Range(-1.0f, 1.0f));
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
    type.Base<BaseCityLifeController>().Field("clearance", &TrafficController::clearance);
}

}  // namespace game
