// The scene names of the core components that scenes place.
#include "engine/scene/TypeRegistry.h"
#include "game/core/GameTimer.h"
#include "game/core/GlobalEventsBehaviour.h"
#include "game/core/PlayerMoney.h"

namespace game {

// The strings are the names scene data uses, so changing one breaks the scenes that refer to it,
// while the C++ member behind it can be renamed. The cast is needed because &PlayerMoney::AddMoney
// alone does not say which overload is meant.
CD_REGISTER_COMPONENT(PlayerMoney) {
    type.Field("defaultMoney", &PlayerMoney::defaultMoney)
        .Field("withSound", &PlayerMoney::withSound)
        .Field("onMoneyUpdate", &PlayerMoney::onMoneyUpdate)
        .Field("onMoneyChanged", &PlayerMoney::onMoneyChanged)
        .Field("logs", &PlayerMoney::logs)
        .Operation("AddMoney", static_cast<void (PlayerMoney::*)(int)>(&PlayerMoney::AddMoney))
        .Operation("GetAll", &PlayerMoney::GetAll)
        .Operation("UpdateMoney", &PlayerMoney::UpdateMoney);
}

// No fields or operations: the registration only makes the type known by name.
CD_REGISTER_COMPONENT(GameTimer) {}

// Scenes bind a car event to a path, so "OnCarHorn" here runs OnCarHornAt, not the method of that
// name.
CD_REGISTER_COMPONENT(GlobalEventsBehaviour) {
    type.Operation("OnPlayerEnterCar", &GlobalEventsBehaviour::OnPlayerEnterCarAt)
        .Operation("OnPlayerExitCar", &GlobalEventsBehaviour::OnPlayerExitCarAt)
        .Operation("OnCarHorn", &GlobalEventsBehaviour::OnCarHornAt)
        .Operation("SetInteractiveUIVisible", &GlobalEventsBehaviour::SetInteractiveUIVisible)
        .Operation("OnRestartPressed", &GlobalEventsBehaviour::OnRestartPressed)
        .Operation("SwitchScene", &GlobalEventsBehaviour::SwitchScene);
}

}  // namespace game
