/*
 * Writes quality-scaled cull distances into a camera when enabled and again after a quality
 * change, listening only while enabled.
 */
#include "game/camera/LayerCullDistances.h"

#include "engine/render/QualitySettings.h"
#include "game/core/GlobalEvents.h"

namespace game {

void LayerCullDistances::Awake() {
    if (!cam) cam.Reset(GetComponent<engine::Camera>());
}

void LayerCullDistances::OnEnable() {
    GlobalEvents::onQualityLevelChanged.Add(this, &LayerCullDistances::OnQualityLevelChanged);
    ApplyDistances();
}

void LayerCullDistances::OnDisable() {
    GlobalEvents::onQualityLevelChanged.Remove(this, &LayerCullDistances::OnQualityLevelChanged);
}

void LayerCullDistances::OnQualityLevelChanged(int) {
    ApplyDistances();
}

void LayerCullDistances::ApplyDistances() {
    if (!cam) return;
    // Start from the camera's own values, so layers outside all masks keep theirs.
    std::array<float, 32> distances = cam->layerCullDistances;
    const float bias = engine::QualitySettings::lodBias();
    // A later entry wins where masks overlap; a distance of 500 at bias 2 gives 1000.
    for (const LayerDistance& entry : layerDistances)
        for (int layer = 0; layer < static_cast<int>(distances.size()); ++layer)
            if (entry.mask.Contains(layer))
                distances[layer] = bias * static_cast<float>(entry.distance);
    cam->layerCullDistances = distances;
}

}  // namespace game
