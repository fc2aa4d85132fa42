#pragma once
// The pedestrian population: a pedestrian at each pedestrian point the camera's sensor finds
// (up to the limit, retired beyond twice the radius), through the shared population
// controller. With `points` set, each of those points gets the small trigger sphere the sensor
// finds; pedestrian points (CivilianPoint) carry their own.
#include "game/citylife/BaseCityLifeController.h"
#include "game/citylife/Points.h"

namespace game {

class CivilianController : public BaseCityLifeController {
public:
    std::string TypeName() const override { return "CivilianController"; }

    engine::Ref<Points> points;

    void Awake() override;
    // Numbers each new copy ("Pedestrian 3"), so every pedestrian has a path of its own.
    void OnEntityCreated(engine::GameObject* entity, engine::Collider* point) override;

private:
    int named_ = 0;
};

}  // namespace game
