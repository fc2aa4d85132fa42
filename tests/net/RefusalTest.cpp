// What the server refuses: room changes and race calls from a non-master, streams and calls on
// another player's view, oversized and malformed packets, floods. Each is refused, logged, and
// the server carries on serving the others.
#include "NetTestSupport.h"
#include "engine/net/Codec.h"
#include "engine/runtime/Log.h"

namespace nettest {

using Refusals = NetFixture;

// Bob's requests leave his client without complaint, so each ASSERT_TRUE shows just that the
// request was sent. The server's verdict comes back later as an entry in b.seen.refusals.
TEST_F(Refusals, OnlyTheMasterChangesTheRoomOrStartsTheRace) {
    engine::LogCapture log;
    StartServer();
    Peer& a = Connected("Ann");
    Peer& b = Connected("Bob");
    MeetInRoom(a, b);
    // The first number of a view id is the owning player, and 0 there means the view belongs to
    // the scene and not to a player.
    const ViewId mission{0, 1, 0};

    ASSERT_TRUE(b.client->SetRoomProperties({{"room_map", NetValue("hijack")}}));
    ASSERT_TRUE(b.client->SetRoomOpen(false));
    ASSERT_TRUE(b.client->Call(mission, "StartCountDown", RpcTarget::All));
    ASSERT_TRUE(b.client->Call(mission, "OnRaceStart", RpcTarget::All));
    ASSERT_TRUE(
        b.client->SetPlayerProperties(a.client->LocalPlayerId(), {{"nickname", NetValue("Ann?")}}));
    // Waiting for all five answers first lets the next check compare codes in sending order: four
    // NotMaster for the two room changes and two calls, then NotAllowed for renaming another
    // player.
    ASSERT_TRUE(PumpUntil([&] { return b.seen.refusals.size() == 5; }));
    EXPECT_EQ(b.seen.refusals, (std::vector<ErrorCode>{ErrorCode::NotMaster, ErrorCode::NotMaster,
                                                       ErrorCode::NotMaster, ErrorCode::NotMaster,
                                                       ErrorCode::NotAllowed}));
    // The master's own are delivered, and arrive after everything refused would have.
    ASSERT_TRUE(a.client->Call(mission, "StartCountDown", RpcTarget::All));
    // RpcTarget::All includes the caller, so Ann gets her own call back too. A call of Bob's that
    // slipped through would have come first and shown up in these lists.
    ASSERT_TRUE(PumpUntil([&] { return b.seen.calls.size() == 1 && a.seen.calls.size() == 1; }));
    EXPECT_EQ(b.seen.calls[0].method, "StartCountDown");
    // Bob tried the same method name earlier, so the sender is what proves this call is Ann's.
    EXPECT_EQ(b.seen.calls[0].sender, a.client->LocalPlayerId());
    EXPECT_TRUE(a.seen.roomChanges.empty());
    EXPECT_EQ(a.seen.Count("closed"), 0u);
    // Read from Ann's own copy of the room, where "hijack" would appear had Bob's change been
    // passed on.
    EXPECT_EQ(a.client->CurrentRoom()->properties.at("room_map").asString(), "m1");
    EXPECT_TRUE(a.seen.playerChanges.empty());

    const std::string from = " from player " + std::to_string(b.client->LocalPlayerId());
    EXPECT_TRUE(log.Contains("refused SetRoomProperties" + from + ": not the master client",
                             engine::LogLevel::Warning));
    // SetRoomOpen travels as a SetRoomState message, and the log uses the message's name.
    EXPECT_TRUE(log.Contains("refused SetRoomState" + from, engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("refused Call" + from + ": not the master client (\"StartCountDown\"",
                             engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("refused SetPlayerProperties" + from, engine::LogLevel::Warning));
}

// Shows that the configured list decides: StartCountDown, refused from a non-master under the test
// defaults, passes here because the list names just Kick.
TEST_F(Refusals, MasterOnlyCallsAreASetting) {
    auto config = TestConfig();
    config.masterOnlyCalls = {"Kick"};
    // Kick stands in both lists on purpose. Its refusal shows that masterOnlyCalls wins over the
    // permission given here.
    config.sceneCallsFromAnyone = {"Kick", "StartCountDown"};  // what scene views take from anyone
    StartServer(config);
    Peer& a = Connected("Ann");
    Peer& b = Connected("Bob");
    MeetInRoom(a, b);
    ASSERT_TRUE(b.client->Call({0, 1, 0}, "Kick", RpcTarget::All));
    ASSERT_TRUE(b.client->Call({0, 1, 0}, "StartCountDown", RpcTarget::All));
    ASSERT_TRUE(PumpUntil([&] { return a.seen.calls.size() == 1 && b.seen.refusals.size() == 1; }));
    // One call delivered and one refused; this tells which was which, so the refusal Bob got was
    // for Kick.
    EXPECT_EQ(a.seen.calls[0].method, "StartCountDown");
}

TEST_F(Refusals, OnlyAViewsOwnerStreamsCallsOrDestroys) {
    engine::LogCapture log;
    StartServer();
    Peer& a = Connected("Ann");
    Peer& b = Connected("Bob");
    MeetInRoom(a, b);
    auto car = a.client->Instantiate("car", {}, {});
    // Bob must have seen the car before he meddles with it. By then the server knows the object,
    // so his attempts fail over ownership and not because the object is missing.
    ASSERT_TRUE(PumpUntil([&] { return b.seen.instantiated.size() == 1; }));
    const ViewId aView{a.client->LocalPlayerId(), *car, 0};
    const uint32_t bId = b.client->LocalPlayerId();

    // The three streams fail for three different reasons: another player's view, an object that
    // does not exist, and a scene view sent by a non-master. With no answer sent for streams, the
    // log lines checked below are what tells them apart.
    ASSERT_TRUE(b.client->SendStream(aView, {NetValue(int32_t{1})}));
    ASSERT_TRUE(b.client->SendStream({bId, 77, 0}, {NetValue(int32_t{1})}));  // no such object
    ASSERT_TRUE(
        b.client->SendStream({0, 1, 0}, {NetValue(int32_t{1})}));  // scene view: master only
    ASSERT_TRUE(b.client->Call(aView, "Lights", RpcTarget::All, {NetValue(true)}));
    ASSERT_TRUE(b.client->Destroy(*car));
    ASSERT_TRUE(PumpUntil([&] { return b.seen.refusals.size() == 2; }));  // streams get no answer
    EXPECT_EQ(b.seen.refusals, (std::vector<ErrorCode>{ErrorCode::NotOwner, ErrorCode::NotOwner}));
    // Nothing arriving cannot be waited for, so this gives anything wrongly relayed a moment to
    // reach Ann before her lists are checked for being empty.
    PumpFor(0.05);
    EXPECT_TRUE(a.seen.streams.empty());
    EXPECT_TRUE(a.seen.calls.empty());
    EXPECT_TRUE(a.seen.destroyed.empty());
    EXPECT_EQ(a.client->Objects().size(), 1u);

    const std::string from = " from player " + std::to_string(bId);
    EXPECT_TRUE(
        log.Contains("refused Stream" + from + ": not the owner", engine::LogLevel::Warning));
    EXPECT_TRUE(
        log.Contains("refused Stream" + from + ": no such object", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("refused Stream" + from + ": not the master client",
                             engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("refused Call" + from + ": not the owner", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("refused Destroy" + from, engine::LogLevel::Warning));

    // The owner's own still flow.
    ASSERT_TRUE(a.client->SendStream(aView, {NetValue(int32_t{2})}));
    ASSERT_TRUE(PumpUntil([&] { return b.seen.streams.size() == 1; }));
}

TEST_F(Refusals, MalformedAndOversizedPacketsAreDroppedCountedAndTheSenderFinallyDropped) {
    engine::LogCapture log;
    auto config = TestConfig();
    config.maxMessageBytes = 1024;
    // The five bad packets below stay one short of this limit, and the single one after the ping
    // reaches it.
    config.malformedBeforeKick = 6;
    StartServer(config);
    Peer& a = Connected("Ann");
    Peer& b = Connected("Bob");
    MeetInRoom(a, b);

    const std::vector<Bytes> bad = {
        {},                                   // empty
        {0xFF, 0x01},                         // unknown type
        {0x0D, 0x01},                         // truncated call
        Bytes(3000, 0x0D),                    // oversized
        Encode(ClientMessage(msg::Ping{1})),  // valid, but on the stream channel
    };
    // Index 4 is the well-formed Ping, which goes out on the stream channel to be wrong by its
    // channel alone. The other four use the control channel and are wrong by content or size.
    for (size_t i = 0; i < bad.size(); ++i)
        ASSERT_TRUE(b.client->SendRaw(bad[i], i == 4 ? kStreamChannel : kControlChannel));
    ASSERT_TRUE(b.client->Ping(42));
    ASSERT_TRUE(PumpUntil([&] { return b.seen.pongs.size() == 1; }))
        << "still served after five bad packets";
    EXPECT_TRUE(
        log.Contains("malformed packet from player " + std::to_string(b.client->LocalPlayerId()),
                     engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("oversized packet of 3000 bytes"));
    EXPECT_TRUE(log.Contains("Ping on the wrong channel"));

    // One more: the sender is disconnected and told why; the room carries on.
    ASSERT_TRUE(b.client->SendRaw({0x42}, kControlChannel));
    ASSERT_TRUE(
        PumpUntil([&] { return b.seen.Count("disconnected") == 1 && a.seen.left.size() == 1; }));
    EXPECT_EQ(b.seen.disconnects[0], DisconnectCause::MalformedPackets);
    EXPECT_TRUE(log.Contains("too many malformed packets"));
    // All kinds count alike: empty, unknown type, truncated, oversized and wrong channel make
    // five, and the last packet makes six.
    EXPECT_EQ(server_->Stats().malformed, 6u);
    Peer& c = Connected("Cid");
    ASSERT_TRUE(c.client->JoinRoom("room-1"));
    // Bob's arrival was the first entry Ann saw, so Cid's makes two, even though Bob has left
    // since.
    ASSERT_TRUE(PumpUntil([&] { return a.seen.entered.size() == 2; }));
}

TEST_F(Refusals, AFloodIsRateLimitedAndTheFlooderDisconnected) {
    engine::LogCapture log;
    auto config = TestConfig();
    config.messagesPerSecond = 50;
    config.burstMessages = 50;
    // If the flood arrives at once, about 50 messages use up the burst and the next 200 are
    // dropped, so Bob goes after roughly 250 of his 2000.
    config.floodDropsBeforeKick = 200;
    StartServer(config);
    Peer& a = Connected("Ann");
    Peer& b = Connected("Bob");
    MeetInRoom(a, b);
    auto car = b.client->Instantiate("car", {}, {});
    ASSERT_TRUE(PumpUntil([&] { return a.seen.instantiated.size() == 1; }));

    // The results are ignored, unlike those of other sends, and nothing is pumped in between, so
    // the messages are queued as fast as the loop runs.
    for (int i = 0; i < 2000; ++i)
        b.client->SendStream({b.client->LocalPlayerId(), *car, 0}, {NetValue(int32_t{i})});
    ASSERT_TRUE(PumpUntil([&] { return b.seen.Count("disconnected") == 1; }));
    EXPECT_EQ(b.seen.disconnects[0], DisconnectCause::Flooding);
    // The bound is loose because the allowance refills at 50 a second while the flood is handled:
    // 150 is the burst of 50 plus two seconds of refill.
    EXPECT_LE(a.seen.streams.size(), 150u) << "about the burst gets through, not the flood";
    EXPECT_TRUE(log.Contains("is over the rate limit", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("flooding", engine::LogLevel::Warning));

    // Bob's car goes with him: Ann is told of the departure and of the destroyed object, without
    // Bob having asked for either.
    ASSERT_TRUE(PumpUntil([&] { return a.seen.left.size() == 1 && a.seen.destroyed.size() == 1; }));
    ASSERT_TRUE(a.client->Ping(7));
    ASSERT_TRUE(PumpUntil([&] { return a.seen.pongs.size() == 1; }))
        << "the others are still served";
}

TEST_F(Refusals, AWrongProtocolOrApplicationIsTurnedAway) {
    auto config = TestConfig();
    config.appId = "citydrive";
    StartServer(config);
    NetClientSettings other;
    other.appId = "someothergame";
    Peer& a = AddClient("Ann", other);
    // Connect returning true means just that the attempt began. The rejection arrives later, while
    // pumping.
    ASSERT_TRUE(a.client->Connect("127.0.0.1", server_->Port()));
    ASSERT_TRUE(PumpUntil([&] { return a.seen.Count("disconnected") == 1; }));
    EXPECT_EQ(a.seen.disconnects[0], DisconnectCause::AppRejected);
    // "master" is the event a successful connection reports, so a count of zero shows the client
    // was never let in, not even briefly.
    EXPECT_EQ(a.seen.Count("master"), 0u);
}

TEST_F(Refusals, AClientOverTheAddressLimitIsToldWhyAndASlotFreedIsUsable) {
    engine::LogCapture log;
    auto config = TestConfig();
    config.maxConnectionsPerAddress = 2;
    StartServer(config);
    Peer& a = Connected("Ann");
    Connected("Bob");
    Peer& c = AddClient("Cid");
    ASSERT_TRUE(c.client->Connect("127.0.0.1", port_));
    // A connection turned away counts as "failed", and its cause is still recorded in
    // seen.disconnects.
    ASSERT_TRUE(PumpUntil([&] { return c.seen.Count("failed") == 1; }));
    EXPECT_EQ(c.seen.disconnects, std::vector<DisconnectCause>{DisconnectCause::AddressLimit});
    EXPECT_TRUE(log.Contains("refused a connection from 127.0.0.1: 2 connections from it already",
                             engine::LogLevel::Warning));

    a.client->Disconnect();
    // Cid must not retry until the server itself has let go of Ann's connection, or the address
    // would still be at its limit of two. The count of one is Bob.
    ASSERT_TRUE(PumpUntil([&] { return server_->Stats().connections == 1; }));
    ASSERT_TRUE(c.client->Connect("127.0.0.1", port_));
    EXPECT_TRUE(PumpUntil([&] { return c.seen.Count("master") == 1; }));
}

}  // namespace nettest

namespace nettest {

TEST(ServerConfigFile, ReadsKnownKeysAndNamesTheBadOne) {
    server::ServerConfig c;
    std::string error;
    ASSERT_TRUE(server::ParseServerConfig(
        R"({"port": 0, "peerTimeoutMs": 500, "masterOnlyCalls": ["StartCountDown"], "maxPlayersPerRoom": 10,
            "helloTimeoutMs": 2000, "maxConnectionsPerAddress": 4, "maxQueuedBytesPerClient": 1048576,
            "joinsPerSecond": 0.5, "burstJoins": 3})",
        c, error))
        << error;
    EXPECT_EQ(c.port, 0);
    EXPECT_EQ(c.peerTimeoutMs, 500u);
    EXPECT_EQ(c.maxPlayersPerRoom, 10);
    EXPECT_EQ(c.masterOnlyCalls, std::vector<std::string>{"StartCountDown"});
    EXPECT_EQ(c.helloTimeoutMs, 2000u);
    EXPECT_EQ(c.maxConnectionsPerAddress, 4u);
    EXPECT_EQ(c.maxQueuedBytesPerClient, 1048576u);
    EXPECT_EQ(c.joinsPerSecond, 0.5);
    EXPECT_EQ(c.burstJoins, 3);
    // bindAddress is absent from the JSON above, so parsing must leave the field as the struct
    // initialised it.
    EXPECT_EQ(c.bindAddress, "127.0.0.1") << "defaults stay";

    // A bad input and a piece of text its error must contain, so that the message points to the
    // offending key.
    struct Case {
        const char* json;
        const char* mentions;
    };
    // The cases cover broken syntax, a wrong type, a wrong element type inside a list, and values
    // out of range, such as 70000 for a port, whose highest value is 65535.
    for (const Case& bad : {Case{"{", "JSON"}, Case{R"({"port": "x"})", "\"port\""},
                            Case{R"({"port": 70000})", "\"port\""},
                            Case{R"({"masterOnlyCalls": [1]})", "masterOnlyCalls"},
                            Case{R"({"maxPlayersPerRoom": 0})", "maxPlayersPerRoom"},
                            Case{R"({"maxConnectionsPerAddress": 0})", "maxConnectionsPerAddress"},
                            Case{R"({"maxQueuedBytesPerClient": 100})", "maxQueuedBytesPerClient"},
                            Case{R"({"helloTimeoutMs": 0})", "helloTimeoutMs"},
                            Case{R"({"joinsPerSecond": 0})", "joinsPerSecond"}}) {
        // A fresh config for each case keeps a value from one input from reaching the next. The
        // error string is shared, so each failure has to replace the previous text to pass the
        // check on its key.
        server::ServerConfig d;
        EXPECT_FALSE(server::ParseServerConfig(bad.json, d, error)) << bad.json;
        EXPECT_NE(error.find(bad.mentions), std::string::npos) << error;
    }
    // A file that cannot be opened is reported as a failure and does not fall back to defaults.
    EXPECT_FALSE(server::LoadServerConfig("/nonexistent/server.json", c, error));
}

}  // namespace nettest
