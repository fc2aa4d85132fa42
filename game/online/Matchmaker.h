#pragma once
// Builds what matchmaking sends: room properties, room options and the lobby; and gives the
// current room and local player of the game's service.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/net/Messages.h"
#include "game/online/NetPlayerHolder.h"
#include "game/online/NetRoomHolder.h"

namespace game {

class Matchmaker {
public:
    static constexpr const char* ROOM_TYPE_PROPERTY = "room_type";
    static constexpr const char* ROOM_MAP_PROPERTY = "room_map";
    static constexpr const char* MAP_PROPERTY_UNDEFINED = "map_undefined";
    static constexpr uint8_t MAX_PLAYERS_NO_LIMIT = 0;
    static constexpr int FREE_RIDE_PLAYERS_COUNT = 10;
    static constexpr uint8_t LOBBY_TYPE_ASYNC_RANDOM = 3;
    // Remote calls only the master client may send (the server refuses them from others too).
    static constexpr std::array<const char*, 2> MASTER_ONLY_CALLS = {"StartCountDown",
                                                                     "OnRaceStart"};

    static engine::net::Properties GenerateRoomProperties(RoomType roomType,
                                                          const std::string& map);
    static engine::net::RoomOptions GenerateRoomOptions(RoomType type, const std::string& map,
                                                        uint8_t maxPlayers);
    static engine::net::LobbyRef Lobby();
    static bool IsMasterOnlyCall(const std::string& method);

    // Of the game's default service: the current room, the local player (nothing when none).
    static std::optional<NetRoomHolder> Room();
    static std::optional<NetPlayerHolder> Player();
};

}  // namespace game
