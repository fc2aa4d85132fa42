#pragma once
// Typed access to the current room's custom properties ("room_type", "room_map"). The fields
// are what Save() publishes; the getters read the room live.
#include <cstdint>
#include <memory>
#include <string>

#include "game/online/OnlineTypes.h"

namespace game {

class OnlineService;

class NetRoomHolder {
public:
    // The service's current room (getters read defaults when it has none).
    static NetRoomHolder With(const std::shared_ptr<OnlineService>& service);

    RoomType type = RoomType::UNDEFINED;
    std::string map = "map_undefined";

    RoomType Type() const;    // UNDEFINED when missing or not a known type
    std::string Map() const;  // "map_undefined" when missing
    void SetType(RoomType t) { type = t; }
    void SetMap(std::string m) { map = std::move(m); }

    // Publishes `type` and `map` as the room's properties. Only the master client may change
    // the room; anyone else gets a warning and nothing is sent.
    NetRoomHolder& Save();
    bool Full() const;  // in a room whose player count equals its maximum

    std::string Name() const;
    size_t PlayerCount() const;
    uint8_t MaxPlayers() const;
    std::string ToString() const;

private:
    std::weak_ptr<OnlineService> service_;
};

}  // namespace game
