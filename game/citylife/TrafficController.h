#pragma once
// The traffic population: a traffic car at each road point the camera's sensor finds, heading
// for that point's next point (never at a junction's stop line), at the template's speed plus a
// fresh variation in [-1, 1] m/s.
// A point is passed over while another car stands within `clearance` of it or drives for it, so
// a car is never dropped onto or in front of another. Its cars' headlights follow the day-night
// signal: the scene's sun (listened to from Start) or a binding of `SetLightsOn`.
#include "game/citylife/BaseCityLifeController.h"

namespace game {

class TrafficController : public BaseCityLifeController {
public:
    std::string TypeName() const override { return "TrafficController"; }

    float clearance = 6.0f;  // metres
    bool lightsOn = false;

    // Headlights on or off for every car it has placed and will place.
    void SetLightsOn(bool on);

    void Start() override;
    void OnEntityCreated(engine::GameObject* entity, engine::Collider* point) override;
    bool Accepts(engine::Collider* point) const override;
};

}  // namespace game
