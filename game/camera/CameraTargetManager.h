#pragma once
// Makes and removes the on-screen markers of the scene's camera targets (one per HUD).
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/scene/TemplateRef.h"
#include "game/camera/CameraTargetController.h"

namespace game {

class CameraTargetManager : public engine::Component {
public:
    std::string TypeName() const override { return "CameraTargetManager"; }

    engine::TemplateRef targetTemplate;
    std::vector<engine::Ref<CameraTargetController>> activeTargets;

    // A new marker under this object following `target`; null when the template cannot be made.
    CameraTargetController* ProjectTransform(engine::Transform* target);
    // Destroys a live marker; false when it was not one of ours.
    bool StopProjection(CameraTargetController* marker);
};

}  // namespace game
