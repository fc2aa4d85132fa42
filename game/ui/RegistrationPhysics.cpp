// Scene data names of the trigger components (built only with engine/physics).
#include "engine/scene/TypeRegistry.h"
#include "game/ui/ColliderTrigger.h"
#include "game/ui/InteractiveTransformOpener.h"

namespace game {

CD_REGISTER_COMPONENT(ColliderTrigger) {
    type.Field("logCollisions", &ColliderTrigger::logCollisions);
}

CD_REGISTER_COMPONENT(InteractiveTransformOpener) {
    type.Base<ColliderTrigger>()
        .Field("transforms", &InteractiveTransformOpener::transforms)
        .Field("mask", &InteractiveTransformOpener::mask);
}

}  // namespace game
