/*
 * Carries a car's light, horn and brake signals from its owner to the copies on other machines. An
 * owner's brake change goes out as a call on the view. On a copy, a received call updates one
 * stored state, which is then handed to the copy's driver as controls. Separately, each lamp reads
 * that same state every frame and fades toward it.
 */
#include "game/online/NetworkConditionManager.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleDriver.h"
#include "game/online/OnlineService.h"

namespace game {

// The three indicator events share one number, so the latest replaces the others: "LeftBlinker" on
// gives 2, "EmergencyLights" on then gives 3, and switching either off gives 0.
bool NetworkConditionManager::Apply(const std::string& method, bool enabled) {
    if (method == "Lights")
        HeadLight = enabled;
    else if (method == "LeftBlinker")
        Indicators = enabled ? 2 : 0;
    else if (method == "RightBlinker")
        Indicators = enabled ? 1 : 0;
    else if (method == "EmergencyLights")
        Indicators = enabled ? 3 : 0;
    else if (method == "HornSounds")
        HornSound = enabled;
    else if (method == "Brake")
        BrakeLight = BrakeSound = enabled;
    else
        return false;
    return true;
}

// Goes out only from the car's owner while connected; a car the room doesn't know sends nothing.
void NetworkConditionManager::SendBrakeLight(bool enabled) {
    auto* view = GetComponent<NetworkView>();
    if (!view || !view->Connected() || !view->IsMine()) return;
    if (view->Call("Brake", engine::net::RpcTarget::Others, {engine::net::NetValue(enabled)}))
        engine::Log::Info(std::string("Car event Brake ") + (enabled ? "on" : "off"));
}

void NetworkConditionManager::OnNetworkCall(NetworkView& view, const engine::net::NetPlayer& sender,
                                            const std::string& method,
                                            const engine::net::Values& args) {
    if (!view.Assigned() || view.IsSceneView() || view.IsMine()) return;
    if (args.size() != 1 || args[0].type() != engine::net::ValueType::Bool) return;
    if (sender.id != view.id.owner) {
        engine::Log::Warning("Ignored \"" + method + "\" for " + gameObject()->name() +
                             " from player " + std::to_string(sender.id) + ", not its owner");
        return;
    }
    if (!Apply(method, args[0].asBool(false))) return;
    DriveCopy();
    engine::Log::Info("Copy " + gameObject()->name() + ": " + method + " " +
                      (args[0].asBool(false) ? "on" : "off"));
}

void NetworkConditionManager::DriveCopy() {
    // The copy is driven like any car, by the network: its signals then read as its owner's.
    auto* car = GetComponent<engine::VehicleController>();
    if (!car) return;
    // Built from the full stored state, not just the event that arrived, so a horn call doesn't
    // switch off lights already on.
    engine::CarControls controls;
    controls.brake = BrakeLight ? 1.0f : 0.0f;
    controls.horn = HornSound;
    controls.lights = HeadLight;
    controls.indicators = static_cast<engine::Indicators>(Indicators);
    engine::VehicleDriver::Of(*car)->Drive(controls, engine::DriverKind::Network);
}

// --- NetworkLight

void NetworkLight::Awake() {
    light.Reset(GetComponent<CarLightBase>());
    conditionManager.Reset(GetComponentInParent<NetworkConditionManager>(true));
    view.Reset(GetComponentInParent<NetworkView>(true));
}

float NetworkLight::TargetIntensity() const {
    const NetworkConditionManager* state = conditionManager.Get();
    const CarLightBase* l = light.Get();
    if (!state || !l) return 0;
    // Lit for the first half of each second: at 12.3 s the remainder is 0.3 and blink is 1, at
    // 12.8 s it is 0. Lamps share this clock, so they flash together.
    const float blink =
        engine::Mathf::Repeat(engine::Time::timeSinceLevelLoad(), 1.0f) <= 0.5f ? 1.0f : 0.0f;
    switch (l->lightType) {
        case CarLightType::HeadLight:
            return state->HeadLight ? 1.0f : 0.0f;
        case CarLightType::BrakeLight:
            return state->BrakeLight ? 1.0f : 0.0f;
        case CarLightType::ReverseLight:
            return state->BackLight ? 1.0f : 0.0f;
        case CarLightType::RunningLight:
            return state->RunningLight ? 0.95f : 0.0f;
        case CarLightType::Indicator:
            switch (state->Indicators) {
                // Right signal: lamps with a negative local x stay dark, and one at exactly 0
                // blinks for either side.
                case 1:
                    return l->LocalX() < 0 ? 0.0f : blink;
                case 2:
                    return l->LocalX() > 0 ? 0.0f : blink;
                case 3:
                    return blink;
                default:
                    return 0;
            }
    }
    return 0;
}

void NetworkLight::Update() {
    CarLightBase* l = light.Get();
    if (!l || !view || !view->Assigned() || !view->Connected() || view->IsMine()) return;
    const float inertia = l->overrideInertia ? l->newInertia : CarLightBase::INERTIA;
    // Closes a fraction of the gap each frame: with a 0.02 s frame and an inertia of 10, a lamp at
    // 0 heading for 1 goes to 0.2, then 0.36.
    intencity = engine::Mathf::Lerp(l->LightIntencity, TargetIntensity(),
                                    engine::Time::deltaTime() * inertia);
    l->LightIntencity = intencity;
    l->Lighting(intencity);
}

}  // namespace game
