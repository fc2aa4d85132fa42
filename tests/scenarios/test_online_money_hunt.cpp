// The online money hunt through the shipped server: a full room counts down and starts on the
// master's word, an item goes to the one who took it and vanishes for both, a third player gets
// a room of his own and, alone, the no-game popup; forged messages and a master who leaves
// during the countdown.
#include <algorithm>

#include "test_online_support.h"

using namespace onlinescenario;

namespace {

constexpr int kTimeTrial = 5;  // the money hunt's room type
const engine::net::ViewId kHuntView{0, 2, 0};

// Drives through money item 0 (at 152.8, -20) and back out, again and again: it is taken the
// first time the hunt is on.
std::string Collector() {
    std::string s = "wait 2\n";
    for (int i = 0; i < 25; ++i)
        s += "teleport car 152.8 0.7 -20\nwait 0.8\nteleport car 152.8 0.7 -36\nwait 0.8\n";
    return s + "wait 60\n";
}

// A hunt of 2 s, looking at the on-foot player twice a second.
std::string ShortHuntWatchingThePlayer() {
    std::string s = "set \"Online Money Hunt\" MoneyPickupOnline missionTime 2\n";
    for (int i = 0; i < 60; ++i) s += "inspect Player\nwait 0.5\n";
    return s;
}

// Whether the on-foot player's motor was on, in each look between the lines holding `from` and
// `to` (the end of the output when `to` is empty).
std::vector<bool> MotorOn(const Game& game, const std::string& from, const std::string& to) {
    std::vector<bool> out;
    bool inside = false;
    for (const auto& line : game.Lines("")) {
        if (line.find(from) != std::string::npos) inside = true;
        if (!to.empty() && line.find(to) != std::string::npos) inside = false;
        if (!inside || line.find("\"inspect\"") == std::string::npos) continue;
        const auto look = nlohmann::json::parse(line);
        for (const auto& c : look["components"])
            if (c.value("type", "") == "CharacterMotor") out.push_back(c.value("enabled", false));
    }
    return out;
}

int PlayerOf(const std::string& joinedLine) {
    // "... taken by player N; ..."
    const size_t at = joinedLine.find("by player ");
    return at == std::string::npos ? -1 : std::atoi(joinedLine.c_str() + at + 10);
}

}  // namespace

TEST(OnlineMoneyHunt, FullRoomCountsDownAndTheTakerIsPaid) {
    auto server = StartServer();
    Game a(server->Port(), "money_hunt", "Alpha", Collector());
    ASSERT_TRUE(a.Line({"Joined room as player 1 of 1"}, kStart)) << a.Output();
    Game b(server->Port(), "money_hunt", "Bravo",
           "wait 1\ninspect \"Online Money Hunt Canvas/Game/Reward\"\nwait 120\n");
    ASSERT_TRUE(b.Line({"Joined room as player 2 of 2"}, kStart)) << b.Output();

    // The room is full: the master closes it and counts everyone down; the game starts on
    // its "OnRaceStart" about 4 s later.
    auto countdown = b.Line({"Stage changed COUNTDOWN"});
    auto playing = b.Line({"Stage changed PLAYING"}, 20);
    ASSERT_TRUE(countdown && playing) << b.Output();
    EXPECT_NEAR(static_cast<double>(Stamp(*playing) - Stamp(*countdown)), 4000.0, 900.0);
    EXPECT_NE(server->Log().find("closed to joins by player"), std::string::npos);
    auto reward = b.Line({"\"inspect\"", "Game/Reward"});
    ASSERT_TRUE(reward) << b.Output();
    EXPECT_EQ(Field(nlohmann::json::parse(*reward), "Text", "text"), "0 - 1000");

    // A drives through item 0: gone at both, 500 for A, nothing for B.
    auto atA = a.Line({"Item 0 taken by player", "collected 500"});
    ASSERT_TRUE(atA) << a.Output();
    auto atB = b.Line({"Item 0 taken by player", "collected 0"});
    ASSERT_TRUE(atB) << b.Output();
    EXPECT_EQ(PlayerOf(*atA), PlayerOf(*atB));
    a.Drain(2);
    EXPECT_EQ(a.Lines("Item 0 taken").size(), 1u) << "driving through it again takes nothing";

    // A third player finds the room closed and makes his own; alone, with a wait of 2 s, he
    // is told there is no game.
    Game c(server->Port(), "money_hunt", "Charlie",
           "set \"Online Money Hunt\" MoneyPickupOnline maxWailingTime 2\nwait 60\n");
    ASSERT_TRUE(c.Line({"Joined room as player 1 of 1"}, kStart)) << c.Output();
    EXPECT_TRUE(c.Line({"Popup online_no_game_title: online_no_game_message"}, 10)) << c.Output();
    EXPECT_TRUE(c.Line({"Mission [money_hunt] : Failed"}, 2)) << c.Output();
}

