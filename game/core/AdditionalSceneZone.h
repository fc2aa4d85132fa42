#pragma once
// A trigger volume that streams an additional scene in (LOAD) or out (UNLOAD) when a collider on
// one of the `mask` layers enters it. Leaving the zone does nothing.
#include "engine/runtime/Component.h"
#include "engine/scene/LayerMask.h"

namespace game {

enum class ZoneType { LOAD = 0, UNLOAD = 1 };

class AdditionalSceneZone : public engine::Component {
public:
    engine::LayerMask mask;
    ZoneType type = ZoneType::LOAD;
    int sceneIndex = 0;

    void OnTriggerEnter(engine::Collider& other) override;
    // True while a load started by any zone for this scene is still running.
    static bool IsLoading(int sceneIndex);
};

}  // namespace game
