// Spawn slots: the lowest slot no one else holds, so a newcomer never lands on a slot that is
// still taken after someone in the middle has left.
#include <gtest/gtest.h>

#include "game/online/SpawnSlots.h"

using engine::net::NetPlayer;
using engine::net::NetValue;

namespace {
// Players 1..n in join order; a slot of nullopt publishes none.
std::vector<NetPlayer> Room(const std::vector<std::optional<int>>& slots) {
    std::vector<NetPlayer> players;
    uint32_t id = 1;
    for (auto s : slots) {
        NetPlayer p;
        p.id = id++;
        if (s) p.properties["spawn"] = NetValue(int32_t{*s});
        players.push_back(p);
    }
    return players;
}
}  // namespace

TEST(SpawnSlots, LowestFreeSlotAmongTheOthers) {
    constexpr uint32_t kNewcomer = 99;
    struct Case {
        std::vector<std::optional<int>> others;
        int expected;
    };
    const Case cases[] = {
        {{}, 0},                 // alone
        {{0, 1}, 2},             // the third to join
        {{0, 2}, 1},             // the second one left: not count - 1 (which collides with 2)
        {{1, 2}, 0},             // the first one left
        {{0, std::nullopt}, 1},  // someone who has not published yet holds nothing
        {{-4, 1000000}, 0},      // nonsense from a peer changes nothing
    };
    for (const auto& c : cases) {
        auto players = Room(c.others);
        NetPlayer me;
        me.id = kNewcomer;
        me.properties["spawn"] = NetValue(int32_t{0});  // our own stale value does not count
        players.push_back(me);
        EXPECT_EQ(game::PickSpawnSlot(players, kNewcomer), c.expected)
            << ::testing::PrintToString(c.expected);
    }
}

TEST(SpawnSlots, OnlyTheLaterOfTwoCrossedJoinsMoves) {
    const auto players = Room({0, 1, 1});  // players 2 and 3 both picked slot 1
    EXPECT_FALSE(game::SpawnSlotTakenByEarlier(players, 2, 1));
    EXPECT_TRUE(game::SpawnSlotTakenByEarlier(players, 3, 1));
    EXPECT_EQ(game::PickSpawnSlot(players, 3), 2);
}
