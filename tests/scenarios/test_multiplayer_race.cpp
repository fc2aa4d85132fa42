// The online race through the shipped server: three games fill the waterfront circuit's room
// (1 lap), the master counts everyone down 2 s after the third joins, the places pay 500 / 250
// / 125; a racer killed mid-race stays on the others' boards, disconnected, at half opacity;
// and the master killed during the countdown leaves the others to start the race. The main
// menu's online entry brings the player to that circuit's nickname dialog.
#include <algorithm>

#include "GameScript.h"
#include "test_online_support.h"

using namespace onlinescenario;

namespace {

const std::string kRace = "race_waterfront";
constexpr const char* kPortLeaderboard = "CgkIcdLocalBrd0002";  // data/assets/GameServices.json
const std::string kBoard = "\"Waterfront circuit online Canvas/Race Panel/Leaderboard/Row ";

// The circuit's route points (the last one taken 5 m short, so the car stays clear of the
// finish line's trigger while it stands there), then its finish line: one lap when the race is on.
const char* kLap[] = {"0 0.7 -158",   "0 0.7 -148",  "74 0.7 -148", "148 0.7 -148", "148 0.7 -185",
                      "148 0.7 -222", "74 0.7 -222", "0 0.7 -222",  "0 0.7 -197"};

// Drives the lap again and again by teleports, standing `pause` seconds before the line each
// time. Whenever the race starts in a loop, the finish comes between pause + 1 and
// 2 × (pause + 1) seconds later: pauses of 0, 2 and 6 s keep the finishes at least 1 s apart
// (within 1-2, 3-6 and 7-14 s of the start).
std::string Laps(double pause) {
    std::string s = "wait 3\n";
    for (int i = 0; i < 150; ++i) {
        for (const char* at : kLap) s += std::string("teleport car ") + at + "\nwait 0.1\n";
        if (pause > 0) s += "wait " + std::to_string(pause) + "\n";
        s += "teleport car 0 0.7 -188\nwait 0.1\n";
    }
    return s;
}

// Looks at the leaderboard rows (and their disconnected markers) every second.
std::string Watcher() {
    std::string s = "wait 3\n";
    for (int i = 0; i < 120; ++i) {
        for (int row = 1; row <= 3; ++row) {
            const std::string path = kBoard + std::to_string(row);
            s += "inspect " + path + "\"\ninspect " + path + "/Name\"\ninspect " + path +
                 "/Disconnected\"\n";
        }
        s += "wait 1\n";
    }
    return s;
}

struct Room {
    // A killed game counts as gone after 3 s of silence.
    std::unique_ptr<nettest::ServerProcess> server = StartServer("\"peerTimeoutMs\": 3000");
    std::vector<std::unique_ptr<Game>> games;
    // Starts each game once the one before it has joined.
    bool Fill(const std::vector<std::pair<std::string, std::string>>& players) {
        for (size_t i = 0; i < players.size(); ++i) {
            games.push_back(
                std::make_unique<Game>(server->Port(), kRace, players[i].first, players[i].second));
            const std::string joined =
                "Joined room as player " + std::to_string(i + 1) + " of " + std::to_string(i + 1);
            if (!games.back()->Line({joined}, kStart)) return false;
        }
        return true;
    }
    Game& operator[](size_t i) { return *games[i]; }
};

}  // namespace

