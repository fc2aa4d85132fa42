// Player properties between two clients: nickname, game-services id, car and the tuning text
// in pieces; a shorter text removes the old tail; what is set while joining is kept; spawn slots
// stay unique after a leave.
#include "OnlineNetFixture.h"

namespace onlinetest {

TEST_F(OnlineNet, PlayerPropertiesAndTuningTextReachTheOtherSide) {
    StartServer();
    TestMission& ann = Join("Ann");
    ASSERT_TRUE(TickUntil([&] { return InRoom(ann); }));
    TestMission& bob = Join("Bob");
    ASSERT_TRUE(TickUntil([&] { return InRoom(bob) && ann.connected.size() == 1; }));

    // A tuning text long enough for three pieces, with a pair of surrogates on a boundary.
    const std::string tuning = "{\"Number\":\"" + std::string(243, 'N') + "\xF0\x9F\x9A\x97" +
                               std::string(300, '7') + "\"}";
    NetPlayerHolder& me = ann.CurrentPlayer();
    me.SetCar("car_5");
    me.SetGameServicesID("g-ann");
    me.SetPassedDistance(42.5f);
    me.SetTuningState(tuning);
    me.Save();
    const uint32_t annId = Id(ann);
    ASSERT_TRUE(TickUntil([&] { return Seen(bob, annId).TuningState() == tuning; }));
    const NetPlayerHolder seen = Seen(bob, annId);
    EXPECT_EQ(seen.Nickname(), "Ann");
    EXPECT_EQ(seen.GameServicesID(), "g-ann");
    EXPECT_EQ(seen.Car(), "car_5");
    EXPECT_EQ(seen.PassedDistance(), 42.5f);
    EXPECT_EQ(seen.tuningState, tuning) << "With fills the fields from the live values";
    EXPECT_TRUE(seen.PublishedProperties().count("tuning_state_part2"));

    me.SetTuningState("{\"Number\":\"A\"}");
    me.Save();
    ASSERT_TRUE(TickUntil([&] { return Seen(bob, annId).TuningState() == "{\"Number\":\"A\"}"; }));
    const auto props = Seen(bob, annId).PublishedProperties();
    EXPECT_FALSE(props.count("tuning_state_part1"));
    EXPECT_FALSE(props.count("tuning_state_part2"));

    // Someone who never published a nickname is shown by the default one.
    auto ghost = OnlineService::Create(OnlineSettings{"127.0.0.1", port_});
    services_.push_back(ghost);
    ghost->client().Connect("127.0.0.1", port_);
    ASSERT_TRUE(TickUntil([&] {
        ghost->Service();
        if (ghost->client().IsConnected() && !ghost->client().InRoom() && !ghost->client().IsBusy())
            ghost->client().JoinRandomRoom(
                Matchmaker::GenerateRoomProperties(RoomType::GENERIC, "race_1"), 4,
                Matchmaker::Lobby());
        return ann.connected.size() == 2;
    }));
    EXPECT_EQ(Seen(ann, ann.connected[1].id).Nickname(), "Blaster!");
}

TEST_F(OnlineNet, PropertiesSetWhileTheJoinIsUnderWayReachTheRoomAndStay) {
    StartServer();
    TestMission& ann = Join("Ann");
    ASSERT_TRUE(TickUntil([&] { return InRoom(ann); }));
    TestMission& bob = Join("Bob");
    ASSERT_TRUE(TickUntil([&] { return bob.Service().client().IsBusy(); }))
        << "the join is on its way";
    NetPlayerHolder& me = bob.CurrentPlayer();
    me.SetCar("car_7");
    me.SetGameServicesID("g-bob");
    me.Save();

    ASSERT_TRUE(TickUntil([&] { return InRoom(bob) && Seen(ann, Id(bob)).Car() == "car_7"; }));
    EXPECT_EQ(bob.ownPropertiesAtJoin.at(NetPlayerHolder::PLAYER_CAR_PROPERTY), NetValue("car_7"))
        << "the server's older copy does not replace them";
    EXPECT_EQ(Seen(ann, Id(bob)).GameServicesID(), "g-bob");
    EXPECT_EQ(Seen(ann, Id(bob)).Nickname(), "Bob");
    EXPECT_EQ(me.Car(), "car_7");
    EXPECT_EQ(Seen(bob, Id(bob)).Car(), "car_7");
}

TEST_F(OnlineNet, SpawnSlotsNeverCollideAfterSomeoneLeaves) {
    StartServer();
    std::vector<TestMission*> players;
    for (const char* name : {"Ann", "Bob", "Cid"}) {
        players.push_back(&Join(name, "race_1", 6));
        TestMission& p = *players.back();
        // ROOM_JOINED handlers can rely on the slot being set already.
        ASSERT_TRUE(TickUntil([&] { return InRoom(p); }));
        EXPECT_EQ(p.CurrentPlayer().Spawn(), static_cast<int>(players.size() - 1)) << name;
        ASSERT_TRUE(TickUntil(
            [&] { return Seen(*players[0], Id(p)).Spawn() == p.CurrentPlayer().Spawn(); }));
    }
    TestMission& ann = *players[0];
    TestMission& cid = *players[2];

    players[1]->Disconnect();  // Bob, slot 1
    ASSERT_TRUE(
        TickUntil([&] { return ann.disconnected.size() == 1 && cid.disconnected.size() == 1; }));
    TestMission& dee = Join("Dee", "race_1", 6);
    ASSERT_TRUE(TickUntil([&] { return InRoom(dee); }));
    EXPECT_EQ(dee.CurrentPlayer().Spawn(), 1) << "the free slot, not the player count minus one";
    ASSERT_TRUE(TickUntil([&] { return Seen(ann, Id(dee)).Spawn() == 1; }));

    // Two joins at once may each see the other without a slot yet and pick the same one;
    // the later one moves on, so the slots settle distinct.
    TestMission& eve = Join("Eve", "race_1", 6);
    TestMission& gus = Join("Gus", "race_1", 6);
    ASSERT_TRUE(TickUntil([&] {
        const int e = Seen(ann, Id(eve)).Spawn(), g = Seen(ann, Id(gus)).Spawn();
        return InRoom(eve) && InRoom(gus) && e >= 3 && g >= 3 && e != g && e + g == 7 &&
               eve.CurrentPlayer().Spawn() == e && gus.CurrentPlayer().Spawn() == g;
    }));

    // A slot is an index only when it fits the spawn points there are.
    EXPECT_EQ(cid.CurrentPlayer().SpawnIndex(3), std::optional<size_t>(2));
    EXPECT_EQ(cid.CurrentPlayer().SpawnIndex(2), std::nullopt);
}

}  // namespace onlinetest
