// What the game reports and shares, played through the real game: the pause menu's buttons write
// their analytics lines, sharing writes the invitation (and, in a window, the capture) into the
// share folder and opens it, the remote switch hides the share button, and the achievements
// screen lists what the local game services keep.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "GameScript.h"
#include "ProcessRunner.h"
#include "ScriptPlay.h"

namespace {

// Reads in binary so that the text can be compared byte for byte; a file that cannot be opened
// gives an empty string.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// (event, params) of each line of analytics.jsonl; every line must be a JSON object with a time.
std::vector<std::string> Events(const std::string& dataDir) {
    std::vector<std::string> out;
    std::ifstream in(dataDir + "/analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, a malformed line becomes a discarded value: the check below reports
        // it and the loop goes on to the next line.
        auto j = nlohmann::json::parse(line, nullptr, false);
        EXPECT_TRUE(j.is_object() && j.contains("time")) << line;
        if (!j.is_object()) continue;
        // An event with params becomes its name, a space and compact JSON, such as pause_menu
        // {"arg":"share"}; one without params is the bare name.
        out.push_back(j.value("event", "") +
                      (j.contains("params") ? " " + j["params"].dump() : ""));
    }
    return out;
}

std::vector<std::filesystem::path> Shared(const std::string& dataDir, const std::string& ext) {
    std::vector<std::filesystem::path> out;
    // The error code turns a missing share folder into an empty list instead of an exception, so a
    // run that shared nothing can be checked too.
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dataDir + "/shared", ec))
        if (e.path().extension() == ext) out.push_back(e.path());
    return out;
}

// Used by both the headless and the windowed share test. The list is inspected while the
// achievements panel is open, and the panel is closed before Resume is pressed.
const char* kPauseAndShare = R"(wait 0.5
call "Pause Canvas" GamePause Pause
press "Pause Canvas/Pause Screen/Share Button"
press "Pause Canvas/Pause Screen/Achievements Button"
inspect "Game Services Canvas/Panel/List"
press "Game Services Canvas/Panel/Close Button"
press "Pause Canvas/Pause Screen/Resume Button"
)";

const std::string kInvitation =
    "Download now! Mobile game CityDrive\nhttps://citydrive.example/store\n";

// The events are compared as a whole, in order, so the presses on the achievements and close
// buttons must add no lines of their own.
TEST(Analytics, PauseButtonsReportAndSharingWritesTheInvitation) {
    scenario::TempDir data;
    auto r = scenario::RunScript(data.path(), kPauseAndShare, {"--scene", "city"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Events(data.path()), (std::vector<std::string>{R"(pause_menu {"arg":"share"})",
                                                             R"(pause_menu {"arg":"resume"})"}));
    auto texts = Shared(data.path(), ".txt");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(Read(texts[0]), kInvitation);
    EXPECT_TRUE(Shared(data.path(), ".png").empty()) << "headless: nothing to capture";

    auto list = r.Lines("inspect");
    ASSERT_EQ(list.size(), 1u);
    // The component is picked by position, the third on the List object, so adding or reordering
    // components there means changing this index.
    const std::string shown = list[0]["components"][2]["fields"]["text"];
    EXPECT_NE(shown.find("[ ] Full tank"), std::string::npos) << shown;
}

TEST(Analytics, TheRemoteSwitchHidesTheShareButton) {
    scenario::TempDir data;
    // Written before the game starts, so the setting is already in the data directory when the run
    // begins. The temporary stream closes the file at the end of the statement.
    std::ofstream(data.path() + "/remote-settings.json") << R"({"share_enabled": false})";
    auto r = scenario::RunScript(data.path(), R"(wait 0.5
call "Pause Canvas" GamePause Pause
ui
)",
                                 {"--scene", "city"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto ui = r.Lines("ui");
    ASSERT_EQ(ui.size(), 1u);
    const std::string all = ui[0].dump();
    // Finding the neighbouring button shows that the pause screen was listed, which gives the
    // missing share button below its meaning.
    EXPECT_NE(all.find("Pause Screen/Achievements Button"), std::string::npos);
    EXPECT_EQ(all.find("Pause Screen/Share Button"), std::string::npos);
}

TEST(Analytics, ShareInAWindowAttachesThisFramesCaptureAndOpensTheFolder) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    scenario::TempDir data;
    // A stand-in for the desktop's handler, first on PATH: it notes what it was asked to open.
    const std::string bin = data.path() + "/bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin + "/xdg-open")
        << "#!/bin/sh\necho \"$1\" >> \"" << data.path() << "/opened.txt\"\n";
    // The script needs the execute permission to be found and run through PATH.
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    std::ofstream(data.path() + "/share.txt") << kPauseAndShare;
    // env takes leading NAME=VALUE arguments as variables for the command that follows. The old
    // PATH is kept behind the new folder because xvfb-run still has to be found.
    const std::string path = "PATH=" + bin + ":" + std::getenv("PATH");
    auto r = scenario::Run(
        "/usr/bin/env",
        {path, "xvfb-run", "-a", "-s", "-screen 0 1280x720x24", CD_GAME_BINARY, "--scene", "city",
         "--data-dir", data.path() + "/save", "--script", data.path() + "/share.txt"},
        180);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto images = Shared(data.path() + "/save", ".png");
    ASSERT_EQ(images.size(), 1u) << r.err;
    // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(Read(images[0]).substr(1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(images[0]), 10000u);
    auto texts = Shared(data.path() + "/save", ".txt");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(Read(texts[0]), kInvitation);
    // The script appends a line for each request, so this exact match also fails if the folder is
    // opened twice.
    EXPECT_EQ(Read(data.path() + "/opened.txt"), data.path() + "/save/shared\n");
}

// Each stage of the drive leads to its line in turn: the horn, the refuel, the mission's start and
// end, then the drowning. The list is compared whole, so an extra, missing or reordered event
// fails the test.
TEST(Analytics, ADriveThatHonksRefuelsFinishesAMissionAndDrownsWritesExactlyItsLines) {
    scenario::TempDir data;
    // No traffic: the teleports below would drop the car on traffic cars ("traffic_destroyed").
    std::string script = "call Traffic/Traffic Controller TrafficController SetPopulated false\n";
    script += scenario::kGetIntoTheCar;
    // The waits give the game time to react at each place before the next teleport: 3 seconds at
    // the first stop, for example, and 8 at the last, just before the script ends.
    script += R"(key H down
wait 0.3
key H up
teleport car 22 0.7 33.5 90
wait 3
teleport car -58 0.7 -36 0
wait 1
press Mission Canvas/Enter Dialog/Start/Start Button
wait 0.5
press Mission Canvas/Cash Tutorial/Go Button
wait 1
teleport car 185 1 -185 0
wait 8
)";
    auto r = scenario::RunScript(data.path(), script, {"--scene", "city"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Events(data.path()), (std::vector<std::string>{
                                       R"(car_horn {"car":"hatchback"})",
                                       "refuel_gas_station",
                                       R"(mission_start {"mission":"cash_bonus"})",
                                       R"(mission_complete {"mission":"cash_bonus"})",
                                       "player_drowned",
                                   }));
    // The refuel unlocked its achievement in the local game services, kept in the save.
    auto achievement = scenario::Run(CD_TOOL_BINARY, {"--data-dir", data.path(), "prefs", "get",
                                                      "gs_achievement_CgkIcdLocalAch0003"});
    // The tool reads the same data directory after the game has exited, so the value must have
    // reached the stored save and not just the game's memory.
    EXPECT_NE(achievement.out.find("100"), std::string::npos) << achievement.out << achievement.err;
}

}  // namespace
