#pragma once
// One material lit by several car lights at once (a tail-light cluster shared by the brake,
// reverse and indicator lamps): every frame its emission colour is the sum of each light's
// gradient at that light's current intensity.
#include <string>
#include <vector>

#include "game/vehicles/CarLights.h"

namespace game {

struct LightConfig {
    engine::Ref<CarLightBase> sharedLight;
    ColorGradient color = ColorGradient::Solid(engine::Color::black());  // unauthored: adds nothing
};

class CarLightEmission : public engine::Component {
public:
    std::string TypeName() const override { return "CarLightEmission"; }

    int material = 0;
    std::string colorName = "_EmissionColor";
    std::vector<LightConfig> lightConfigs;
    engine::Ref<engine::Renderer> renderer;
    engine::Ref<engine::VehicleController> carController;
    engine::Color emissionColor = engine::Color::black();

    void Awake() override;
    void Update() override;
};

}  // namespace game
