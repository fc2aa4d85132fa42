#pragma once
// The traffic population: a traffic car at each road point the camera's sensor finds, heading
// for that point's next point, at the template's speed plus a fresh variation in [-1, 1] m/s.
// A point is passed over while another car stands within `clearance` of it, so a car is never
// dropped onto another.
#include "game/citylife/BaseCityLifeController.h"

namespace game {

class TrafficController : public BaseCityLifeController {
public:
    std::string TypeName() const override { return "TrafficController"; }

    float clearance = 6.0f;  // metres

    void OnEntityCreated(engine::GameObject* entity, engine::Collider* point) override;
    bool Accepts(engine::Collider* point) const override;
};

}  // namespace game
