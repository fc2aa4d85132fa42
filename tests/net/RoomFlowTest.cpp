// The room service end to end on loopback: matchmaking, properties, master hand-over, network
// objects, streams, remote calls and a client that dies without a goodbye.
#include "NetTestSupport.h"
#include "engine/runtime/Log.h"

namespace nettest {

using RoomFlow = NetFixture;

// Ann hosts and Bob searches. The events recorded in `seen` add up over the whole test, so each
// wait names the running total, such as 2 for the second failed search, and not the number since
// the last step.
TEST_F(RoomFlow, TwoClientsMeetByExpectedPropertiesAndShareProperties) {
    StartServer();
    Peer& a = Connected("Ann");
    Peer& b = Connected("Bob");
    // Set before joining: travels with the join.
    b.client->SetLocalPlayerProperties(
        {{"player_car", NetValue("car_3")}, {"gp_id", NetValue("")}});
    ASSERT_TRUE(a.client->CreateRoom(RaceOptions("m1", 4)));
    EXPECT_FALSE(a.client->CreateRoom(RaceOptions("m1", 4)))
        << "a second request while one is in flight";
    // The one-request limit covers joins as well as creations: the create above is still
    // unanswered, so this is refused at the call and sends Ann no failure event.
    EXPECT_FALSE(a.client->JoinRandomRoom(RaceRoom("m1"), 4));
    ASSERT_TRUE(PumpUntil([&] { return a.client->InRoom(); }));
    EXPECT_FALSE(a.client->JoinRandomRoom(RaceRoom("m1"), 4)) << "already in a room";
    EXPECT_EQ(a.seen.Count("joined"), 1u);
    EXPECT_TRUE(a.client->IsMasterClient());
    EXPECT_EQ(a.client->CurrentRoom()->name, "room-1") << "named by the server";

    // Another map, or another maximum, does not match.
    ASSERT_TRUE(b.client->JoinRandomRoom(RaceRoom("m2"), 4));
    ASSERT_TRUE(PumpUntil([&] { return b.seen.Count("random failed") == 1; }));
    ASSERT_TRUE(b.client->JoinRandomRoom(RaceRoom("m1"), 8));
    ASSERT_TRUE(PumpUntil([&] { return b.seen.Count("random failed") == 2; }));
    ASSERT_TRUE(b.client->JoinRandomRoom(RaceRoom("m1"), 4));
    // Both sides are awaited because the two clients hear of the join separately. Bob being in the
    // room does not mean that Ann has heard of him yet, and `entered[0]` is read below.
    ASSERT_TRUE(PumpUntil([&] { return b.client->InRoom() && a.seen.entered.size() == 1; }));

    const NetRoom* room = b.client->CurrentRoom();
    EXPECT_EQ(room->name, "room-1");
    EXPECT_EQ(room->maxPlayers, 4);
    EXPECT_EQ(room->playerCount, 2u);
    EXPECT_EQ(room->properties.at("room_map").asString(), "m1");
    ASSERT_EQ(b.client->Players().size(), 2u);
    EXPECT_EQ(b.client->Players()[0].id, a.client->LocalPlayerId()) << "players in join order";
    EXPECT_EQ(b.client->Players()[0].nickname, "Ann");
    EXPECT_FALSE(b.client->IsMasterClient());
    EXPECT_EQ(a.seen.entered[0].properties.at("player_car").asString(), "car_3");
    EXPECT_EQ(a.seen.entered[0].nickname, "Bob");

    // Player properties merge per key; null deletes.
    ASSERT_TRUE(b.client->SetLocalPlayerProperties(
        {{"passed_distance", NetValue(12.5f)}, {"gp_id", NetValue()}}));
    // The sender gets a change event for its own properties too, so the wait covers both clients
    // before either view is checked.
    ASSERT_TRUE(PumpUntil(
        [&] { return a.seen.playerChanges.size() == 1 && b.seen.playerChanges.size() == 1; }));
    const NetPlayer* bAtA = a.client->FindPlayer(b.client->LocalPlayerId());
    ASSERT_NE(bAtA, nullptr);
    EXPECT_FLOAT_EQ(bAtA->properties.at("passed_distance").asFloat(), 12.5f);
    EXPECT_EQ(bAtA->properties.count("gp_id"), 0u);
    // This key was not part of the update, so it must survive the merge. From car_3 and an empty
    // gp_id, adding 12.5 and deleting gp_id leaves player_car and passed_distance.
    EXPECT_EQ(bAtA->properties.at("player_car").asString(), "car_3");
    EXPECT_EQ(b.client->LocalPlayerProperties().count("gp_id"), 0u);

    // Room properties from the master reach everyone.
    ASSERT_TRUE(a.client->SetRoomProperties({{"room_map", NetValue("m1b")}}));
    ASSERT_TRUE(PumpUntil([&] { return b.seen.roomChanges.size() == 1; }));
    EXPECT_EQ(b.client->CurrentRoom()->properties.at("room_map").asString(), "m1b");
    EXPECT_EQ(b.seen.roomChangeSenders, std::vector<uint32_t>{a.client->LocalPlayerId()});

    // Closing the room stops random joins.
    ASSERT_TRUE(a.client->SetRoomOpen(false));
    ASSERT_TRUE(PumpUntil([&] { return b.seen.Count("closed") == 1; }));
    EXPECT_EQ(b.seen.stateChangeSenders, std::vector<uint32_t>{a.client->LocalPlayerId()})
        << "the server names who closed it";
    Peer& c = Connected("Cid");
    // This search names no map, since room_map is m1b by now: a search for m1 would fail even if
    // the room were still open and would prove nothing about closing it.
    ASSERT_TRUE(c.client->JoinRandomRoom({}, 0));
    ASSERT_TRUE(PumpUntil([&] { return c.seen.Count("random failed") == 1; }));

    // A goodbye: the leaver hears it at once, the room soon after.
    b.client->Disconnect();
    ASSERT_TRUE(
        PumpUntil([&] { return b.seen.Count("disconnected") == 1 && a.seen.left.size() == 1; }));
    // A requested goodbye reports cause None and no "failed" event, which sets it apart from a
    // connection that could not be made, where both a cause and a failure are reported.
    EXPECT_EQ(b.seen.disconnects[0], DisconnectCause::None);
    EXPECT_EQ(b.seen.Count("failed"), 0u);
    EXPECT_FALSE(b.client->IsConnected());
}

// Covers the gap between sending a join and entering the room. Properties set in that gap must
// survive a failed join, show in the local view at once on entry, and reach the others as a change
// after the join.
TEST_F(RoomFlow, LocalPropertiesSetWhileAJoinIsInFlightAreKeptAndSent) {
    StartServer();
    Peer& a = Connected("Ann");
    Peer& b = Connected("Bob");
    // Taken before any room exists and used at the end to find Bob in Ann's room, so the test also
    // relies on the id staying the same across joins.
    const uint32_t bob = b.client->LocalPlayerId();
    b.client->SetLocalPlayerProperties(
        {{"player_car", NetValue("car_1")}, {"gp_id", NetValue("g1")}});

    // A join that fails: what was set meanwhile goes with the next one.
    ASSERT_TRUE(b.client->JoinRandomRoom(RaceRoom("m1"), 4));
    // No room exists yet, so the pending search is bound to fail. This key must stay in Bob's
    // table, to be merged with player_car and gp_id for the next join.
    ASSERT_TRUE(b.client->SetLocalPlayerProperties({{"level", NetValue(int32_t{3})}}));
    ASSERT_TRUE(PumpUntil([&] { return b.seen.Count("random failed") == 1; }));

    ASSERT_TRUE(a.client->CreateRoom(RaceOptions("m1", 4)));
    ASSERT_TRUE(PumpUntil([&] { return a.client->InRoom(); }));
    ASSERT_TRUE(b.client->JoinRandomRoom(RaceRoom("m1"), 4));
    // Proves that the join is still pending. If it had already finished, the next call would be an
    // ordinary change and the case under test would not occur.
    ASSERT_TRUE(b.client->IsBusy());
    // The join has already been encoded with the old table; a change and a deletion follow it.
    ASSERT_TRUE(b.client->SetLocalPlayerProperties(
        {{"player_car", NetValue("car_5")}, {"gp_id", NetValue()}}));
    // Worked through: car_1 and g1, plus level 3 from the failed attempt, then player_car becomes
    // car_5 and gp_id is deleted, which leaves two keys.
    const Properties expected{{"player_car", NetValue("car_5")}, {"level", NetValue(int32_t{3})}};

    ASSERT_TRUE(PumpUntil([&] { return b.client->InRoom(); }));
    // Checked before waiting for the change events, because the local view must not fall back to
    // the joined copy with car_1 even for a moment.
    EXPECT_EQ(b.client->LocalPlayerProperties(), expected)
        << "the local view keeps them on joining";
    ASSERT_NE(b.client->LocalPlayer(), nullptr);
    EXPECT_EQ(b.client->LocalPlayer()->properties, expected);

    // One event on each side: the new car and the deletion were set in one call and arrive as one
    // change.
    ASSERT_TRUE(PumpUntil(
        [&] { return a.seen.playerChanges.size() == 1 && b.seen.playerChanges.size() == 1; }));
    ASSERT_EQ(a.seen.entered.size(), 1u);
    // The recorded entry is a copy from the moment Bob came in, so it still shows car_1, while
    // `FindPlayer` below gives the current state with car_5.
    EXPECT_EQ(a.seen.entered[0].properties.at("player_car").asString(), "car_1")
        << "the join's copy";
    EXPECT_EQ(a.seen.entered[0].properties.at("level").asInt(), 3);
    EXPECT_EQ(a.client->FindPlayer(bob)->properties, expected) << "then the changes made meanwhile";
    // Checked again now that Bob's own change event has come back, since handling it must not undo
    // or double anything.
    EXPECT_EQ(b.client->LocalPlayerProperties(), expected);
}

TEST_F(RoomFlow, TheLobbyListsVisibleRoomsWithTheirListedProperties) {
    StartServer();
    Peer& a = Connected("Ann");
    Peer& b = Connected("Bob");
    const LobbyRef lobby{"", 3};
    ASSERT_TRUE(a.client->JoinLobby(lobby));
    ASSERT_TRUE(b.client->JoinLobby(lobby));
    ASSERT_TRUE(
        PumpUntil([&] { return a.seen.Count("lobby") == 1 && b.seen.Count("lobby") == 1; }));
    RoomOptions options = RaceOptions("m1", 4);
    // Added to the properties but not to those shown in the lobby, so it must be missing from the
    // listing below while room_map is present.
    options.properties["secret"] = NetValue(int32_t{1});
    ASSERT_TRUE(a.client->CreateRoom(options));
    ASSERT_TRUE(PumpUntil([&] { return a.client->InRoom(); }));
    Peer& c = Connected("Cid");
    RoomOptions hidden = RaceOptions("m1", 4);
    hidden.visible = false;
    // Cid has not joined a lobby, so the lobby is named here. Otherwise the room could be missing
    // from the list for being elsewhere and not for being invisible.
    ASSERT_TRUE(c.client->CreateRoom(hidden, lobby));
    ASSERT_TRUE(PumpUntil([&] { return c.client->InRoom(); }));

    // Asked for only after both rooms exist, so a list of one cannot be explained by the hidden
    // room arriving late.
    ASSERT_TRUE(b.client->RequestRoomList());
    ASSERT_TRUE(PumpUntil([&] { return !b.client->RoomList().empty(); }));
    ASSERT_EQ(b.client->RoomList().size(), 1u) << "the invisible room is not listed";
    const RoomInfo& listed = b.client->RoomList()[0];
    EXPECT_EQ(listed.playerCount, 1);
    EXPECT_EQ(listed.properties.count("secret"), 0u);
    EXPECT_EQ(listed.properties.at("room_map").asString(), "m1");
    // Another lobby does not see it, and random join looks only in its own lobby.
    ASSERT_TRUE(b.client->JoinRandomRoom(RaceRoom("m1"), 4, LobbyRef{"other", 3}));
    ASSERT_TRUE(PumpUntil([&] { return b.seen.Count("random failed") == 1; }));
    ASSERT_TRUE(b.client->JoinRandomRoom(RaceRoom("m1"), 4));
    ASSERT_TRUE(PumpUntil([&] { return b.client->InRoom(); }));
    // Cid's hidden room also has map m1 and a maximum of 4 in this lobby, so comparing names shows
    // that the random join passed it over.
    EXPECT_EQ(b.client->CurrentRoom()->name, a.client->CurrentRoom()->name);
}

TEST_F(RoomFlow, MasterHandsOverAndObjectsReplayToLateJoinersAndLeaveWithTheirOwner) {
    // Created before the server starts, so that the log checks at the end can search the lines of
    // the whole run.
    engine::LogCapture log;
    StartServer();
    Peer& a = Connected("Ann");
    Peer& b = Connected("Bob");
    MeetInRoom(a, b);
    auto carA =
        a.client->Instantiate("car_net_1", {1, 2, 3}, {0, 0, 0, 1}, 0, 2, {NetValue("blue")});
    ASSERT_TRUE(PumpUntil(
        [&] { return b.seen.instantiated.size() == 1; }));  // order across senders is the server's
    auto carB = b.client->Instantiate("car_net_2", {4, 5, 6}, {0, 0, 0, 1});
    // Both results must hold a value before `*carB` is read further down.
    ASSERT_TRUE(carA && carB);
    ASSERT_TRUE(PumpUntil(
        [&] { return a.seen.instantiated.size() == 2 && b.seen.instantiated.size() == 2; }));
    EXPECT_EQ(a.seen.instantiated[0].owner, a.client->LocalPlayerId())
        << "the creator sees its own creation";

    Peer& c = Connected("Cid");
    ASSERT_TRUE(c.client->JoinRoom(a.client->CurrentRoom()->name));
    // Cid joined after both cars were made, so these two events can only come from the replay. The
    // checks below rely on the replay keeping creation order, with Ann's car first.
    ASSERT_TRUE(PumpUntil([&] { return c.seen.instantiated.size() == 2; }));
    EXPECT_EQ(c.seen.instantiated[0].templateName, "car_net_1");
    EXPECT_EQ(c.seen.instantiated[0].viewCount, 2);
    EXPECT_EQ(c.seen.instantiated[0].position, (engine::Vector3{1, 2, 3}));
    EXPECT_EQ(c.seen.instantiated[0].data.at(0).asString(), "blue");
    EXPECT_EQ(c.seen.instantiated[1].owner, b.client->LocalPlayerId());
    EXPECT_EQ(c.client->Players().size(), 3u);

    // An explicit destroy reaches everyone.
    ASSERT_TRUE(b.client->Destroy(*carB));
    ASSERT_TRUE(
        PumpUntil([&] { return c.seen.destroyed.size() == 1 && a.seen.destroyed.size() == 1; }));

    // The master leaves: its objects go, the earliest joiner left takes over.
    const uint32_t aId = a.client->LocalPlayerId();
    ASSERT_TRUE(a.client->LeaveRoom());
    ASSERT_TRUE(PumpUntil([&] {
        return a.seen.Count("left") == 1 && c.seen.masters.size() == 1 &&
               b.seen.masters.size() == 1;
    }));
    EXPECT_EQ(a.seen.Count("master"), 2u) << "connected to master again after leaving";
    // The count includes Bob's explicit destroy from before, so index 0 is his car and index 1 is
    // Ann's, removed because its owner left.
    EXPECT_EQ(c.seen.destroyed.size(), 2u);
    EXPECT_EQ(c.seen.destroyed[1].owner, aId);
    ASSERT_EQ(c.seen.left.size(), 1u);
    EXPECT_EQ(c.seen.left[0].id, aId);
    // The join order was Ann, Bob, Cid; with Ann gone, Bob is the earliest one left.
    EXPECT_EQ(c.seen.masters[0].id, b.client->LocalPlayerId());
    EXPECT_TRUE(b.client->IsMasterClient());
    EXPECT_EQ(c.client->MasterClientId(), b.client->LocalPlayerId());
    EXPECT_TRUE(c.client->Objects().empty());
    EXPECT_TRUE(log.Contains("master of room 'room-1' is now player " +
                             std::to_string(b.client->LocalPlayerId())));
    EXPECT_TRUE(log.Contains("joined room 'room-1'"));
    EXPECT_TRUE(log.Contains("left room 'room-1'"));
}

TEST_F(RoomFlow, StreamsAndCallsArriveInOrderWithTheTrueSender) {
    StartServer();
    Peer& a = Connected("Ann");
    Peer& b = Connected("Bob");
    Peer& c = Connected("Cid");
    MeetInRoom(a, b);
    ASSERT_TRUE(c.client->JoinRandomRoom(RaceRoom("m1"), 4));
    ASSERT_TRUE(PumpUntil([&] { return c.client->InRoom() && b.seen.entered.size() == 1; }));
    auto car = a.client->Instantiate("car", {}, {});
    ASSERT_TRUE(PumpUntil([&] { return b.seen.instantiated.size() == 1; }));
    const ViewId view{a.client->LocalPlayerId(), *car, 0};

    const int kStreams = 40;
    for (int i = 0; i < kStreams; ++i) {
        // The counter i travels as the second value so that the receiver can check the order; the
        // 27 bytes only need to arrive at full length.
        a.client->SendStream(view,
                             {NetValue(Bytes(27, static_cast<uint8_t>(i))), NetValue(int32_t{i})});
        a.client->Service();
    }
    ASSERT_TRUE(a.client->Call(view, "Lights", RpcTarget::Others, {NetValue(true)}));
    ASSERT_TRUE(a.client->Call(view, "HornSounds", RpcTarget::All, {NetValue(false)}));
    // Order is kept per sender; let A's calls land before B speaks.
    ASSERT_TRUE(PumpUntil([&] { return b.seen.calls.size() == 2; }));
    // A chat line names its sender, which must be the sender itself.
    ASSERT_TRUE(b.client->Call(
        {0, 1, 0}, "Chat", RpcTarget::All,
        {NetValue(" hi "), NetValue(static_cast<int32_t>(b.client->LocalPlayerId()))}));
    ASSERT_TRUE(b.client->Call({0, 1, 0}, "OnItemPickedUp", RpcTarget::MasterClient,
                               {NetValue(int32_t{3})}));
    // Three calls each, by different routes: Bob and Cid get Lights, HornSounds and Chat, while
    // Ann gets HornSounds, Chat and the pickup meant for the master.
    ASSERT_TRUE(PumpUntil([&] {
        return b.seen.calls.size() == 3 && a.seen.calls.size() == 3 && c.seen.calls.size() == 3;
    }));
    // Streams may be lost, so there is no exact count to wait for. The extra pumping lets the late
    // ones land, and would also let a wrongly sent extra call show up in the lists below.
    PumpFor(0.05);

    // Streams: order kept (loopback should lose none, but sequenced means no duplicates and
    // no reordering even if one is lost), sender stamped by the server.
    ASSERT_GE(b.seen.streams.size(), static_cast<size_t>(kStreams * 9 / 10));
    // Starts below the first counter, so that stream 0 passes the strict comparison. A duplicate
    // or an older stream would fail it, while a gap is allowed.
    int last = -1;
    for (const auto& s : b.seen.streams) {
        EXPECT_EQ(s.sender, a.client->LocalPlayerId());
        EXPECT_EQ(s.view, view);
        EXPECT_GT(s.values.at(1).asInt(), last);
        EXPECT_EQ(s.values.at(0).asBytes().size(), 27u);
        last = s.values.at(1).asInt();
    }
    EXPECT_TRUE(a.seen.streams.empty()) << "a stream does not come back to its owner";

    // Calls: Others skips the sender, All includes it, MasterClient reaches only the master.
    std::vector<std::string> atB, atA;
    for (const auto& call : b.seen.calls) atB.push_back(call.method);
    for (const auto& call : a.seen.calls) atA.push_back(call.method);
    EXPECT_EQ(atB, (std::vector<std::string>{"Lights", "HornSounds", "Chat"}));
    EXPECT_EQ(atA, (std::vector<std::string>{"HornSounds", "Chat", "OnItemPickedUp"}));
    EXPECT_EQ(b.seen.calls[2].sender, b.client->LocalPlayerId());
    EXPECT_EQ(a.seen.calls[2].sender, b.client->LocalPlayerId());
    EXPECT_EQ(b.seen.calls[2].args.at(0).asString(), " hi ");
    EXPECT_EQ(a.seen.calls[0].sender, a.client->LocalPlayerId());
}

TEST_F(RoomFlow, AClientThatDiesMidRoomIsRemovedAfterTheTimeoutWithItsObjects) {
    engine::LogCapture log;
    StartServer();
    Peer& a = Connected("Ann");
    Peer& b = Connected("Bob");
    MeetInRoom(a, b);
    const uint32_t bId = b.client->LocalPlayerId();
    b.client->Instantiate("car", {}, {});
    ASSERT_TRUE(PumpUntil([&] { return a.seen.instantiated.size() == 1; }));
    // Ann leaves and returns so that she is the later joiner and Bob holds the master role when he
    // freezes. His removal then has to hand over that role as well as clear his car.
    ASSERT_TRUE(a.client->LeaveRoom());  // b becomes master, then dies
    ASSERT_TRUE(
        PumpUntil([&] { return b.client->IsMasterClient() && a.seen.Count("master") == 2; }));
    ASSERT_TRUE(a.client->JoinRoom("room-1"));
    // The second creation event is the same car again, replayed to Ann on her return.
    ASSERT_TRUE(PumpUntil([&] { return a.client->InRoom() && a.seen.instantiated.size() == 2; }));

    b.serviced = false;  // frozen: no acks, no goodbye
    ASSERT_TRUE(PumpUntil([&] { return a.seen.left.size() == 1; }, 5.0))
        << "the 0.8 s timeout removes it";
    EXPECT_EQ(a.seen.left[0].id, bId);
    ASSERT_EQ(a.seen.destroyed.size(), 1u);
    EXPECT_EQ(a.seen.destroyed[0].owner, bId);
    EXPECT_TRUE(a.client->IsMasterClient());
    EXPECT_EQ(a.client->Players().size(), 1u);
    EXPECT_TRUE(log.Contains("player " + std::to_string(bId) + " disconnected"));

    // A client that drops its end without a word goes the same way.
    Peer& c = Connected("Cid");
    ASSERT_TRUE(c.client->JoinRoom("room-1"));
    // Counts Bob's first entry and now Cid's; Ann's own return adds none.
    ASSERT_TRUE(PumpUntil([&] { return a.seen.entered.size() == 2; }));
    c.client->DropWithoutGoodbye();
    ASSERT_TRUE(PumpUntil([&] { return a.seen.left.size() == 2; }, 5.0));
}

TEST_F(RoomFlow, RatesFollowTheInjectedClock) {
    StartServer();
    double now = 100.0;
    NetClientSettings settings;
    // The clock reads `now` by reference, so changing the variable moves the client's time, and
    // real time spent pumping does not.
    settings.clock = [&] { return now; };
    Peer& a = AddClient("Ann", settings);
    a.client->SetSendRate(10);
    a.client->SetSerializationRate(5);
    ASSERT_TRUE(a.client->Connect("127.0.0.1", server_->Port()));
    ASSERT_TRUE(PumpUntil([&] { return a.seen.Count("master") == 1; }));
    ASSERT_TRUE(a.client->CreateRoom({}));
    // Requests wait for the next send tick: with the clock standing still nothing goes out.
    PumpFor(0.1);
    EXPECT_FALSE(a.client->InRoom());
    // At 10 sends a second the ticks are 0.1 s apart, so this step makes the next one due and
    // releases the waiting request.
    now += 0.1;
    ASSERT_TRUE(PumpUntil([&] { return a.client->InRoom(); }));

    // Ticks may already have been counted since the room was entered, so counting starts afresh
    // here.
    a.seen.serializeTicks = 0;
    for (int step = 0; step < 200; ++step) {  // 2 s of game time in 10 ms frames
        now += 0.01;
        a.client->Service();
    }
    // 200 steps of 0.01 s make 2 s, and 5 ticks a second give 10. The margin of 1 covers where the
    // first tick falls and the rounding of the added steps.
    EXPECT_NEAR(a.seen.serializeTicks, 10, 1);
}

TEST_F(RoomFlow, ConnectingToNothingFailsAfterTheConnectTimeout) {
    double now = 0;
    NetClientSettings settings;
    settings.clock = [&] { return now; };
    settings.connectTimeoutSeconds = 1.0;
    Peer& a = AddClient("Ann", settings);
    // `Connect` returning true means only that the attempt has begun; its failure arrives later as
    // events.
    ASSERT_TRUE(a.client->Connect("127.0.0.1", 9));  // discard port: nobody answers
    a.client->Service();
    // Jumps past the 1.0 s limit on the injected clock, so the test need not wait that long. The
    // `Service` call before it lets the client run once at time 0.
    now = 1.5;
    ASSERT_TRUE(PumpUntil([&] { return a.seen.Count("disconnected") == 1; }));
    EXPECT_EQ(a.seen.Count("failed"), 1u);
    EXPECT_EQ(a.seen.disconnects[0], DisconnectCause::ConnectFailed);
    EXPECT_FALSE(a.client->IsConnected());
}

}  // namespace nettest