TEST(MultiplayerRace, FullRoomCountsDownAndThePlacesPayByOrderOfFinish) {
    Room room;
    ASSERT_TRUE(room.Fill({{"Alpha", Laps(0)}, {"Bravo", Laps(2)}, {"Charlie", Laps(6)}}))
        << room[room.games.size() - 1].Output();
    auto joined = room[2].Line({"Joined room as player 3 of 3"});
    ASSERT_TRUE(joined);
    for (size_t i = 0; i < 3; ++i) {
        auto countdown = room[i].Line({"Mission [" + kRace + "] : Stage changed COUNTDOWN"});
        ASSERT_TRUE(countdown) << room[i].Output();
        if (i == 2) {
            EXPECT_NEAR(double(Stamp(*countdown) - Stamp(*joined)), 2000.0, 900.0);
        }
    }
    EXPECT_NE(room.server->Log().find("closed to joins by player"), std::string::npos);

    const char* paid[] = {"Race finished in place 1, reward 500",
                          "Race finished in place 2, reward 250",
                          "Race finished in place 3, reward 125"};
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(room[i].Line({paid[i]}, kWait)) << room[i].Output();

    // A won race is a finished mission: its start and end are reported, and once the game is
    // closed the save holds the finish time, the best lap and the circuit's leaderboard score.
    const std::string mission = "{\"mission\":\"" + kRace + "\"}";
    room[2].Drain(0.5);  // the report follows the payment within its frame
    for (size_t i = 0; i < 3; ++i) {
        const auto events = AnalyticsEvents(room[i].DataDir());
        EXPECT_EQ(std::count(events.begin(), events.end(), "mission_start " + mission), 1) << i;
        EXPECT_EQ(std::count(events.begin(), events.end(), "mission_complete " + mission), 1) << i;
    }
    ASSERT_TRUE(room[0].Stop()) << room[0].Output();
    const std::string save = room[0].DataDir();
    const auto finishedHigh = SavedValue(save, kRace + "_finished_highBits");
    ASSERT_TRUE(finishedHigh);
    EXPECT_NE(*finishedHigh, "0") << "a clock time in ticks";
    const auto best = SavedValue(save, kRace + "_best_time");
    const auto score = SavedValue(save, "gs_leaderboard_" + std::string(kPortLeaderboard));
    ASSERT_TRUE(best && score);
    // The score is the best lap in milliseconds (the save prints the lap with fewer digits).
    EXPECT_NEAR(double(std::stoll(*score)), std::stod(*best) * 1000.0, 1.0) << *best;
}

TEST(MultiplayerRace, ALeftRaceIsAFailedMissionThatMayBeJoinedAgainAtOnce) {
    auto server = StartServer();
    // Alone in the room, he leaves the race before it starts.
    Game a(server->Port(), kRace, "Alpha",
           "wait 3\ncall \"Online Races/Waterfront circuit online\" MultiplayerRace ExitRace\n"
           "wait 1\n");
    ASSERT_TRUE(a.Line({"Joined room as player 1 of 1"}, kStart)) << a.Output();
    ASSERT_TRUE(a.Line({"Mission [" + kRace + "] : Failed"})) << a.Output();
    EXPECT_EQ(a.process().Wait(kWait), 0) << a.Output();
    const auto events = AnalyticsEvents(a.DataDir());
    EXPECT_EQ(
        std::count(events.begin(), events.end(), "mission_fail {\"mission\":\"" + kRace + "\"}"),
        1);
    // The finish is stored as 0: no lock keeps him from the next race.
    EXPECT_EQ(SavedValue(a.DataDir(), kRace + "_finished_lowBits"), "0");
    EXPECT_EQ(SavedValue(a.DataDir(), kRace + "_finished_highBits"), "0");
    EXPECT_FALSE(SavedValue(a.DataDir(), "gs_leaderboard_" + std::string(kPortLeaderboard)));
}

