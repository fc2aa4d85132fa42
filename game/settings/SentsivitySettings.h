#pragma once
// Look sensitivity on foot and the car's tilt / on-screen button sensitivity, stored as
// normalised positions of their two sliders.
#include <string>

#include "engine/ui/Slider.h"
#include "game/settings/SettingsBehaviour.h"

namespace engine {
struct VehicleSettings;
}

namespace game {

class SentsivitySettings : public SettingsBehaviour {
public:
    std::string TypeName() const override { return "SentsivitySettings"; }

    static constexpr float FPS_SENTS_MIN = 1.0f, FPS_SENTS_MAX = 2.2f;
    static constexpr float CAR_SENTS_MIN = 0.4f, CAR_SENTS_MAX = 1.6f;
    static constexpr float CAR_SENTS_DEF = 1.0f, FPS_SENTS_DEF = 1.6f;

    engine::Ref<engine::Slider> fpsLook;
    engine::Ref<engine::Slider> carControls;
    engine::VehicleSettings* settings = nullptr;  // the car controller's global settings

    // Normalised in [0, 1]; a damaged stored value reads as the default 0.5.
    static float FpsSentsivity();
    static void SetFpsSentsivity(float value);
    static float CarSentsivity();
    static void SetCarSentsivity(float value);

    // What the controls receive for a normalised value.
    static float LookSensitivity(float normalised);
    static float CarSensitivity(float normalised);

    void ApplySettings() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyLook(float normalised);
    void ApplyCar(float normalised);
    engine::ListenerId lookListener_ = 0, carListener_ = 0;
};

}  // namespace game
