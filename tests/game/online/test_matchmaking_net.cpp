// Matchmaking on a real server: the first player creates the room and the next join it at
// random by type, map and size; a room switch; master-only room changes and calls, also through
// a server that relays anything; hand-over.
#include "OnlineNetFixture.h"
#include "RelayAllServer.h"
#include "engine/runtime/Log.h"

namespace onlinetest {

using E = MatchmakerEventType;

// Ann finds no room and creates one, Bob is matched into it, Cid asks for another map and gets a
// room of his own, and Dee takes the last place beside Ann and Bob.
TEST_F(OnlineNet, FirstCreatesTheRoomAndTheNextJoinItByItsProperties) {
    engine::LogCapture log;
    // The game's own way to play on one machine: the server inside the first player's process.
    auto host = OnlineService::Create();
    std::string error;
    // Port 0 picks a free port, so the number is read back from the settings and kept in port_ for
    // the players who join later.
    ASSERT_TRUE(host->StartLocalServer(0, &error)) << error;
    port_ = host->settings().port;
    ASSERT_NE(port_, 0);

    TestMission& ann = Join("Ann", "race_1", 3, host);
    ASSERT_TRUE(TickUntil([&] { return InRoom(ann); }));
    // The failed random join is a normal step on the way to creating the room. It shows up in the
    // log lines below but not as an event to the mission.
    EXPECT_EQ(ann.events, (std::vector<E>{E::CONNECTED, E::ROOM_JOINED}));
    EXPECT_TRUE(ann.Service().client().IsMasterClient());
    EXPECT_TRUE(log.Contains("Joining race GENERIC map race_1"));
    EXPECT_TRUE(log.Contains("Failed to join room. GENERIC map race_1"));
    EXPECT_TRUE(log.Contains("Creating race GENERIC map race_1"));
    auto room = NetRoomHolder::With(ann.ServicePtr());
    EXPECT_EQ(room.Type(), RoomType::GENERIC);
    EXPECT_EQ(room.Map(), "race_1");
    EXPECT_EQ(room.MaxPlayers(), 3);
    EXPECT_EQ(ann.CurrentPlayer().Spawn(), 0);
    // The remembered request is cleared once the room is joined, unlike after a refused one, where
    // it stays.
    EXPECT_EQ(ann.tempRoomType, RoomType::UNDEFINED);
    EXPECT_EQ(ann.tempRoomMap, "map_undefined");
    EXPECT_EQ(ann.tempMaxPlayers, 0);

    TestMission& bob = Join("Bob", "race_1", 3);
    TestMission& cid = Join("Cid", "race_2", 3);  // another map: a room of its own
    // Each client learns of a join at its own time, so Bob being inside does not yet mean that Ann
    // has heard of him. The wait covers both sides.
    ASSERT_TRUE(TickUntil([&] { return InRoom(bob) && InRoom(cid) && ann.connected.size() == 1; }));
    EXPECT_EQ(bob.Service().client().CurrentRoom()->name,
              ann.Service().client().CurrentRoom()->name);
    EXPECT_NE(cid.Service().client().CurrentRoom()->name,
              ann.Service().client().CurrentRoom()->name);
    EXPECT_EQ(bob.events, (std::vector<E>{E::CONNECTED, E::ROOM_JOINED}));
    EXPECT_FALSE(bob.Service().client().IsMasterClient());
    EXPECT_TRUE(cid.Service().client().IsMasterClient());
    EXPECT_EQ(ann.connected[0].id, Id(bob));
    EXPECT_EQ(ann.Count(E::FAIL_TO_JOIN_ROOM), 0u);

    // The third of three fills the room.
    TestMission& dee = Join("Dee", "race_1", 3);
    // Ann, Bob and Dee make three of three; Cid does not count, being in the other room. Full is
    // read through Ann's client, so this also waits for the news of Dee to reach her.
    ASSERT_TRUE(
        TickUntil([&] { return InRoom(dee) && NetRoomHolder::With(ann.ServicePtr()).Full(); }));
}

// Ann, the master, asks for another race while still in a room with Bob. She has to leave first
// and join afterwards, and Bob inherits the old room.
TEST_F(OnlineNet, JoiningWhileInARoomSwitchesRoomsAndHandsTheMasterOver) {
    StartServer();
    TestMission& ann = Join("Ann");
    ASSERT_TRUE(TickUntil([&] { return InRoom(ann); }));
    TestMission& bob = Join("Bob");
    ASSERT_TRUE(TickUntil([&] { return InRoom(bob) && ann.connected.size() == 1; }));

    ann.map = "race_2";
    // Cleared so that the lists below hold the events of the switch alone.
    ann.events.clear();
    EXPECT_TRUE(ann.JoinRace(RoomType::GENERIC, "race_2", 4));
    // SWITCH_ROOM_STARTED is raised inside JoinRace itself, before any tick has run.
    EXPECT_EQ(ann.events, (std::vector<E>{E::SWITCH_ROOM_STARTED}));
    EXPECT_FALSE(ann.JoinRace(RoomType::GENERIC, "race_2", 4))
        << "a second request while leaving is refused";
    ASSERT_TRUE(TickUntil([&] { return InRoom(ann) && bob.masters.size() == 1; }));
    // CONNECTED comes a second time because leaving the room takes Ann back to the connected
    // state, and only from there does the join go out.
    EXPECT_EQ(ann.events, (std::vector<E>{E::SWITCH_ROOM_STARTED, E::CONNECTED, E::ROOM_JOINED}));
    EXPECT_EQ(NetRoomHolder::With(ann.ServicePtr()).Map(), "race_2");
    EXPECT_EQ(ann.CurrentPlayer().Spawn(), 0) << "a slot belongs to its room";

    // Bob is told of the new master even though it is himself.
    EXPECT_EQ(bob.masters[0].id, Id(bob));
    ASSERT_EQ(bob.disconnected.size(), 1u);
    EXPECT_EQ(bob.disconnected[0].id, Id(ann));
    EXPECT_TRUE(bob.Service().client().IsMasterClient());
    // Closing works for Bob only because he is the master by now; in the next test the same call
    // from a plain member returns false.
    EXPECT_TRUE(bob.CloseRoom());
    ASSERT_TRUE(TickUntil([&] { return !bob.roomOpen.empty(); }));
    EXPECT_FALSE(bob.roomOpen[0]);
}

// Covers both barriers: the sender's helpers refuse a player who is not the master, and the
// receiver drops a master-only call that was sent past them.
TEST_F(OnlineNet, RaceCallsAndRoomChangesCountOnlyFromTheMaster) {
    server::ServerConfig config;
    config.masterOnlyCalls = {};  // a server that relays anything: the receiver must still check
    StartServer(config);
    TestMission& ann = Join("Ann");
    ASSERT_TRUE(TickUntil([&] { return InRoom(ann); }));
    TestMission& bob = Join("Bob");
    ASSERT_TRUE(TickUntil([&] { return InRoom(bob) && ann.connected.size() == 1; }));
    const engine::net::ViewId mission{0, 1, 0};

    EXPECT_FALSE(bob.CallMasterOnly(mission, "StartCountDown", engine::net::RpcTarget::All));
    EXPECT_FALSE(bob.CloseRoom());
    auto bobsRoom = NetRoomHolder::With(bob.ServicePtr());
    bobsRoom.SetMap("hijack");
    // Bob is not the master, so this must leave the map alone. The check comes near the end of the
    // test, when a change would have had time to spread.
    bobsRoom.Save();
    // Sent by hand, as a modified client would.
    ASSERT_TRUE(
        bob.Service().client().Call(mission, "StartCountDown", engine::net::RpcTarget::All));
    const auto bobId = static_cast<int32_t>(bob.Service().client().LocalPlayerId());
    // Chat serves as a marker. It is sent after the forged StartCountDown, so once Ann has it the
    // forged call has had its turn too, and a list with only Chat shows that it was dropped rather
    // than late.
    ASSERT_TRUE(bob.Service().client().Call(mission, "Chat", engine::net::RpcTarget::Others,
                                            {NetValue("hi"), NetValue(bobId)}));
    ASSERT_TRUE(TickUntil([&] { return !ann.calls.empty(); }));
    EXPECT_EQ(ann.calls, (std::vector<std::string>{"Chat"}));

    ASSERT_TRUE(ann.CallMasterOnly(mission, "StartCountDown", engine::net::RpcTarget::All));
    ASSERT_TRUE(TickUntil([&] { return bob.calls.size() == 1; }));
    EXPECT_EQ(bob.calls[0], "StartCountDown");
    EXPECT_EQ(NetRoomHolder::With(ann.ServicePtr()).Map(), "race_1");

    // Hand-over: the master drops; the other is told and may start the race now.
    ann.Disconnect();
    // The two clients notice the drop separately: Ann gets her own DISCONNECTED and Bob the change
    // of master.
    ASSERT_TRUE(
        TickUntil([&] { return bob.masters.size() == 1 && ann.Count(E::DISCONNECTED) == 1; }));
    EXPECT_EQ(bob.masters[0].id, Id(bob));
    EXPECT_TRUE(bob.CallMasterOnly(mission, "OnRaceStart", engine::net::RpcTarget::All));
}

TEST_F(OnlineNet, RoomChangesFromAnyoneButTheMasterAreIgnoredEvenWhenRelayed) {
    engine::LogCapture log;
    RelayAllServer relay;  // carries out and relays every request: the receiver must check
    ASSERT_TRUE(relay.Start());
    port_ = relay.Port();
    TestMission& ann = Join("Ann");
    ASSERT_TRUE(TickUntil([&] { return InRoom(ann); }));
    TestMission& bob = Join("Bob");
    ASSERT_TRUE(TickUntil([&] { return InRoom(bob) && ann.connected.size() == 1; }));
    // The relay names its first member as master, so Ann holds the role for having joined first.
    ASSERT_TRUE(ann.Service().client().IsMasterClient());

    // Sent by hand, as a modified client would.
    auto& forger = bob.Service().client();
    // Calling the client directly goes round the master checks made by the room holder and by
    // CloseRoom.
    ASSERT_TRUE(forger.SetRoomProperties({{Matchmaker::ROOM_MAP_PROPERTY, NetValue("hijack")}}));
    ASSERT_TRUE(forger.SetRoomOpen(false));
    // Looks at the client's raw room, which does take in the forged values. This proves that the
    // messages arrived, so the empty lists checked below mean "ignored" and not "still on the
    // way".
    const auto forgedArrived = [](const TestMission& m) {
        const auto* room = m.Service().client().CurrentRoom();
        return !room->open &&
               room->properties.at(Matchmaker::ROOM_MAP_PROPERTY) == NetValue("hijack");
    };
    // The relay sends room changes back to their sender as well, so Bob's own client must ignore
    // them too.
    ASSERT_TRUE(TickUntil([&] { return forgedArrived(ann) && forgedArrived(bob); }));
    for (const TestMission* m : {&ann, &bob}) {
        EXPECT_TRUE(m->roomChanges.empty());
        EXPECT_TRUE(m->roomOpen.empty());
        // The raw room says "hijack" at this point while the holder still answers race_1, so game
        // code has to read the map through the holder.
        EXPECT_EQ(NetRoomHolder::With(m->ServicePtr()).Map(), "race_1")
            << "the game reads the master's map";
    }
    using engine::LogLevel;
    EXPECT_TRUE(log.Contains("Ignored room properties change from Bob, not the master client",
                             LogLevel::Warning));
    // Bob only closed the room. The message carries both flags, which is why the unchanged
    // "visible" is in the text.
    EXPECT_TRUE(
        log.Contains("Ignored room state change (closed, visible) from Bob, not the master client",
                     LogLevel::Warning));

    // The master's own changes still count, and name it.
    auto room = NetRoomHolder::With(ann.ServicePtr());
    room.SetMap("race_2");
    room.Save();
    EXPECT_TRUE(ann.CloseRoom());
    // Exactly one entry of each kind: the master's changes are added, and the forged ones have not
    // slipped in late.
    ASSERT_TRUE(TickUntil([&] { return bob.roomChanges.size() == 1 && bob.roomOpen.size() == 1; }));
    EXPECT_EQ(bob.roomChanges[0].first, Id(ann));
    EXPECT_EQ(NetRoomHolder::With(bob.ServicePtr()).Map(), "race_2");
    EXPECT_FALSE(bob.roomOpen[0]);
}

}  // namespace onlinetest
