#pragma once
// The day-night cycle: the sun light turns about its own x axis, and its height over the city
// drives the light's intensity and colour, the ambient light, fog, reflections, the sky and the
// glow of the emissive city materials, and tells (onLightsStateChanged) when street lights
// should be on.
#include <vector>

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/runtime/Events.h"
#include "game/ui/ColorGradient.h"

namespace game {

// A float curve over [0, 1] given by keys; no keys reads as 1 everywhere.
struct CurveKey {
    float time = 0;
    float value = 1;
};
struct FloatCurve {
    std::vector<CurveKey> keys;
    float Evaluate(float t) const;
};

class Sun : public engine::Component {
public:
    std::string TypeName() const override { return "Sun"; }

    // --- scene data
    ColorGradient nightDayColor;
    float minPoint = -0.2f;
    bool applyToLensFlare = true;
    float maxIntensity = 3;
    float minIntensity = 0;
    float maxAmbient = 1;
    float minAmbient = 0;
    float minAmbientPoint = -0.2f;
    float dayReflectionIntensity = 1;
    float nightReflectionIntensity = 0;
    ColorGradient nightDayFogColor;
    FloatCurve fogDensityCurve;
    float fogScale = 1;
    float dayAtmosphereThickness = 0.4f;
    float nightAtmosphereThickness = 0.87f;
    ColorGradient skyboxTint;
    float dayDuration = 60;    // seconds for the day half of a turn
    float nightDuration = 30;  // seconds for the night half
    ColorGradient emissionGradient;
    float lightTreshold = 0.3f;
    float skySpeed = 1;
    // Q slows the sky (× 0.2), E speeds it up (× 5) while held. Off in the shipped city: the
    // same keys are the indicator and the car door there.
    bool developmentKeys = false;
    engine::Notification<bool> onLightsStateChanged;

    // --- state
    engine::Ref<engine::Light> mainLight;
    engine::Ref<engine::LensFlare> lensFlare;
    engine::MaterialPtr skyMat;
    std::vector<engine::MaterialPtr> emitMaterials;
    engine::Vector3 dayRotateSpeed;
    engine::Vector3 nightRotateSpeed;
    bool IsLightsEnabled = false;
    float dayFactor = 0;  // t of the last frame: 1 at noon, 0 at night

    // Sun height: the light's forward direction against straight down (1 at noon).
    float Height() const;
    // Applies the look of the current sun height (the frame's work without turning the sun).
    void ApplyLook();

    void Start() override;
    void Update() override;

private:
    static engine::Vector3 RotateSpeed(float duration);
    engine::Color lastEmission_{-1, -1, -1, -1};
};

}  // namespace game
