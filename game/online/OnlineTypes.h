#pragma once
// The enumerations of online play: what kind of room a mode meets in, and the events the
// matchmaker raises to its components.
#include <cstdint>
#include <variant>

#include "engine/net/NetListener.h"

namespace game {

enum class RoomType : int32_t {
    UNDEFINED = 0,
    FREE_RIDE = 1,
    SPRINT_RACE = 2,
    LAP_RACE = 3,
    PURSUIT = 4,
    TIME_TRIAL = 5,
    GENERIC = 6,
};
const char* RoomTypeName(RoomType type);

enum class MatchmakerEventType : int32_t {
    FAIL_TO_JOIN_ROOM = 0,
    FAIL_TO_CREATE_ROOM = 1,
    ROOM_JOINED = 2,
    PLAYER_CONNECTED = 3,
    PLAYER_DISCONNECTED = 4,
    SWITCH_ROOM_STARTED = 5,
    SWITCH_ROOM_FAIL = 6,  // kept for the numbering; never raised
    CONNECTED = 7,
    DISCONNECTED = 8,
    CONNECTION_LOST = 9,
};
const char* MatchmakerEventTypeName(MatchmakerEventType type);

// What an event carries: nothing, a player (PLAYER_CONNECTED / PLAYER_DISCONNECTED) or the
// service's disconnect cause (CONNECTION_LOST).
using MatchmakerArgument =
    std::variant<std::monostate, engine::net::NetPlayer, engine::net::DisconnectCause>;

}  // namespace game
