// The script commands that read and change the running game from outside: `ui`, `inspect`,
// `find`, `call`, `set`, `select`, `clock` and `--size`, through the real executable on the city.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>

#include "GameScript.h"
#include "ProcessRunner.h"

using nlohmann::json;
using scenario::RunScript;
using scenario::ScriptResult;
using scenario::TempDir;

namespace {

using scenario::UiElement;

// Path of the button as `ui` reports it. Children are reached by appending to it, as in "/Label";
// being a plain char pointer, it has to become a std::string before the +.
constexpr const char* kSettingsButton = "FPS Canvas/Settings Button";

// The size from a PNG's header (width and height, big-endian, at bytes 16 and 20).
bool PngSize(const std::string& path, int& width, int& height) {
    // Binary mode keeps the bytes as stored, with no newline translation.
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    // A missing file or one shorter than 24 bytes fails the read, and width and height are then
    // left as the caller set them. Of the signature only the 'P' in byte 1 is compared.
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || header[1] != 'P') return false;
    // Joins four bytes with the highest first: 0, 0, 4, 0 gives 4 << 8 = 1024. The bytes are
    // unsigned, so values above 127 do not turn negative when widened to int.
    auto be = [&](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    width = be(16);
    height = be(20);
    return true;
}

}  // namespace

// Runs the game once at each of two sizes, each with its own data directory. The small run is
// checked in detail and also dumps the scene, so its pressable elements can be compared with the
// dump's controls. The large run only supplies the reported screen size and the button width for
// the scaling check.
TEST(ScriptSurface, UiListsShownElementsInWindowPixelsAtTheGivenSize) {
    TempDir small, large;
    ScriptResult a = RunScript(small.path(), "wait 0.3\nui\ndump\n", {"--size", "1024x768"});
    ScriptResult b = RunScript(large.path(), "wait 0.3\nui\n", {"--size", "1920x1080"});
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    // These counts must be asserted before the [0] below, which would otherwise index an empty
    // list.
    ASSERT_EQ(a.Lines("ui").size(), 1u);
    ASSERT_EQ(b.Lines("ui").size(), 1u);
    const json ui = a.Lines("ui")[0], uiLarge = b.Lines("ui")[0];
    EXPECT_EQ(ui["ui"]["screen"], json::array({1024, 768}));
    EXPECT_EQ(uiLarge["ui"]["screen"], json::array({1920, 1080}));

    std::set<std::string> pressable;
    for (const json& e : ui["ui"]["elements"]) {
        // Fatal on a missing key because the lines below read these keys from a const json, where
        // operator[] must not be given an absent key.
        for (const char* key : {"path", "text", "rect", "alpha", "pressable"})
            ASSERT_TRUE(e.contains(key)) << key << " missing in " << e.dump();
        ASSERT_EQ(e["rect"].size(), 4u);
        EXPECT_GE(e["alpha"].get<double>(), 0.0);
        EXPECT_LE(e["alpha"].get<double>(), 1.0);
        if (e["pressable"].get<bool>()) pressable.insert(e["path"].get<std::string>());
    }
    // What `ui` calls pressable is what `press` accepts (the dump's list of controls).
    ASSERT_EQ(a.Lines("scene").size(), 1u);
    const json dump = a.Lines("scene")[0];
    // Each control converts to a string here. Sets make the comparison independent of the order in
    // which the two commands list things.
    std::set<std::string> controls(dump["controls"].begin(), dump["controls"].end());
    // Equality works both ways: an element wrongly marked pressable fails, and so does a control
    // that `ui` leaves out.
    EXPECT_EQ(pressable, controls);

    const json* button = UiElement(ui, kSettingsButton);
    const json* label = UiElement(ui, std::string(kSettingsButton) + "/Label");
    // Both pointers are dereferenced from here on, so a missing element has to end the test.
    ASSERT_TRUE(button && label);
    EXPECT_TRUE((*button)["pressable"].get<bool>());
    EXPECT_FALSE((*label)["pressable"].get<bool>());
    EXPECT_EQ((*label)["text"], "Settings");
    EXPECT_GT((*button)["alpha"].get<double>(), 0.5);
    // Window pixels from the top-left: the button sits near the top, inside the window.
    const json& r = (*button)["rect"];
    EXPECT_GE(r[0].get<double>(), 0);
    EXPECT_GE(r[1].get<double>(), 0);
    // A rect is x, y, width, height. Top plus height has to stay under 384, the middle of the
    // 768-pixel window.
    EXPECT_LT(r[1].get<double>() + r[3].get<double>(), 768 / 2.0);
    EXPECT_LE(r[0].get<double>() + r[2].get<double>(), 1024);
    // The canvas scales with the window so the whole 1920 x 1080 reference fits in it.
    const json* big = UiElement(uiLarge, kSettingsButton);
    ASSERT_TRUE(big);
    // The tighter side decides: 1024 / 1920 is about 0.533 and 768 / 1080 about 0.711, so the
    // width wins and the button should be about 0.533 times as wide as in the large window.
    double expected = std::min(1024.0 / 1920.0, 768.0 / 1080.0);
    EXPECT_NEAR(r[2].get<double>() / (*big)["rect"][2].get<double>(), expected, 0.02);
}

