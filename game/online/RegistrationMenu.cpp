// Scene names of the main menu's way into online play.
#include "engine/scene/TypeRegistry.h"
#include "game/online/OnlineMenu.h"

namespace game {

CD_REGISTER_COMPONENT(OnlineMenu) {
    type.Field("addressText", &OnlineMenu::addressText)
        .Field("serverField", &OnlineMenu::serverField)
        .Field("cityScene", &OnlineMenu::cityScene)
        .Operation("PlayOnline", &OnlineMenu::PlayOnline)
        .Operation("HostLocalGame", &OnlineMenu::HostLocalGame)
        .Operation("SetServer", &OnlineMenu::SetServer);
}

}  // namespace game
