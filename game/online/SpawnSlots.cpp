/*
 * Finds a free spawn slot from the spawn property each player publishes, and tells a player
 * whether someone earlier in the list already holds his.
 */
#include "game/online/SpawnSlots.h"

#include <algorithm>

#include "game/online/NetPlayerHolder.h"

namespace game {

namespace {
// A player who has published no slot yet counts as -1, which the range check in PickSpawnSlot
// skips.
int SlotOf(const engine::net::NetPlayer& p) {
    auto it = p.properties.find(NetPlayerHolder::PLAYER_SPAWN_PROPERTY);
    return it == p.properties.end() ? -1 : it->second.asInt(-1);
}
}  // namespace

int PickSpawnSlot(const std::vector<engine::net::NetPlayer>& players, uint32_t self) {
    // With three players and slots 0 and 2 held by others, the table has four entries and the
    // answer is 1. One entry always stays false, so the search cannot run off the end.
    std::vector<bool> taken(players.size() + 1, false);  // n others hold at most n slots
    for (const auto& p : players) {
        const int slot = SlotOf(p);
        if (p.id != self && slot >= 0 && static_cast<size_t>(slot) < taken.size())
            taken[slot] = true;
    }
    return static_cast<int>(std::find(taken.begin(), taken.end(), false) - taken.begin());
}

bool SpawnSlotTakenByEarlier(const std::vector<engine::net::NetPlayer>& players, uint32_t self,
                             int slot) {
    for (const auto& p : players) {
        if (p.id == self) return false;
        if (SlotOf(p) == slot) return true;
    }
    return false;
}

}  // namespace game
