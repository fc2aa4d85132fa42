// Scene data names of the pickups and their spawner.
#include "engine/scene/TypeRegistry.h"
#include "game/world/WorldPickup.h"
#include "game/world/WorldPickupItem.h"

namespace game {

// The C++ members may be renamed freely, but the quoted names are what scene data refers to and
// must stay as they are. The mask, isStatic and id fields are listed for each pickup type
// separately, so a new shared field has to be added in all three blocks.
CD_REGISTER_COMPONENT(MoneyPickup) {
    type.Base<ColliderTrigger>()
        .Field("mask", &MoneyPickup::mask)
        .Field("isStatic", &MoneyPickup::isStatic)
        .Field("id", &MoneyPickup::id)
        .Field("money", &MoneyPickup::money)
        .Operation("Pickup", &MoneyPickup::Pickup);
}

CD_REGISTER_COMPONENT(FuelPickup) {
    type.Base<ColliderTrigger>()
        .Field("mask", &FuelPickup::mask)
        .Field("isStatic", &FuelPickup::isStatic)
        .Field("id", &FuelPickup::id)
        .Field("fuel", &FuelPickup::fuel)
        .Operation("Pickup", &FuelPickup::Pickup);
}

// Has no amount to set, unlike the money and fuel pickups.
CD_REGISTER_COMPONENT(PoliceLightPickup) {
    type.Base<ColliderTrigger>()
        .Field("mask", &PoliceLightPickup::mask)
        .Field("isStatic", &PoliceLightPickup::isStatic)
        .Field("id", &PoliceLightPickup::id)
        .Operation("Pickup", &PoliceLightPickup::Pickup);
}

// The operation's data name is TopUp, although the method bound to it is TopUpNow.
CD_REGISTER_COMPONENT(WorldPickup) {
    type.Field("itemTemplates", &WorldPickup::itemTemplates)
        .Field("count", &WorldPickup::count)
        .Field("updateTimeMinutes", &WorldPickup::updateTimeMinutes)
        .Field("points", &WorldPickup::points)
        .Operation("TopUp", &WorldPickup::TopUpNow);
}

}  // namespace game
