#pragma once
// The fuel tank of a drivable car (level 0..1, persisted per car id) and its odometer (km).
// Fuel burns only while the player drives with the engine on; an empty tank stops the engine
// and refuelling restarts it.
#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"
#include "engine/vehicle/VehicleController.h"

namespace game {

class EnterExitCar;

class Gasoline : public engine::Component {
public:
    std::string TypeName() const override { return "Gasoline"; }

    static constexpr float GASOLINE_TRESHOLD = 0.01f;

    float defaultValue = 1;
    float useSpeed = 0.0001f;  // tank fractions per second of running engine
    float gasoline = 1;
    engine::Notification<float> onGasolineUpdate;
    engine::Ref<engine::Transform> pistolPosition;
    engine::Ref<engine::VehicleController> car;
    engine::Ref<EnterExitCar> enterExit;
    bool engineRunning = false;  // the fuel logic started the engine
    std::string carId;

    std::string PrefsKey() const;  // hashed "{carId}_gasoline"
    void Save() const;
    // Adds without an upper clamp (the next consumption step clamps) and saves.
    void Refuel(float value);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    double level_ = 1;
};

class Odometer : public engine::Component {
public:
    std::string TypeName() const override { return "Odometer"; }

    engine::Ref<engine::VehicleController> car;
    engine::Ref<EnterExitCar> enterExit;
    std::string carId;

    float PassedDistance() const { return passedDistance_; }  // km, all time
    void SetPassedDistance(float km) { passedDistance_ = km; }
    // The stored value under hashed "{carId}_passed_distance" (0 when absent).
    float TotalPassedDistance() const;
    void SetTotalPassedDistance(float km) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float passedDistance_ = 0;
};

}  // namespace game
