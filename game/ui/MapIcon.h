#pragma once
// World things with an icon on the maps: places, mission targets and the player's parked car.
#include <functional>
#include <vector>

#include "engine/runtime/Component.h"
#include "game/ui/ColorGradient.h"
#include "game/ui/InteractiveMap.h"

namespace game {

class EnterExitCar;

class MapProjectable : public engine::Component {
public:
    std::string TypeName() const override { return "MapProjectable"; }

    engine::Ref<InteractiveMap> mainMap;  // the first map in the scene when unset
    std::vector<engine::Ref<InteractiveMap>> additionalMaps;
    ColorGradient color;  // icon colour = its value at 1
    std::string icon;     // sprite
    bool holdInMap = false;
    float scale = 1;
    engine::Ref<engine::Transform> selfTransform;
    bool IsProjeted = false;

    void Awake() override;
    void OnEnable() override { Project(); }
    void OnDisable() override { StopProjection(); }

protected:
    void Project();
    void StopProjection();
};

// A fixed place on the maps.
class PlaceMapProjectable : public MapProjectable {
public:
    std::string TypeName() const override { return "PlaceMapProjectable"; }
};

// The player's car: shown on the maps while parked, hidden while he drives it.
class CarMapProjectable : public MapProjectable {
public:
    std::string TypeName() const override { return "CarMapProjectable"; }

    engine::Ref<engine::Component> car;             // the EnterExitCar on this object
    engine::Ref<engine::Component> gameController;  // unused here; the maps come from the scene

    // Whether the player sits in the given car (the vehicles code installs the real answer).
    static std::function<bool(const engine::Component& car)>& IsPlayerInCar();

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPlayerInCarStateChanged(bool inCar, EnterExitCar* enterExit);
    bool IsThisCar(const EnterExitCar* enterExit) const;
};

}  // namespace game
