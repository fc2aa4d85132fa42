#pragma once
// The fuel tank of a drivable car (level 0..1) and its odometer (km). Fuel burns only while the
// player drives with the engine on; an empty tank stops the engine and refuelling restarts it.
// Only the player's own car (the one the car manager spawns) keeps its values in the save, per
// car id: while driving at least every kSaveInterval, at every get-out and when disabled, so a
// killed game loses at most that much. Any other copy of the same model (a parked car) keeps
// its values in memory and never reads or writes the player's.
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

    // Seconds of driving between saves of a changing level or distance.
    static constexpr float kSaveInterval = 0.5f;

    std::string PrefsKey() const;  // hashed "{carId}_gasoline"
    // Writes the level to the save (the player's own car only).
    void Save();
    // Makes this the player's own tank: loads the stored level and saves from now on.
    void AttachToSave();
    bool persistent() const { return persistent_; }
    // Adds without an upper clamp (the next consumption step clamps) and saves.
    void Refuel(float value);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Load();
    void SaveWhenDue();

    double level_ = 1;
    bool persistent_ = false;
    bool wasPlayerIn_ = false;
    float savedLevel_ = -1;
    float lastSaveTime_ = 0;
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
    // Makes this the player's own odometer: loads the stored distance and saves from now on.
    void AttachToSave();
    bool persistent() const { return persistent_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Save();

    float passedDistance_ = 0;
    bool persistent_ = false;
    bool wasPlayerIn_ = false;
    float savedDistance_ = -1;
    float lastSaveTime_ = 0;
};

}  // namespace game
