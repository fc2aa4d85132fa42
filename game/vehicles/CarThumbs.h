#pragma once
// The on-screen controls a car carries for the player standing beside it:
//   HornThumb — a button that honks the car's horn once and announces it on the bus.
//   EmergencyThumb — a toggle for the hazard lights that mirrors the car's indicators.
//   InteractiveMusicThumb — a toggle for the car radio (its attached object, a MusicPlayer)
//     that mirrors whether the radio plays.
#include "engine/vehicle/VehicleController.h"
#include "game/ui/ButtonThumbs.h"
#include "game/ui/ToggleThumbs.h"
#include "game/vehicles/Horn.h"

namespace game {

class MusicPlayer;

class HornThumb : public InteractiveButtonThumb {
public:
    std::string TypeName() const override { return "HornThumb"; }

    engine::Ref<engine::VehicleController> car;  // found among the parents when waking
    engine::Ref<Horn> horn;                      // found among the car's children

    void Awake() override;
    void OnInteract() override;
};

class EmergencyThumb : public InteractiveToggleThumb {
public:
    std::string TypeName() const override { return "EmergencyThumb"; }

    engine::Ref<engine::VehicleController> car;  // found among the parents when waking

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnThumbCreated(engine::GameObject* createdThumb) override;
    void OnToggleValueChanged(bool value) override;

private:
    void Mirror(engine::Indicators indicators);
    engine::Ref<engine::VehicleController> listened_;
};

class InteractiveMusicThumb : public InteractiveToggleThumb {
public:
    std::string TypeName() const override { return "InteractiveMusicThumb"; }

    void OnThumbCreated(engine::GameObject* createdThumb) override;
    void OnInteract() override;

private:
    MusicPlayer* Player() const;
};

}  // namespace game
