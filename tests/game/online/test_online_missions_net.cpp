// Online missions between clients in one process, on a room server that relays master-only
// messages from anyone: what each receiver accepts itself (only the master starts the countdown
// and the game, each only in its own stage; item indices checked; the room's order decides
// who took an item) and chat lines whose sender argument lies.
#include "OnlineNetFixture.h"
#include "game/online/modes/MoneyPickupOnline.h"
#include "game/online/modes/OnlineFreeRide.h"

namespace onlinetest {

namespace {

class OnlineMissionsNet : public OnlineNet {
protected:
    // A server that checks nothing the missions must check themselves.
    void StartLaxServer() {
        server::ServerConfig config;
        config.masterOnlyCalls.clear();
        config.sceneCallsFromAnyone = {"Chat", "OnItemPickedUp", "StartCountDown", "OnRaceStart"};
        StartServer(config);
    }

    template <typename T>
    T& Mission(const std::string& nickname, int spawns, int viewId) {
        OnlineSettings settings;
        settings.port = port_;
        auto service = OnlineService::Create(settings);
        services_.push_back(service);
        auto* go = engine::GameObject::Create("mission_" + nickname);
        go->SetActive(false);
        auto* points = engine::GameObject::Create("Spawn", go->transform());
        for (int i = 0; i < spawns; ++i) engine::GameObject::Create("point", points->transform());
        for (int i = 0; i < 2; ++i)
            engine::GameObject::Create("item", go->transform())
                ->AddComponent<MoneyPickupOnlineItem>();
        auto* view = go->AddComponent<NetworkView>();
        view->sceneViewId = viewId;
        view->UseService(service);
        auto* m = go->AddComponent<T>();
        m->UseService(service);
        m->missionID = "mission_net";
        m->countdownDelay = 0;
        go->SetActive(true);
        m->CurrentPlayer().SetNickname(nickname);
        return *m;
    }

    static void Send(OnlineMission& from, const std::string& method,
                     engine::net::Values args = {}) {
        from.Service().client().Call(from.View()->id, method, engine::net::RpcTarget::All, args);
    }
};

}  // namespace

TEST_F(OnlineMissionsNet, OnlyTheMasterStartsEachStepAndOnlyOnce) {
    StartLaxServer();
    auto& a = Mission<MoneyPickupOnline>("A", 3, 2);
    auto& b = Mission<MoneyPickupOnline>("B", 3, 2);
    a.StartMission();
    ASSERT_TRUE(TickUntil([&] { return a.Service().client().InRoom(); }));
    b.StartMission();
    ASSERT_TRUE(TickUntil([&] {
        return b.Service().client().Players().size() == 2 &&
               a.Service().client().Players().size() == 2;
    }));
    ASSERT_TRUE(a.Service().client().IsMasterClient());

    // Not the master: nothing starts.
    Send(b, "StartCountDown");
    Send(b, "OnRaceStart");
    TickUntil([] { return false; }, 0.5);
    EXPECT_EQ(a.Stage(), MissionStage::CONNECTED);
    EXPECT_EQ(b.Stage(), MissionStage::CONNECTED);

    // The master starts the countdown; a repeat of it changes nothing (no second car).
    Send(a, "StartCountDown");
    ASSERT_TRUE(TickUntil([&] { return b.Stage() == MissionStage::COUNTDOWN; }));
    int countdowns = 0;
    auto listener = b.onMissionStageChanged.Subscribe(nullptr, [&](MissionStage s, game::Mission*) {
        countdowns += s == MissionStage::COUNTDOWN;
    });
    Send(a, "StartCountDown");
    ASSERT_TRUE(TickUntil([&] { return b.Stage() == MissionStage::PLAYING; }, 10));
    EXPECT_EQ(countdowns, 0);
    b.onMissionStageChanged.Unsubscribe(listener);

    // Items: an index past the end is ignored; two takers of one item, the first message wins.
    Send(b, "OnItemPickedUp", {engine::net::NetValue(int32_t{99})});
    Send(b, "OnItemPickedUp", {engine::net::NetValue(int32_t{0})});
    Send(a, "OnItemPickedUp", {engine::net::NetValue(int32_t{0})});
    ASSERT_TRUE(TickUntil([&] { return a.TakenBy(0) != 0 && b.TakenBy(0) != 0; }));
    TickUntil([] { return false; }, 0.3);
    EXPECT_EQ(a.TakenBy(0), b.TakenBy(0)) << "both saw the same order";
    EXPECT_EQ(a.CurrentReward + b.CurrentReward, 500) << "paid once";
}

TEST_F(OnlineMissionsNet, AChatLineWhoseSenderArgumentLiesIsDropped) {
    StartLaxServer();
    auto& a = Mission<OnlineFreeRide>("A", 4, 1);
    auto& b = Mission<OnlineFreeRide>("B", 4, 1);
    std::vector<std::string> heard;
    auto listener = a.onChat.Subscribe(
        nullptr, [&](const std::string& text, const NetPlayer&) { heard.push_back(text); });
    a.StartMission();
    ASSERT_TRUE(TickUntil([&] { return a.Stage() == MissionStage::PLAYING; }));
    b.StartMission();
    ASSERT_TRUE(TickUntil([&] { return a.Service().client().Players().size() == 2; }));
    const int32_t aId = static_cast<int32_t>(a.Service().client().LocalPlayerId());
    Send(b, "Chat", {engine::net::NetValue("I am A"), engine::net::NetValue(aId)});
    ASSERT_TRUE(b.SendChat("  hi  "));
    ASSERT_TRUE(TickUntil([&] { return !heard.empty(); }));
    TickUntil([] { return false; }, 0.3);
    EXPECT_EQ(heard, (std::vector<std::string>{"  hi  "}));
    a.onChat.Unsubscribe(listener);
}

}  // namespace onlinetest
