#pragma once
// Spawn slots: each player in a room holds the lowest slot no other player holds, so two cars
// never share a spawn point, even after someone has left.
#include <cstdint>
#include <vector>

#include "engine/net/NetListener.h"

namespace game {

// The lowest slot (0, 1, 2, ...) that no player other than `self` publishes as "spawn".
int PickSpawnSlot(const std::vector<engine::net::NetPlayer>& players, uint32_t self);

// True when a player who joined before `self` (earlier in `players`) publishes the same slot:
// two joins crossed on the wire, and the later one must pick again.
bool SpawnSlotTakenByEarlier(const std::vector<engine::net::NetPlayer>& players, uint32_t self,
                             int slot);

}  // namespace game
