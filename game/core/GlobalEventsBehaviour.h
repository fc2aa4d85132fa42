#pragma once
// Lets scene controls and animation events raise bus events without code: a button's onClick,
// an ObjectEvents relay on a screen, a menu entry. Cars are named by object path in scene data
// (the bindings carry plain values); code passes the components themselves.
#include <string>

#include "engine/runtime/Component.h"

namespace engine {
class VehicleController;
}

namespace game {

class EnterExitCar;

class GlobalEventsBehaviour : public engine::Component {
public:
    std::string TypeName() const override { return "GlobalEventsBehaviour"; }

    void OnPlayerEnterCar(EnterExitCar* car);
    void OnPlayerExitCar(EnterExitCar* car);
    void OnCarHorn(engine::VehicleController* car);
    void SetInteractiveUIVisible(bool value);
    void OnRestartPressed();
    void SwitchScene(int scene);

    // The bindable forms: the car's object path (or unique name). A path that names no car
    // raises nothing and logs why.
    void OnPlayerEnterCarAt(const std::string& carPath);
    void OnPlayerExitCarAt(const std::string& carPath);
    void OnCarHornAt(const std::string& carPath);

    // The component of registered type `typeName` on the object at `path` (or its parents).
    static void* FindRegistered(const std::string& path, const std::string& typeName);
};

}  // namespace game