// One run carries the whole sequence, and the results are then read back by command. The index is
// the nth use of that command: uis[0] follows the set, uis[1] the button press and uis[2] the
// language change. Adding or moving a script line shifts these indices.
TEST(ScriptSurface, CallSetSelectInspectAndFindWorkThroughTheRegistry) {
    TempDir data;
    const std::string script = std::string(
        "wait 0.3\n"
        "find Dropdown\n"
        "set \"FPS Canvas/Settings Button/Label\" Text text Open the settings\n"
        "inspect FPS Canvas/Settings Button/Label\n"
        "ui\n"
        "call FPS Canvas/Settings Button Button Press\n"
        "find Dropdown\n"
        "ui\n"
        "select Settings Canvas/Window/Language 1\n"
        "inspect Settings Canvas/Window/Language\n"
        "ui\n");
    ScriptResult r = RunScript(data.path(), script);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // find: only active objects; the settings window opens with the button's own operation.
    auto finds = r.Lines("find");
    ASSERT_EQ(finds.size(), 2u);
    // Empty before the button is pressed, although the same dropdown is found afterwards.
    EXPECT_TRUE(finds[0]["paths"].empty()) << finds[0].dump();
    EXPECT_EQ(finds[1]["paths"], json::array({"Settings Canvas/Window/Language"}));

    // set writes the field as scene data would; inspect and ui read it back.
    ASSERT_EQ(r.Lines("set").size(), 1u);
    EXPECT_EQ(r.Lines("set")[0]["value"], "Open the settings");
    auto inspects = r.Lines("inspect");
    ASSERT_EQ(inspects.size(), 2u);
    EXPECT_TRUE(inspects[0]["active"].get<bool>());
    // Without this flag the loop would pass unnoticed if the label had no Text component at all.
    bool sawText = false;
    for (const json& c : inspects[0]["components"])
        if (c["type"] == "Text") {
            sawText = true;
            EXPECT_EQ(c["fields"]["text"], "Open the settings");
            EXPECT_TRUE(c["fields"].contains("fontSize"));
        }
    EXPECT_TRUE(sawText) << inspects[0].dump();
    auto uis = r.Lines("ui");
    ASSERT_EQ(uis.size(), 3u);
    const json* label = UiElement(uis[0], std::string(kSettingsButton) + "/Label");
    ASSERT_TRUE(label);
    EXPECT_EQ((*label)["text"], "Open the settings");

    // select picks the second language, as the player would: the window's texts change.
    ASSERT_EQ(r.Lines("select").size(), 1u);
    EXPECT_EQ(r.Lines("select")[0]["value"], 1);
    for (const json& c : inspects[1]["components"])
        if (c["type"] == "Dropdown") {
            EXPECT_EQ(c["fields"]["value"], 1);
        }
    // The same label from two snapshots, both taken with the window open; only the `select` lies
    // between them.
    const json* before = UiElement(uis[1], "Settings Canvas/Window/Close Button/Label");
    const json* after = UiElement(uis[2], "Settings Canvas/Window/Close Button/Label");
    ASSERT_TRUE(before && after);
    EXPECT_NE((*before)["text"], (*after)["text"]);
}

