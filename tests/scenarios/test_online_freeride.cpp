// Online free ride through the shipped server and headless games on loopback: a car and its
// lamps, signals and horn seen from another game, a forged signal, a killed game, the chat,
// its unread badge and the room's occupancy, and a full server.
#include <chrono>
#include <thread>

#include "GameScript.h"
#include "test_online_support.h"

using namespace onlinescenario;
using engine::net::NetValue;

namespace {

const char* kCanvas = "\"Online Free Ride Canvas\"";
const char* kField = "\"Online Free Ride Canvas/Game/Chat/Message\"";

// Spawn slot 0 of the free ride is at (78.8, 0.7, -62); the owner's car is moved 6 m (a jump
// for the copy) and then 4 m (a slide), and its lamps, signals and horn go on and off, over
// and over, so a game that joins at any moment sees each of them.
std::string OwnerScript() {
    std::string s = "wait 3\n";
    for (int i = 0; i < 10; ++i) {
        s += "teleport car 78.8 0.7 -62\nwait 0.8\n";
        s += "teleport car 78.8 0.7 -56\nwait 0.8\n";
        s += "teleport car 78.8 0.7 -52\nwait 0.8\n";
        s += "call \"Car Canvas\" CarCanvas OnLightsEnabled true\nwait 0.4\n";
        s += "call \"Car Canvas\" CarCanvas OnLightsEnabled false\n";
        s += "call \"Car Canvas\" CarCanvas OnLeftBlinkerEnabled true\nwait 0.4\n";
        s += "call \"Car Canvas\" CarCanvas OnLeftBlinkerEnabled false\n";
        s += "call \"Car Canvas\" CarCanvas OnHornEnabled true\nwait 0.4\n";
        s += "call \"Car Canvas\" CarCanvas OnHornEnabled false\n";
        s += "hold brake 1\nwait 0.4\nhold brake 0\nwait 0.4\n";
    }
    return s + "wait 60\n";
}

// The latest time an owner's event went out before `receivedAt`.
long long SentBefore(const std::vector<std::string>& sent, long long receivedAt) {
    long long best = -1;
    for (const auto& line : sent)
        if (long long t = Stamp(line); t <= receivedAt && t > best) best = t;
    return best;
}

}  // namespace