TEST(OnlineMoneyHunt, ForgedMessagesFromAnotherPlayerChangeNothing) {
    auto server = StartServer();
    Game a(server->Port(), "money_hunt", "Alpha", "wait 120\n");
    ASSERT_TRUE(a.Line({"Joined room as player 1 of 1"}, kStart)) << a.Output();
    RawClient cheat;
    ASSERT_TRUE(cheat.JoinRoom(server->Port(), kTimeTrial, "money_hunt", 2));
    ASSERT_TRUE(a.Line({"Stage changed COUNTDOWN"})) << a.Output();
    ASSERT_TRUE(cheat.Until(
        [&] {
            return std::count(cheat.listener.calls.begin(), cheat.listener.calls.end(),
                              "OnRaceStart") > 0;
        },
        20));
    ASSERT_TRUE(a.Line({"Stage changed PLAYING"})) << a.Output();

    // Not the master: the server refuses its "StartCountDown"; an item that does not exist is
    // relayed, and the game ignores it.
    auto& client = cheat.client;
    ASSERT_TRUE(client.Call(kHuntView, "StartCountDown", engine::net::RpcTarget::All));
    ASSERT_TRUE(client.Call(kHuntView, "OnItemPickedUp", engine::net::RpcTarget::All,
                            {NetValue(int32_t{99})}));
    EXPECT_TRUE(cheat.Until([&] { return !cheat.listener.refusals.empty(); }));
    EXPECT_EQ(cheat.listener.refusals.front(), engine::net::ErrorCode::NotMaster);
    EXPECT_TRUE(a.Line({"Ignored item 99", "there is no such item"})) << a.Output();
    a.Drain(1);
    EXPECT_EQ(a.Lines("Stage changed COUNTDOWN").size(), 1u);
    EXPECT_FALSE(a.Has({"collected 500"}));
}

TEST(OnlineMoneyHunt, TheOthersStartWhenTheMasterLeavesDuringTheCountdown) {
    auto server = StartServer();
    RawClient master;
    ASSERT_TRUE(master.CreateRoom(server->Port(), kTimeTrial, "money_hunt", 2));
    Game a(server->Port(), "money_hunt", "Alpha", ShortHuntWatchingThePlayer());
    ASSERT_TRUE(a.Line({"Joined room as player 2 of 2"}, kStart)) << a.Output();
    ASSERT_TRUE(master.Until([&] { return master.listener.entered > 0; }));
    ASSERT_TRUE(master.client.SetRoomOpen(false));
    ASSERT_TRUE(master.client.Call(kHuntView, "StartCountDown", engine::net::RpcTarget::All));
    master.client.SendNow();
    master.Until([] { return false; }, 0.2);
    ASSERT_TRUE(a.Line({"Countdown 2"})) << a.Output();
    master.client.Disconnect();
    master.Until([] { return false; }, 0.3);
    // A is the master now and starts the game itself when its countdown is over.
    EXPECT_TRUE(a.Line({"Stage changed PLAYING"}, 15)) << a.Output();

    // While the hunt runs he can only drive: walking is off from its start to its end (2 s of
    // play), and on again after it.
    ASSERT_TRUE(a.Line({"Mission [money_hunt] : Finished"}, 10)) << a.Output();
    a.Drain(1.2);
    const auto during = MotorOn(a, "Stage changed STARTED", "Mission [money_hunt] : Finished");
    const auto after = MotorOn(a, "Mission [money_hunt] : Finished", "");
    ASSERT_FALSE(during.empty() || after.empty()) << a.Output();
    EXPECT_EQ(std::count(during.begin(), during.end(), true), 0);
    EXPECT_EQ(std::count(after.begin(), after.end(), false), 0);
}
