/*
 * Adds up the gradient colours of several lights and writes the total to one material slot, so
 * lamps sharing a lens do not overwrite each other.
 */
#include "game/vehicles/CarLightEmission.h"

namespace game {

void CarLightEmission::Awake() {
    if (!renderer) renderer.Reset(GetComponent<engine::Renderer>());
    carController.Reset(GetComponentInParent<engine::VehicleController>(true));
}

void CarLightEmission::Update() {
    // Restarts from black each frame, or the sum would keep growing.
    emissionColor = engine::Color::black();
    for (const auto& config : lightConfigs)
        if (config.sharedLight)
            emissionColor =
                emissionColor + config.color.Evaluate(config.sharedLight->LightIntencity);
    if (!renderer) return;
    const auto& materials = renderer->materials();
    if (material >= 0 && material < static_cast<int>(materials.size()) && materials[material])
        materials[material]->SetColor(colorName, emissionColor);
}

}  // namespace game
