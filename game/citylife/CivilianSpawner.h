#pragma once
// Places pedestrians on the pedestrian points ahead of the active camera, up to a limit, every
// half second, reusing the inactive copies of its templates; a pedestrian farther than twice the
// radius from the camera is retired (deactivated) and its point freed. One pedestrian per point.
#include <utility>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/TemplateRef.h"

namespace game {

class CivilianSpawner : public engine::Component {
public:
    std::string TypeName() const override { return "CivilianSpawner"; }

    static constexpr float UPDATE_TIME = 0.5f;

    engine::Ref<engine::Transform> container;
    int maxEntitysAroundCamera = 20;
    std::vector<engine::TemplateRef> entityTemplates;
    float radius = 50;
    engine::LayerMask mask;  // layers of the pedestrian points

    int EntitysAroundCamera() const { return static_cast<int>(entitys_.size()); }
    // Copies made so far (live and retired).
    int PooledCount() const { return static_cast<int>(pool_.size()); }
    // One pass: retire the far, fill the free points ahead of the camera.
    void Cycle();

    void OnEnable() override;

private:
    engine::Routine Loop();
    engine::GameObject* Take();
    std::vector<std::pair<engine::Ref<engine::Collider>, engine::Ref<engine::GameObject>>> entitys_;
    std::vector<engine::Ref<engine::GameObject>> pool_;
};

}  // namespace game
