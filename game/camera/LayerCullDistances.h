#pragma once
// Per-layer far-cull distances for the camera on this object, scaled by the current quality
// level's level-of-detail bias; re-applied whenever the quality level changes.
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/runtime/Component.h"
#include "engine/scene/LayerMask.h"

namespace game {

struct LayerDistance {
    std::string name = "name";  // a label only
    engine::LayerMask mask;
    int distance = 500;
};

class LayerCullDistances : public engine::Component {
public:
    std::string TypeName() const override { return "LayerCullDistances"; }

    engine::Ref<engine::Camera> cam;
    std::vector<LayerDistance> layerDistances;

    void ApplyDistances();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnQualityLevelChanged(int level);
};

}  // namespace game