TEST(MultiplayerRace, ARacerKilledMidRaceStaysOnTheBoardDisconnected) {
    Room room;
    ASSERT_TRUE(
        room.Fill({{"Alpha", Watcher()}, {"Bravo", "wait 120\n"}, {"Charlie", "wait 120\n"}}))
        << room[room.games.size() - 1].Output();
    for (size_t i = 0; i < 3; ++i)
        ASSERT_TRUE(room[i].Line({"Stage changed PLAYING"}, kWait)) << room[i].Output();
    room[2].Kill();
    ASSERT_TRUE(room[0].Line({"Racer Charlie disconnected"}, kWait)) << room[0].Output();
    room[0].Drain(2);  // a look at every row since (one a second)

    // The newest look at each row: all three racers are listed; Charlie's row alone is marked
    // and faded to half.
    auto newest = [&](const std::string& suffix) {
        const auto lines = room[0].Lines(suffix);
        return lines.empty() ? nlohmann::json() : nlohmann::json::parse(lines.back());
    };
    int marked = 0;
    for (int row = 1; row <= 3; ++row) {
        const std::string path = kBoard + std::to_string(row);
        const auto self = newest(path + "\"");
        const auto name = newest(path + "/Name\"");
        const auto marker = newest(path + "/Disconnected\"");
        ASSERT_FALSE(self.is_null() || name.is_null() || marker.is_null()) << room[0].Output();
        EXPECT_TRUE(self["active"].get<bool>()) << "row " << row;
        const bool charlie = Field(name, "Text", "text") == "Charlie";
        EXPECT_EQ(marker["active"].get<bool>(), charlie) << "row " << row;
        EXPECT_FLOAT_EQ(Field(self, "CanvasGroup", "alpha").get<float>(), charlie ? 0.5f : 1.0f)
            << "row " << row;
        marked += charlie ? 1 : 0;
    }
    EXPECT_EQ(marked, 1);

    // No crash: the game goes on looking, and the race goes on.
    const size_t seen = room[0].Lines("\"inspect\"").size();
    room[0].Drain(1.5);
    EXPECT_GT(room[0].Lines("\"inspect\"").size(), seen);
    EXPECT_FALSE(room[0].Has({"Mission [" + kRace + "] : Failed"}));
}

TEST(MultiplayerRace, TheOthersStartWhenTheMasterIsKilledDuringTheCountdown) {
    Room room;
    ASSERT_TRUE(
        room.Fill({{"Alpha", "wait 120\n"}, {"Bravo", "wait 120\n"}, {"Charlie", "wait 120\n"}}))
        << room[room.games.size() - 1].Output();
    ASSERT_TRUE(room[1].Line({"Countdown 3"}, kWait)) << room[1].Output();
    room[0].Kill();
    for (size_t i = 1; i < 3; ++i)
        EXPECT_TRUE(room[i].Line({"Stage changed PLAYING"}, 20)) << room[i].Output();
}

TEST(MultiplayerRace, TheMenusOnlineEntryOpensTheCircuitsNicknameDialogInTheCity) {
    scenario::TempDir data;
    const std::string menu = "Races Canvas/Level Selection/";
    const std::string screen = "Waterfront circuit online Canvas/Nickname Dialog/";
    const auto r = scenario::RunScript(data.path(),
                                       "wait 1.2\n"
                                       "press Privacy Canvas/Privacy Policy/Accept Button\n"
                                       "press Bonus Canvas/Daily Bonus/Close Button\n"
                                       "press Races Canvas/Races Button\n"
                                       "press " +
                                           menu +
                                           "Waterfront circuit online Toggle\n"
                                           "press " +
                                           menu +
                                           "Start Button\n"
                                           "wait 4\n"
                                           "ui\n",
                                       {"--scene", "mainmenu"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto uis = r.Lines("ui");
    ASSERT_EQ(uis.size(), 1u);
    std::vector<std::string> shown;
    for (const auto& e : uis[0]["ui"]["elements"]) shown.push_back(e["path"].get<std::string>());
    auto has = [&](const std::string& path) {
        return std::find(shown.begin(), shown.end(), path) != shown.end();
    };
    EXPECT_TRUE(has(screen + "OK")) << "the online circuit asks the nickname first";
    EXPECT_FALSE(has("Online Free Ride Canvas/Nickname Dialog/OK"));
    EXPECT_FALSE(has("Race Canvas/Race Panel/Time")) << "the offline race stays off";
}
