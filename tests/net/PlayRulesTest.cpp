// The server's rules for what online play sends: rooms keep the size they asked for, chat is
// relayed in one order with a length cap, a rate and an honest sender, and scene views take
// calls from the master alone except for the few every player may send.
#include "NetTestSupport.h"

namespace nettest {

namespace {
const ViewId kScene{0, 1, 0};

Values ChatLine(const std::string& text, uint32_t sender) {
    return {NetValue(text), NetValue(static_cast<int32_t>(sender))};
}
}  // namespace

TEST_F(NetFixture, RoomsKeepTheSizeTheyAskedFor) {
    StartServer();
    struct Case {
        uint8_t asked;
        const char* map;
    };
    for (const Case c : {Case{40, "big"}, Case{0, "open"}, Case{8, "small"}}) {
        Peer& a = Connected(std::string("host-") + c.map);
        ASSERT_TRUE(a.client->CreateRoom(RaceOptions(c.map, c.asked)));
        ASSERT_TRUE(PumpUntil([&] { return a.client->InRoom(); }));
        EXPECT_EQ(a.client->CurrentRoom()->maxPlayers, c.asked) << c.map;
        // A random join expecting that number finds the room.
        Peer& b = Connected(std::string("guest-") + c.map);
        ASSERT_TRUE(b.client->JoinRandomRoom(RaceRoom(c.map), c.asked));
        EXPECT_TRUE(PumpUntil([&] { return b.client->InRoom(); })) << c.map;
    }
}

TEST_F(NetFixture, ARoomWithoutLimitStopsAtTheServersCap) {
    auto config = TestConfig();
    config.maxPlayersPerRoom = 2;
    StartServer(config);
    Peer& a = Connected("a");
    Peer& b = Connected("b");
    MeetInRoom(a, b, 0);
    Peer& c = Connected("c");
    ASSERT_TRUE(c.client->JoinRandomRoom(RaceRoom("m1"), 0));
    EXPECT_TRUE(PumpUntil([&] { return c.seen.Count("random failed") == 1; }));
    EXPECT_FALSE(c.client->InRoom());
}

TEST_F(NetFixture, ChatGoesToEveryoneInOneOrderWithinItsLimits) {
    auto config = TestConfig();
    config.burstChat = 2;
    config.chatPerSecond = 0.01;
    StartServer(config);
    Peer& a = Connected("a");
    Peer& b = Connected("b");
    MeetInRoom(a, b);
    const uint32_t aId = a.client->LocalPlayerId(), bId = b.client->LocalPlayerId();
    ASSERT_TRUE(a.client->Call(kScene, "Chat", RpcTarget::All, ChatLine("one", aId)));
    ASSERT_TRUE(b.client->Call(kScene, "Chat", RpcTarget::All, ChatLine("two", bId)));
    // Refused: too long, a sender who is not the sender, the wrong shape.
    ASSERT_TRUE(
        a.client->Call(kScene, "Chat", RpcTarget::All, ChatLine(std::string(281, 'x'), aId)));
    ASSERT_TRUE(a.client->Call(kScene, "Chat", RpcTarget::All, ChatLine("I am b", bId)));
    ASSERT_TRUE(a.client->Call(kScene, "Chat", RpcTarget::All, {NetValue("no sender")}));
    ASSERT_TRUE(PumpUntil([&] { return a.seen.refusals.size() == 3; }));
    // The second line fits; the third is over the rate.
    ASSERT_TRUE(a.client->Call(kScene, "Chat", RpcTarget::All, ChatLine("three", aId)));
    ASSERT_TRUE(a.client->Call(kScene, "Chat", RpcTarget::All, ChatLine("four", aId)));
    ASSERT_TRUE(PumpUntil([&] { return a.seen.refusals.size() == 4; }));
    PumpFor(0.2);
    auto lines = [](const Recorder& r) {
        std::vector<std::string> out;
        for (const auto& c : r.calls)
            if (c.method == "Chat") out.push_back(c.args[0].asString());
        return out;
    };
    EXPECT_EQ(lines(a.seen), lines(b.seen)) << "one order for everyone";
    EXPECT_EQ(lines(a.seen).size(), 3u) << "one, two, three";
    EXPECT_EQ(a.seen.refusals.back(), ErrorCode::LimitExceeded);
}

TEST_F(NetFixture, SceneViewsTakeCallsFromTheMasterAndAFewFromAnyone) {
    StartServer();
    Peer& a = Connected("a");
    Peer& b = Connected("b");
    MeetInRoom(a, b);
    // b is not the master: a scene object's own messages are refused, and so is any call on
    // a scene view the scene cannot have.
    ASSERT_TRUE(b.client->Call(kScene, "Lights", RpcTarget::All, {NetValue(true)}));
    ASSERT_TRUE(
        b.client->Call({0, 9999, 0}, "OnItemPickedUp", RpcTarget::All, {NetValue(int32_t{1})}));
    ASSERT_TRUE(b.client->Call(kScene, "OnItemPickedUp", RpcTarget::All, {NetValue(int32_t{1})}));
    ASSERT_TRUE(a.client->Call(kScene, "Lights", RpcTarget::All, {NetValue(true)}));
    ASSERT_TRUE(PumpUntil([&] { return b.seen.refusals.size() == 2 && b.seen.calls.size() == 2; }));
    EXPECT_EQ(b.seen.refusals[0], ErrorCode::NotMaster);
    EXPECT_EQ(b.seen.refusals[1], ErrorCode::NoSuchObject);
    std::vector<std::string> heard;
    for (const auto& c : b.seen.calls) heard.push_back(c.method);
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"Lights", "OnItemPickedUp"}));
    // A scene view's stream, too, only from the master.
    ASSERT_TRUE(b.client->SendStream(kScene, {NetValue(1.0f)}));
    PumpFor(0.3);
    EXPECT_TRUE(a.seen.streams.empty());
}

TEST(ServerConfigDefaults, NameTheGamesApplication) {
    server::ServerConfig config;
    EXPECT_EQ(config.appId, "citydrive");
    EXPECT_EQ(config.maxPlayersPerRoom, 255);
}

}  // namespace nettest
