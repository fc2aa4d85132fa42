/*
 * Builds the properties, options and lobby that describe a room by type and map, and wraps the
 * default service's current room and local player in holders. Joining and creating both use
 * GenerateRoomProperties, so a created room carries the same keys and values that a search for it
 * sends.
 */
#include "game/online/Matchmaker.h"

#include "game/online/OnlineService.h"

namespace game {

using engine::net::NetValue;

engine::net::Properties Matchmaker::GenerateRoomProperties(RoomType roomType,
                                                           const std::string& map) {
    return {{ROOM_TYPE_PROPERTY, NetValue(static_cast<int32_t>(roomType))},
            {ROOM_MAP_PROPERTY, NetValue(map)}};
}

engine::net::RoomOptions Matchmaker::GenerateRoomOptions(RoomType type, const std::string& map,
                                                         uint8_t maxPlayers) {
    engine::net::RoomOptions options;
    options.properties = GenerateRoomProperties(type, map);
    // Must name the same keys that GenerateRoomProperties fills.
    options.lobbyProperties = {ROOM_TYPE_PROPERTY, ROOM_MAP_PROPERTY};
    options.maxPlayers = maxPlayers;
    return options;
}

engine::net::LobbyRef Matchmaker::Lobby() {
    return {"", LOBBY_TYPE_ASYNC_RANDOM};
}

bool Matchmaker::IsMasterOnlyCall(const std::string& method) {
    for (const char* m : MASTER_ONLY_CALLS)
        if (method == m) return true;
    return false;
}

std::optional<NetRoomHolder> Matchmaker::Room() {
    auto s = OnlineService::Default();
    if (!s->client().InRoom()) return std::nullopt;
    return NetRoomHolder::With(s);
}

std::optional<NetPlayerHolder> Matchmaker::Player() {
    auto s = OnlineService::Default();
    // A connection is enough here, whereas Room needs the client to be inside a room.
    if (!s->client().IsConnected()) return std::nullopt;
    return NetPlayerHolder::WithLocal(s);
}

}  // namespace game
