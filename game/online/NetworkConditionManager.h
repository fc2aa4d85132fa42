#pragma once
// What the owner of a car announces about its lights, indicators, brake and horn, and the lamps
// of other players' copies that follow it. The owner sends one event per change ("Lights",
// "LeftBlinker", "RightBlinker", "EmergencyLights", "HornSounds", "Brake"); a copy applies an
// event only when it comes from the player who owns that car's view.
#include <string>

#include "engine/runtime/Component.h"
#include "game/online/NetworkView.h"
#include "game/vehicles/CarLights.h"

namespace game {

class NetworkConditionManager : public engine::Component,
                                public NetworkCallReceiver,
                                public BrakeLightSender {
public:
    std::string TypeName() const override { return "NetworkConditionManager"; }

    int Indicators = 0;  // 0 off, 1 right, 2 left, 3 all
    bool HeadLight = false;
    bool BackLight = false;  // worked out on the copy from its velocity
    bool BrakeLight = false;
    bool RunningLight = false;  // no event sets it: copies keep their running lights dark
    bool HornSound = false;
    bool BrakeSound = false;

    // Applies one event as the copy's owner sent it; false (nothing changed) for an unknown
    // event or a malformed argument.
    bool Apply(const std::string& method, bool enabled);

    // BrakeLightSender: the owner's brake light changed.
    void SendBrakeLight(bool enabled) override;

    void OnNetworkCall(NetworkView& view, const engine::net::NetPlayer& sender,
                       const std::string& method, const engine::net::Values& args) override;

private:
    // Hands the announced state to the copy's driver (a network driver).
    void DriveCopy();
};

class NetworkLight : public engine::Component {
public:
    std::string TypeName() const override { return "NetworkLight"; }

    engine::Ref<CarLightBase> light;
    engine::Ref<NetworkConditionManager> conditionManager;
    engine::Ref<NetworkView> view;
    float intencity = 0;

    // The intensity the announced state asks for now (blinking by the scene clock).
    float TargetIntensity() const;

    void Awake() override;
    void Update() override;
};

}  // namespace game
