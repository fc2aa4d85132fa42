#pragma once
// Automatic doors: something on `mask` entering opens every closed door in `transforms`;
// something on `mask` leaving closes every opened one. Nothing is counted, so the first to
// leave closes the doors.
#include <vector>

#include "engine/scene/LayerMask.h"
#include "game/ui/ColliderTrigger.h"
#include "game/ui/InteractiveTransform.h"

namespace game {

class InteractiveTransformOpener : public ColliderTrigger {
public:
    std::string TypeName() const override { return "InteractiveTransformOpener"; }

    std::vector<engine::Ref<InteractiveTransform>> transforms;
    engine::LayerMask mask;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void InteractWhere(bool opened);
};

}  // namespace game