TEST(OnlineFreeRide, CarsSignalsForgeryAndAKilledGame) {
    auto server = StartServer("\"peerTimeoutMs\": 3000");
    Game a(server->Port(), "free_ride", "Alpha", OwnerScript());
    ASSERT_TRUE(a.Line({"Joined room as player 1"}, kStart)) << a.Output();
    Game b(server->Port(), "free_ride", "Bravo", "wait 120\n");
    ASSERT_TRUE(b.Line({"Joined room as player 2"}, kStart)) << b.Output();

    // A's car appears at B, named after its owner.
    ASSERT_TRUE(b.Line({"Instantiate Hatchback"})) << b.Output();
    // Moved 6 m, the copy jumps in one frame; moved 4 m, it slides.
    EXPECT_TRUE(b.Line({"Copy Hatchback_Alpha was 6.0 m", "jumped"})) << b.Output();
    EXPECT_TRUE(b.Line({"Copy Hatchback_Alpha was 4.", "slid"})) << b.Output();
    // Lights, blinkers, horn and brake lights reach B within about 300 ms of going out.
    for (const std::string event : {"Lights", "LeftBlinker", "HornSounds", "Brake"}) {
        auto seen = b.Line({"Copy Hatchback_Alpha: " + event + " on"});
        ASSERT_TRUE(seen) << event << "\n" << b.Output();
        a.Drain();
        const long long sent = SentBefore(a.Lines("Car event " + event + " on"), Stamp(*seen));
        ASSERT_GE(sent, 0) << event << " was never sent\n" << a.Output();
        EXPECT_LT(Stamp(*seen) - sent, 400) << event;
        RecordProperty(event + "_ms", std::to_string(Stamp(*seen) - sent));
    }

    // A third party's "Lights" about A's car is refused by the server and changes nothing.
    RawClient cheat;
    ASSERT_TRUE(cheat.JoinRoom(server->Port(), 6, "free_ride", 8));
    ASSERT_TRUE(cheat.Until([&] { return !cheat.client.Objects().empty(); }));
    const auto alphaCar = cheat.client.Objects().front();
    const auto before = b.Lines("Copy Hatchback_Alpha: Lights").size();
    const size_t aSentBefore = a.Lines("Car event Lights").size();
    ASSERT_TRUE(cheat.client.Call({alphaCar.owner, alphaCar.object, 0}, "Lights",
                                  engine::net::RpcTarget::Others, {NetValue(true)}));
    EXPECT_TRUE(cheat.Until([&] { return !cheat.listener.refusals.empty(); }));
    cheat.Until([] { return false; }, 1.0);
    b.Drain(0.5);
    a.Drain();
    const auto lightsAtB = b.Lines("Copy Hatchback_Alpha: Lights").size() - before;
    const auto lightsFromA = a.Lines("Car event Lights").size() - aSentBefore;
    EXPECT_LE(lightsAtB, lightsFromA) << "B changed its copy without A asking";

    // A is killed: within 10 s B sees it gone, car and all.
    const auto killed = std::chrono::steady_clock::now();
    a.Kill();
    ASSERT_TRUE(b.Line({"Player disconnected Alpha"}, 15)) << b.Output();
    EXPECT_LT(std::chrono::steady_clock::now() - killed, std::chrono::seconds(10));
    EXPECT_TRUE(b.Line({"Removed Hatchback_Alpha"}, 2)) << b.Output();
}

TEST(OnlineFreeRide, ChatBadgeAndOccupancy) {
    // Chat is rate-limited; this room lets one game send a hundred lines at once.
    auto server = StartServer("\"chatPerSecond\": 1000, \"burstChat\": 200");
    Game a(server->Port(), "free_ride", "Alpha", "wait 120\n");
    ASSERT_TRUE(a.Line({"Joined room as player 1"}, kStart)) << a.Output();
    const std::string send = std::string("call ") + kCanvas + " OnlineFreeRideUI SendChatMessage\n";
    Game b(server->Port(), "free_ride", "Bravo",
           std::string("wait 1\nset ") + kField + " InputField text \"  hi  \"\n" + send + "set " +
               kField + " InputField text \"   \"\n" + send + "inspect " + kField + "\nwait 120\n");
    ASSERT_TRUE(b.Line({"Joined room as player 2"}, kStart)) << b.Output();

    // Sent with its spaces; it arrives so at both, unread only at the other game.
    EXPECT_TRUE(a.Line({"Chat from Bravo: \"  hi  \" (unread 1)"})) << a.Output();
    EXPECT_TRUE(b.Line({"Chat from Bravo: \"  hi  \" (unread 0)"})) << b.Output();
    // A line of spaces is not sent and stays in the field.
    auto field = b.Line({"\"inspect\"", "Chat/Message"});
    ASSERT_TRUE(field) << b.Output();
    EXPECT_EQ(Field(nlohmann::json::parse(*field), "InputField", "text"), "   ");

    std::string lines = "wait 1\ninspect \"Online Free Ride Canvas/HUD/Players\"\n";
    for (int i = 1; i <= 100; ++i)
        lines += "set " + std::string(kField) + " InputField text \"line " + std::to_string(i) +
                 "\"\n" + send;
    Game c(server->Port(), "free_ride", "Charlie", lines + "wait 120\n");
    ASSERT_TRUE(c.Line({"Joined room as player 3"}, kStart)) << c.Output();
    auto players = c.Line({"\"inspect\"", "HUD/Players"});
    ASSERT_TRUE(players) << c.Output();
    EXPECT_EQ(Field(nlohmann::json::parse(*players), "Text", "text"), "3 / 8");

    // B's badge counts C's lines: 99, then 99+.
    EXPECT_TRUE(b.Line({"Chat from Charlie: \"line 99\" (unread 99)"})) << b.Output();
    EXPECT_TRUE(b.Line({"Chat from Charlie: \"line 100\" (unread 99+)"})) << b.Output();
    EXPECT_FALSE(b.Has({"Chat from Bravo: \"   \""}));
}

