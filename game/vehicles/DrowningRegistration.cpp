// Scene data names of the drowning components.
#include "engine/scene/TypeRegistry.h"
#include "game/vehicles/Drowning.h"
#include "game/vehicles/GameController.h"

namespace game {

// Registers the three drowning components with the scene type registry, binding each listed field
// to the string that scene data uses for it. The strings are separate from the C++ names, so
// renaming a member leaves the data readable as long as its string stays.
CD_REGISTER_COMPONENT(DrowningController) {
    using T = DrowningController;
    // The three IsPlayer flags and DrowningTimer are reset in OnEnable(), so values given to them
    // before enabling do not last.
    type.Field("playerLayer", &T::playerLayer)
        .Field("carLayer", &T::carLayer)
        .Field("drownedUI", &T::drownedUI)
        .Field("drowningTime", &T::drowningTime)
        .Field("IsPlayerAboveWater", &T::IsPlayerAboveWater)
        .Field("IsPlayerUnderWater", &T::IsPlayerUnderWater)
        .Field("IsPlayerDrowned", &T::IsPlayerDrowned)
        .Field("DrowningTimer", &T::DrowningTimer)
        .Field("gameController", &T::gameController)
        .Operation("SetPlayerDrowned", &T::SetPlayerDrowned);
}

// The bool exists only so that its initialiser runs the enum registration once. The numbers repeat
// the values of DrowningTrigger::Type and must change along with them.
static const bool drowningTriggerTypeRegistered = [] {
    engine::RegisterEnum<DrowningTrigger::Type>("DrowningTrigger.Type",
                                                {{"UnderWater", 0}, {"Surface", 1}});
    return true;
}();

CD_REGISTER_COMPONENT(DrowningTrigger) {
    type.Base<ColliderTrigger>()
        .Field("type", &DrowningTrigger::type)
        .Field("controller", &DrowningTrigger::controller)
        .Field("waterDrag", &DrowningTrigger::waterDrag);
}

CD_REGISTER_COMPONENT(DrowningUI) {
    type.Field("ui", &DrowningUI::ui)
        .Field("drowningImage", &DrowningUI::drowningImage)
        .Field("timerText", &DrowningUI::timerText)
        .Field("controller", &DrowningUI::controller);
}

}  // namespace game
