// Holders and matchmaker requests without a server: defaults, what Save publishes, and the
// requests that must be refused with no callback.
#include <gtest/gtest.h>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/online/Matchmaker.h"
#include "game/online/MatchmakerBehaviour.h"
#include "game/online/OnlineService.h"

using namespace game;
using engine::net::NetValue;

// Room type and map are also listed as lobby properties, the names that a random join can be
// matched on.
TEST(Matchmaker, RoomOptionsListTypeAndMapInTheLobby) {
    const auto options = Matchmaker::GenerateRoomOptions(RoomType::TIME_TRIAL, "pickup_3", 4);
    // The type is sent as its enum number, 5 for TIME_TRIAL, so renumbering the enum would change
    // what other players read.
    EXPECT_EQ(options.properties.at("room_type"), NetValue(int32_t{5}));
    EXPECT_EQ(options.properties.at("room_map"), NetValue("pickup_3"));
    EXPECT_EQ(options.lobbyProperties, (std::vector<std::string>{"room_type", "room_map"}));
    EXPECT_EQ(options.maxPlayers, 4);
    EXPECT_TRUE(options.open);
    EXPECT_TRUE(options.visible);
    EXPECT_TRUE(options.name.empty());
    EXPECT_EQ(Matchmaker::Lobby(), (engine::net::LobbyRef{"", 3}));
    EXPECT_TRUE(Matchmaker::IsMasterOnlyCall("StartCountDown"));
    EXPECT_TRUE(Matchmaker::IsMasterOnlyCall("OnRaceStart"));
    EXPECT_FALSE(Matchmaker::IsMasterOnlyCall("Chat"));
}

// Setters only stage a value; getters read what was last published, and Save moves the one to the
// other. Each default is therefore checked before the first Save.
TEST(NetPlayerHolder, DefaultsAndWhatSavePublishes) {
    auto service = OnlineService::Create();
    NetPlayerHolder& me = service->LocalPlayerHolder();
    EXPECT_EQ(me.Nickname(), "Blaster!");
    EXPECT_EQ(me.Car(), "");
    EXPECT_EQ(me.GameServicesID(), "");
    EXPECT_EQ(me.PassedDistance(), 0.0f);
    EXPECT_EQ(me.TuningState(), "");
    EXPECT_EQ(me.Spawn(), -1);
    // While Spawn is -1 no slot has been given, so there is no index to use even with 8 spawn
    // points.
    EXPECT_FALSE(me.SpawnIndex(8));

    me.SetNickname("Zed");
    me.SetCar("car_2");
    me.SetPassedDistance(12.5f);
    me.SetTuningState(std::string(600, 't'));
    EXPECT_EQ(me.Nickname(), "Blaster!") << "setters change only what is published next";
    me.Save();  // before any room: kept and sent with the next join
    EXPECT_EQ(me.Nickname(), "Zed");
    EXPECT_EQ(me.Car(), "car_2");
    EXPECT_EQ(me.PassedDistance(), 12.5f);
    EXPECT_EQ(me.TuningState(), std::string(600, 't'));
    // The 600 characters do not fit in one property: they are split over tuning_state_part0 to
    // part2, which makes three entries beside the four others.
    EXPECT_EQ(me.GenerateProperties().size(), 4u + 3u);

    // A shorter text must also remove the parts it no longer needs, or readers would join "short"
    // to the tail of the old one. An empty text removes part0 as well.
    me.SetTuningState("short");
    me.Save();
    const auto published = me.PublishedProperties();
    EXPECT_EQ(me.TuningState(), "short");
    EXPECT_FALSE(published.count("tuning_state_part1"));
    EXPECT_FALSE(published.count("tuning_state_part2"));
    me.SetTuningState("");
    me.Save();
    EXPECT_EQ(me.TuningState(), "");
    EXPECT_FALSE(me.PublishedProperties().count("tuning_state_part0"));
}

TEST(NetRoomHolder, OutsideARoomReadsDefaultsAndIsNotFull) {
    auto service = OnlineService::Create();
    auto room = NetRoomHolder::With(service);
    EXPECT_EQ(room.Type(), RoomType::UNDEFINED);
    EXPECT_EQ(room.Map(), "map_undefined");
    EXPECT_FALSE(room.Full());
    room.SetType(RoomType::GENERIC);
    room.Save();  // nothing to save into; no crash
    // The GENERIC set above does not show, since the getters read the room and there is none.
    EXPECT_EQ(room.ToString(), "Room  type UNDEFINED map map_undefined");
}

TEST(MatchmakerBehaviour, RequestsWithoutAConnectionAreRefusedButRemembered) {
    engine::World::Reset();
    auto service = OnlineService::Create();
    struct Recorder : MatchmakerBehaviour {
        std::vector<MatchmakerEventType> events;
        void OnMatchmakerEvent(MatchmakerEventType e, const MatchmakerArgument&) override {
            events.push_back(e);
        }
    };
    auto* go = engine::GameObject::Create("mission");
    // The object stays inactive until UseService has run, so the component wakes up with this
    // service already in place.
    go->SetActive(false);
    auto* m = go->AddComponent<Recorder>();
    m->UseService(service);
    go->SetActive(true);
    EXPECT_FALSE(m->JoinRace(RoomType::GENERIC, "race_1", 3));
    // The request is refused, yet its type, map and size are kept on the behaviour.
    EXPECT_EQ(m->tempRoomType, RoomType::GENERIC);
    EXPECT_EQ(m->tempRoomMap, "race_1");
    EXPECT_EQ(m->tempMaxPlayers, 3);
    EXPECT_FALSE(m->CreateRace(RoomType::GENERIC, "race_1", 3));
    EXPECT_FALSE(m->CloseRoom());
    EXPECT_FALSE(m->CallMasterOnly({0, 1, 0}, "StartCountDown", engine::net::RpcTarget::All));
    // A few ticks give a late callback the chance to arrive. Without them the empty list would
    // only prove that nothing was raised during the calls themselves.
    for (int i = 0; i < 3; ++i) engine::World::Get().Tick(0.02f);
    EXPECT_TRUE(m->events.empty());
    engine::World::Reset();
}