TEST(ScriptSurface, ClockMovesTheUtcClockButNotGameTime) {
    TempDir data;
    ScriptResult r = RunScript(data.path(), "wait 0.1\ndump\nclock +86400\nclock +60\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto clocks = r.Lines("clock");
    ASSERT_EQ(clocks.size(), 2u);
    // Read after the game has exited, so it is a little later than the moment the script ran; the
    // 120 s tolerance below absorbs that.
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(clocks[0]["unixSeconds"].get<double>(), now + 86400, 120);
    // Steps add up: the second reading is 60 s past the first, not 60 s past the real time.
    EXPECT_NEAR(clocks[1]["unixSeconds"].get<double>() - clocks[0]["unixSeconds"].get<double>(), 60,
                5);
    auto dumps = r.Lines("scene");
    ASSERT_EQ(dumps.size(), 2u);
    // No `wait` separates the two dumps, so game time must match exactly even though the clock
    // moved by more than a day.
    EXPECT_EQ(dumps[0]["t"], dumps[1]["t"]);
}

TEST(ScriptSurface, BadLinesStopTheRunWithTheirLineNumber) {
    struct Case {
        std::string script;
        std::string message;
    };
    // Lines count from 1, so a leading `wait 0.1` moves the expected number to 2. The two clock
    // cases share one message: a missing plus sign and an amount as huge as 1e30 are refused
    // alike.
    const std::vector<Case> cases = {
        {"wait 0.1\ninspect Nowhere/At All\n", "line 2: no object 'Nowhere/At All'"},
        {"find Spaceship\n", "line 1: unknown component type 'Spaceship'"},
        {"set \"FPS Canvas/Settings Button/Label\" Text colour red\n",
         "line 1: Text has no field 'colour'"},
        {"wait 0.1\nset FPS Canvas/Settings Button/Label Text fontSize big\n",
         "line 2: Text.fontSize: expected an integer"},
        {"call FPS Canvas/Settings Button Button Press now\n",
         "line 1: Button.Press takes no argument"},
        {"call FPS Canvas/Settings Button Image SetFillAmount wide\n",
         "line 1: the argument is a number"},
        {"wait 0.1\ncall FPS Canvas/Settings Button/Label Image SetFillAmount 1\n",
         "line 2: FPS Canvas/Settings Button/Label has no Image"},
        {"call \"FPS Canvas\" Canvas\n", "line 1: call needs PATH TYPE OPERATION [ARG]"},
        {"wait 0.1\nselect Settings Canvas/Window/Language 0\n",
         "line 2: cannot select in Settings Canvas/Window/Language is inactive"},
        {"wait 0.1\nselect FPS Canvas/Settings Button 0\n",
         "line 2: FPS Canvas/Settings Button has no Dropdown"},
        {"key Hyperspace down\n", "line 1: unknown key 'Hyperspace'"},
        {"clock -5\n", "line 1: clock needs +SECONDS"},
        {"clock +1e30\n", "line 1: clock needs +SECONDS"},
        {"inspect \"FPS Canvas\n", "line 1: a quote is not closed"},
    };
    for (const Case& c : cases) {
        TempDir data;
        ScriptResult r = RunScript(data.path(), c.script);
        // Non-fatal checks, so one failing case does not hide the rest; the script is printed to
        // tell them apart.
        EXPECT_EQ(r.exitCode, 2) << c.script;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << "\n" << r.err;
    }
}

TEST(ScriptSurface, InAWindowEveryScriptedFrameIsDrawnAtTheGivenSize) {
    // The shell's `command -v` returns non-zero when the program is not found, and the test is
    // then skipped instead of failed.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    TempDir data;
    const std::string png = data.path() + "/shot.png", script = data.path() + "/window.txt";
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the game starts.
    std::ofstream(script) << "wait 1\nui\nscreenshot " << png << "\n";
    // Measuring runs are not paced to the clock, so the test takes no longer than it must.
    auto r = scenario::Run("/usr/bin/env",
                           {"CITYDRIVE_FRAME_STATS=1", "xvfb-run", "-a", "-s",
                            "-screen 0 1920x1080x24", CD_GAME_BINARY, "--data-dir", data.path(),
                            "--size", "1024x768", "--scene", "city", "--script", script},
                           180);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The virtual display is 1920x1080, so 1024 by 768 has to come from `--size` and not from the
    // screen.
    EXPECT_NE(r.out.find("\"screen\":[1024,768]"), std::string::npos) << r.out.substr(0, 300);
    size_t at = r.out.find("frame stats: ");
    ASSERT_NE(at, std::string::npos) << r.out;
    // 13 is the length of "frame stats: ", so stoi starts at the number and stops at the first
    // character after it. The script's one second of waiting must give at least 60.
    EXPECT_GE(std::stoi(r.out.substr(at + 13)), 60) << r.out.substr(at);
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(png, w, h)) << r.err;
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
}
