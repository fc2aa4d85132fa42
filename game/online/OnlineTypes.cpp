/*
 * Supplies the game version and the printable names of the online enums, and registers both enums
 * with the engine's type registry while static objects are initialised. The name functions and the
 * registration tables repeat the enumerators of the header by hand, so a new enumerator has to be
 * added in each of these places.
 */
#include "game/online/OnlineTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/online/OnlineSettings.h"

namespace game {

// CD_GAME_VERSION comes from the build and must expand to something a std::string can be made
// from, such as a quoted literal. Builds without it all report "0.0.0", and so count as the same
// version when random joins match rooms.
std::string GameVersion() {
#ifdef CD_GAME_VERSION
    return CD_GAME_VERSION;
#else
    return "0.0.0";
#endif
}

const char* RoomTypeName(RoomType type) {
    // There is no default label, so compilers that check switches over enums can point out a
    // missing case.
    switch (type) {
        case RoomType::UNDEFINED:
            return "UNDEFINED";
        case RoomType::FREE_RIDE:
            return "FREE_RIDE";
        case RoomType::SPRINT_RACE:
            return "SPRINT_RACE";
        case RoomType::LAP_RACE:
            return "LAP_RACE";
        case RoomType::PURSUIT:
            return "PURSUIT";
        case RoomType::TIME_TRIAL:
            return "TIME_TRIAL";
        case RoomType::GENERIC:
            return "GENERIC";
    }
    // The enum has a fixed underlying type, so a cast from any int32_t, say 42, is a valid value
    // and ends up here. The caller cannot tell it from a real UNDEFINED by name.
    return "UNDEFINED";  // a value from the wire we do not know
}

const char* MatchmakerEventTypeName(MatchmakerEventType type) {
    switch (type) {
        case MatchmakerEventType::FAIL_TO_JOIN_ROOM:
            return "FAIL_TO_JOIN_ROOM";
        case MatchmakerEventType::FAIL_TO_CREATE_ROOM:
            return "FAIL_TO_CREATE_ROOM";
        case MatchmakerEventType::ROOM_JOINED:
            return "ROOM_JOINED";
        case MatchmakerEventType::PLAYER_CONNECTED:
            return "PLAYER_CONNECTED";
        case MatchmakerEventType::PLAYER_DISCONNECTED:
            return "PLAYER_DISCONNECTED";
        case MatchmakerEventType::SWITCH_ROOM_STARTED:
            return "SWITCH_ROOM_STARTED";
        case MatchmakerEventType::SWITCH_ROOM_FAIL:
            return "SWITCH_ROOM_FAIL";
        case MatchmakerEventType::CONNECTED:
            return "CONNECTED";
        case MatchmakerEventType::DISCONNECTED:
            return "DISCONNECTED";
        case MatchmakerEventType::CONNECTION_LOST:
            return "CONNECTION_LOST";
    }
    // Unlike the room type fallback, this text matches no enumerator, so an unlisted number stands
    // out in a log.
    return "UNKNOWN";
}

namespace {
// The variable exists so that its initialiser runs the registration at start-up; the registry must
// therefore be usable during static initialisation.
const bool kOnlineEnumsRegistered = [] {
    engine::RegisterEnum<RoomType>("RoomType", {{"UNDEFINED", 0},
                                                {"FREE_RIDE", 1},
                                                {"SPRINT_RACE", 2},
                                                {"LAP_RACE", 3},
                                                {"PURSUIT", 4},
                                                {"TIME_TRIAL", 5},
                                                {"GENERIC", 6}});
    // Names and numbers must agree with MatchmakerEventType; for example, CONNECTED stays 7
    // because SWITCH_ROOM_FAIL still occupies 6.
    engine::RegisterEnum<MatchmakerEventType>("MatchmakerEventType", {{"FAIL_TO_JOIN_ROOM", 0},
                                                                      {"FAIL_TO_CREATE_ROOM", 1},
                                                                      {"ROOM_JOINED", 2},
                                                                      {"PLAYER_CONNECTED", 3},
                                                                      {"PLAYER_DISCONNECTED", 4},
                                                                      {"SWITCH_ROOM_STARTED", 5},
                                                                      {"SWITCH_ROOM_FAIL", 6},
                                                                      {"CONNECTED", 7},
                                                                      {"DISCONNECTED", 8},
                                                                      {"CONNECTION_LOST", 9}});
    return true;
}();
}  // namespace

}  // namespace game
