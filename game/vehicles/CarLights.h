#pragma once
// The lights of a car. Each CarLightBase follows a target intensity (0..1) that comes from the
// car controller's state: head-light flags, brake input, reverse direction, indicator state with
// a blink on the first half of every second since the scene loaded, engine running. The
// intensity fades towards the target at `INERTIA` (or `newInertia`) per second and is handed to
// Lighting, which the light kinds implement:
//   CarLightGeneric — drives lens flares, light sources and emissive materials below it, and
//     ticks the indicator sound at the start of each blink cycle.
//   CarLightEmission (CarLightEmission.h) — one material lit by the sum of several lights.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Component.h"
#include "engine/vehicle/VehicleController.h"
#include "game/ui/ColorGradient.h"

namespace game {

enum class CarLightType : int {
    HeadLight = 0,
    BrakeLight = 1,
    ReverseLight = 2,
    Indicator = 3,
    RunningLight = 4
};

// What an online car offers its brake light (the network condition manager implements it), so a
// brake change reaches other players without this folder depending on online play.
class BrakeLightSender {
public:
    virtual ~BrakeLightSender() = default;
    virtual void SendBrakeLight(bool enabled) = 0;
};

class CarLightBase : public engine::Component {
public:
    static constexpr float INERTIA = 40.0f;

    CarLightType lightType = CarLightType::HeadLight;
    bool overrideInertia = false;
    float newInertia = 20.0f;
    bool isOnline = false;
    float LightIntencity = 0;
    engine::Ref<engine::VehicleController> carController;
    bool prevBrake = false;
    engine::Ref<engine::Component> lightsManager;  // a BrakeLightSender; online brake lights only

    // Applies an intensity to the light's visuals.
    virtual void Lighting(float intensity) = 0;

    // The intensity the car's state asks for now.
    float TargetIntensity();
    // Which side of the car the light sits on: local x < 0 left, > 0 right, 0 the centre line.
    float LocalX() const;

    void Awake() override;
    void Update() override;
};

struct EmissiveRenderer {
    engine::Ref<engine::Renderer> renderer;
    int material = 0;
    ColorGradient color = ColorGradient::Solid(engine::Color::black());  // unauthored: no glow
};

class CarLightGeneric : public CarLightBase {
public:
    std::string TypeName() const override { return "CarLightGeneric"; }

    float inertia = 5.0f;
    float maxLightIntencity = 1.0f;
    float maxFlareBrightness = 1.0f;
    std::vector<EmissiveRenderer> emitRenderers;
    std::vector<engine::Ref<engine::LensFlare>> flares;
    std::vector<engine::Ref<engine::Light>> lights;
    engine::Ref<engine::AudioSource> indicatorSound;

    void Awake() override;
    void Start() override;
    void Lighting(float intensity) override;

private:
    void TickIndicator();
    bool useControllerTick_ = false;  // the controller keeps the car's indicator source
    // The intensity the emissive materials show: a lamp at rest writes no material each frame.
    float emissionShown_ = -1;
    float settledAt_ = -1;  // the intensity every flare and lamp has reached (-1: still easing)
};

}  // namespace game
