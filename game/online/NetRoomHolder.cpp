/*
 * Reads the current room's type and map and lets the master client publish new ones. With() fills
 * the fields from the live values, so a caller can change one of them and Save() both without
 * losing the other. Name and player counts come from the client's room, while type and map come
 * from the service's own property set.
 */
#include "game/online/NetRoomHolder.h"

#include "engine/runtime/Log.h"
#include "game/online/Matchmaker.h"
#include "game/online/OnlineService.h"

namespace game {

namespace {
// The pointer outlives the lock taken here, so callers use it at once and never store it.
const engine::net::NetRoom* CurrentRoom(const std::weak_ptr<OnlineService>& service) {
    auto s = service.lock();
    return s ? s->client().CurrentRoom() : nullptr;
}
// Type and map as the master set them, not as a forged change would have them.
const engine::net::Properties* RoomProperties(const std::weak_ptr<OnlineService>& service) {
    auto s = service.lock();
    return s ? s->RoomProperties() : nullptr;
}
}  // namespace

NetRoomHolder NetRoomHolder::With(const std::shared_ptr<OnlineService>& service) {
    NetRoomHolder h;
    h.service_ = service;
    h.type = h.Type();
    h.map = h.Map();
    return h;
}

RoomType NetRoomHolder::Type() const {
    const auto* properties = RoomProperties(service_);
    if (!properties) return RoomType::UNDEFINED;
    auto it = properties->find(Matchmaker::ROOM_TYPE_PROPERTY);
    if (it == properties->end()) return RoomType::UNDEFINED;
    // A value that is not a number falls back to 0, and the range is checked before the cast so
    // that a number sent by a newer or faulty peer cannot become an enum value with no name. Both
    // -1 and GENERIC + 1 give UNDEFINED.
    const int32_t v = it->second.asInt(0);
    return v >= 0 && v <= static_cast<int32_t>(RoomType::GENERIC) ? static_cast<RoomType>(v)
                                                                  : RoomType::UNDEFINED;
}

std::string NetRoomHolder::Map() const {
    const auto* properties = RoomProperties(service_);
    if (!properties) return Matchmaker::MAP_PROPERTY_UNDEFINED;
    auto it = properties->find(Matchmaker::ROOM_MAP_PROPERTY);
    return it == properties->end() ? Matchmaker::MAP_PROPERTY_UNDEFINED
                                   : it->second.asString(Matchmaker::MAP_PROPERTY_UNDEFINED);
}

NetRoomHolder& NetRoomHolder::Save() {
    auto s = service_.lock();
    // Outside a room this returns quietly. The warning is kept for a player who is in a room but
    // is not its master.
    if (!s || !s->client().InRoom()) return *this;
    if (!s->client().IsMasterClient()) {
        engine::Log::Warning("Room properties can be changed by the master client only");
        return *this;
    }
    s->client().SetRoomProperties(Matchmaker::GenerateRoomProperties(type, map));
    return *this;
}

bool NetRoomHolder::Full() const {
    const auto* room = CurrentRoom(service_);
    return room && room->playerCount == room->maxPlayers;
}

std::string NetRoomHolder::Name() const {
    const auto* room = CurrentRoom(service_);
    return room ? room->name : std::string();
}
size_t NetRoomHolder::PlayerCount() const {
    const auto* room = CurrentRoom(service_);
    return room ? room->playerCount : 0;
}
uint8_t NetRoomHolder::MaxPlayers() const {
    const auto* room = CurrentRoom(service_);
    return room ? room->maxPlayers : 0;
}

std::string NetRoomHolder::ToString() const {
    return "Room " + Name() + " type " + RoomTypeName(Type()) + " map " + Map();
}

}  // namespace game