TEST(OnlineFreeRide, AFullServerSaysSo) {
    auto server = StartServer("\"maxConnections\": 1");
    Game a(server->Port(), "free_ride", "Alpha", "wait 60\n");
    ASSERT_TRUE(a.Line({"Joined room as player 1"}, kStart)) << a.Output();
    Game b(server->Port(), "free_ride", "Bravo", "wait 60\n");
    EXPECT_TRUE(b.Line({"online_server_full"}, kStart)) << b.Output();
}

// A looks at the screen twice a second; B's car stands 7 m ahead of A's (spawn slots 0 and 1 of
// the east street, both facing north) until B drives off 200 m up the street.
TEST(OnlineFreeRide, AnotherPlayersNicknameFloatsOverHisCarWhileNearAndAhead) {
    auto server = StartServer();
    std::string looks = "wait 1\n";
    for (int i = 0; i < 70; ++i) looks += "ui\nwait 0.5\n";
    Game a(server->Port(), "free_ride", "Alpha", looks + "wait 60\n");
    ASSERT_TRUE(a.Line({"Joined room as player 1"}, kStart)) << a.Output();
    Game b(server->Port(), "free_ride", "Bravo", "wait 5\nteleport car 78.8 0.7 150\nwait 60\n");
    ASSERT_TRUE(b.Line({"Joined room as player 2"}, kStart)) << b.Output();
    ASSERT_TRUE(a.Line({"Instantiate Hatchback"})) << a.Output();
    ASSERT_TRUE(a.Line({"Copy Hatchback_Bravo was", "jumped"}, 20)) << a.Output();
    a.Drain(1.5);

    const std::string plate = "Nameplates Canvas/Plate Bravo";
    bool shown = false, ownPlate = false;
    for (const auto& line : a.Lines("")) {
        if (line.rfind("{\"ui\"", 0) != 0) continue;
        const auto ui = nlohmann::json::parse(line);
        ownPlate = ownPlate || scenario::UiShown(ui, "Nameplates Canvas/Plate Alpha");
        const auto* name = scenario::UiElement(ui, plate + "/Name");
        if (!name) continue;
        EXPECT_EQ((*name)["text"], "Bravo");
        // Over the car ahead: about the middle of the screen across, above the middle, and of
        // a size one reads (at least 14 px tall on this 1280 x 720 screen).
        const auto& rect = (*name)["rect"];
        const float w = ui["ui"]["screen"][0], h = ui["ui"]["screen"][1];
        const float cx = rect[0].get<float>() + rect[2].get<float>() / 2;
        const float cy = rect[1].get<float>() + rect[3].get<float>() / 2;  // from the top
        EXPECT_NEAR(cx, w / 2, w * 0.2f) << line.substr(0, 300);
        EXPECT_LT(cy, h / 2) << line.substr(0, 300);
        EXPECT_GE(rect[3].get<float>(), 14.0f);
        shown = true;
    }
    EXPECT_TRUE(shown) << a.Output();
    EXPECT_FALSE(ownPlate) << "no plate over one's own car";

    // 200 m off, beyond the plates' reach: the last looks show none.
    const auto uis = a.Lines("{\"ui\"");
    ASSERT_FALSE(uis.empty());
    EXPECT_FALSE(scenario::UiShown(nlohmann::json::parse(uis.back()), plate + "/Name"));
}
