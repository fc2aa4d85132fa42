// The city's screens in windows of the usual sizes, through the real executable: every shown
// element lies inside the window (the on-foot and in-car screens, the map zoomed in, the pause
// menu and the settings window; the main menu's popups and garage), every label is readable
// (16 px at least), no two controls a player presses or holds overlap (on foot at the car and
// in it, with the car's door buttons up), and in German and Spanish no text shows a key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "GameScript.h"
#include "ProcessRunner.h"

using nlohmann::json;
using scenario::RunScript;
using scenario::ScriptResult;
using scenario::TempDir;

namespace {

// On foot, the full map (then zoomed in to the limit), the pause menu, the settings window.
const char* kScreens = R"(wait 0.3
ui
key M down
key M up
wait 0.5
ui
press Map Canvas/Map Screen/Zoom In
press Map Canvas/Map Screen/Zoom In
press Map Canvas/Map Screen/Zoom In
wait 1
ui
press Map Canvas/Map Screen/Close Button
wait 0.5
press Pause Canvas/Pause Button
wait 0.2
ui
press Pause Canvas/Pause Screen/Settings Button
wait 0.2
ui
)";

// No label is drawn smaller than this many pixels, whatever the window.
constexpr double kReadable = 16;

// The main menu on a first start: the privacy notice, the daily bonus, the menu, the money
// shop, the rating prompt and the garage.
const char* kMenus = R"(wait 0.5
ui
press "Privacy Canvas/Privacy Policy/Accept Button"
wait 0.3
ui
press "Bonus Canvas/Daily Bonus/Close Button"
wait 0.2
ui
press "Menu Canvas/Shop Button"
wait 0.3
ui
press "Shop Canvas/Shop Panel/Close Button"
press "Menu Canvas/Tuning Button"
wait 0.5
ui
)";

// The same run with the player in his car from the start.
ScriptResult RunInCar(const std::string& dir, const std::string& script,
                      const std::vector<std::string>& args) {
    auto set = scenario::Run(CD_TOOL_BINARY,
                             {"--data-dir", dir, "prefs", "set-int", "player_in_car", "1"});
    EXPECT_EQ(set.exitCode, 0) << set.err;
    return RunScript(dir, script, args);
}

std::set<std::string> LanguageKeys() {
    std::ifstream in(CD_SOURCE_DIR "/data/localization/English/Data.xml");
    std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::set<std::string> keys;
    std::regex id("<text id=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), id); it != std::sregex_iterator();
         ++it)
        keys.insert((*it)[1]);
    return keys;
}

}  // namespace

TEST(ScreensFit, EveryShownElementIsInsideTheWindowAtEachSize) {
    struct Size {
        const char* arg;
        double w, h;
    };
    for (const Size& size : {Size{"1280x720", 1280, 720}, Size{"1920x1080", 1920, 1080},
                             Size{"1024x768", 1024, 768}, Size{"800x600", 800, 600}}) {
        for (bool inCar : {false, true}) {
            SCOPED_TRACE(std::string(size.arg) + (inCar ? " in the car" : " on foot"));
            TempDir dir;
            ScriptResult r = inCar ? RunInCar(dir.path(), kScreens, {"--size", size.arg})
                                   : RunScript(dir.path(), kScreens, {"--size", size.arg});
            ASSERT_EQ(r.exitCode, 0) << r.err;
            std::vector<json> shots = r.Lines("ui");
            ASSERT_EQ(shots.size(), 5u);
            std::set<std::string> seen;
            for (const json& shot : shots) {
                ASSERT_EQ(shot["ui"]["screen"], json::array({size.w, size.h}));
                for (const json& e : shot["ui"]["elements"]) {
                    if (e["alpha"].get<double>() <= 0) continue;
                    const std::string path = e["path"];
                    seen.insert(path);
                    double x = e["rect"][0], y = e["rect"][1], w = e["rect"][2], h = e["rect"][3];
                    EXPECT_TRUE(x >= -0.5 && y >= -0.5 && x + w <= size.w + 0.5 &&
                                y + h <= size.h + 0.5)
                        << path << " at " << e["rect"].dump();
                    if (e.contains("fontPx") && !e["text"].get<std::string>().empty()) {
                        EXPECT_GE(e["fontPx"].get<double>(), kReadable) << path;
                    }
                }
            }
            // The checks covered the screens they mean to.
            for (const char* panel :
                 {"Map Canvas/Map Screen/Map/Mask/Image", "Pause Canvas/Pause Screen/Quit Button",
                  "Settings Canvas/Window/Close Button", "Map Canvas/Minimap/Mask/Image"})
                EXPECT_TRUE(seen.count(panel)) << panel;
            EXPECT_TRUE(seen.count(inCar ? "Car Canvas/Speed/Unit" : "FPS Canvas/Joystick"));
        }
    }
}

// Beside the car's driver's door, then in the car at a standstill (the other doors have their
// buttons).
const char* kAtTheCar = R"(wait 0.5
key W down
wait 0.4
key W up
wait 1
ui
key F down
key F up
wait 2
key E down
key E up
wait 3
ui
)";

bool StartsWith(const std::string& s, const std::string& head) {
    return s.rfind(head, 0) == 0;
}

TEST(ScreensFit, NoTwoControlsOverlapOnFootOrInTheCar) {
    for (const char* size : {"800x600", "1280x720", "1920x1080"}) {
        SCOPED_TRACE(size);
        TempDir dir;
        ScriptResult r = RunScript(dir.path(), kAtTheCar, {"--size", size});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::vector<json> shots = r.Lines("ui");
        ASSERT_EQ(shots.size(), 2u);
        for (size_t shot = 0; shot < shots.size(); ++shot) {
            SCOPED_TRACE(shot == 0 ? "on foot" : "in the car");
            // What a press or a held finger acts on: buttons and toggles, and the pedals and
            // steering arrows (held, so not listed as pressable).
            struct Control {
                std::string path;
                double x, y, w, h;
            };
            std::vector<Control> controls;
            int doorButtons = 0;
            for (const json& e : shots[shot]["ui"]["elements"]) {
                const std::string path = e["path"];
                const bool held = StartsWith(path, "Car Canvas/Driving Controls/") &&
                                  std::count(path.begin(), path.end(), '/') == 2;
                if (e["alpha"].get<double>() <= 0 || !(e["pressable"].get<bool>() || held))
                    continue;
                doorButtons += StartsWith(path, "Interaction Canvas/Container/") &&
                               path.size() > 7 && path.compare(path.size() - 7, 7, "/Button") == 0;
                controls.push_back({path, e["rect"][0], e["rect"][1], e["rect"][2], e["rect"][3]});
            }
            EXPECT_GE(doorButtons, shot == 0 ? 1 : 3) << "the buttons of the car's doors are up";
            for (size_t i = 0; i < controls.size(); ++i)
                for (size_t j = i + 1; j < controls.size(); ++j) {
                    const Control &a = controls[i], &b = controls[j];
                    // Half a pixel of rounding is no overlap.
                    const bool overlap = a.x + 0.5 < b.x + b.w && b.x + 0.5 < a.x + a.w &&
                                         a.y + 0.5 < b.y + b.h && b.y + 0.5 < a.y + a.h;
                    EXPECT_FALSE(overlap) << a.path << " and " << b.path;
                }
        }
    }
}

TEST(ScreensFit, TheMainMenusScreensFitAndReadAtEachSize) {
    for (const char* size : {"800x600", "1280x720", "1920x1080"}) {
        SCOPED_TRACE(size);
        const double w = std::stod(size), h = std::stod(std::strchr(size, 'x') + 1);
        TempDir dir;
        ScriptResult r = RunScript(dir.path(), kMenus, {"--scene", "mainmenu", "--size", size});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::vector<json> shots = r.Lines("ui");
        ASSERT_EQ(shots.size(), 5u);
        std::set<std::string> seen;
        for (const json& shot : shots)
            for (const json& e : shot["ui"]["elements"]) {
                if (e["alpha"].get<double>() <= 0) continue;
                const std::string path = e["path"];
                seen.insert(path);
                const double x = e["rect"][0], y = e["rect"][1], ew = e["rect"][2],
                             eh = e["rect"][3];
                EXPECT_TRUE(x >= -0.5 && y >= -0.5 && x + ew <= w + 0.5 && y + eh <= h + 0.5)
                    << path << " at " << e["rect"].dump();
                if (e.contains("fontPx") && !e["text"].get<std::string>().empty()) {
                    EXPECT_GE(e["fontPx"].get<double>(), kReadable) << path;
                }
            }
        // In the garage no two controls overlap (the apply button, not pressable until there is
        // a change to pay for, kept off the option row).
        std::vector<std::pair<std::string, std::vector<double>>> garage;
        for (const json& e : shots.back()["ui"]["elements"])
            if ((e["pressable"].get<bool>() ||
                 e["path"] == "Garage Canvas/Garage Screen/Apply Button") &&
                e["alpha"].get<double>() > 0)
                garage.push_back({e["path"], e["rect"].get<std::vector<double>>()});
        for (size_t i = 0; i < garage.size(); ++i)
            for (size_t j = i + 1; j < garage.size(); ++j) {
                const auto &a = garage[i].second, &b = garage[j].second;
                const bool overlap = a[0] + 0.5 < b[0] + b[2] && b[0] + 0.5 < a[0] + a[2] &&
                                     a[1] + 0.5 < b[1] + b[3] && b[1] + 0.5 < a[1] + a[3];
                EXPECT_FALSE(overlap) << garage[i].first << " and " << garage[j].first;
            }
        for (const char* control :
             {"Bonus Canvas/Daily Bonus/Close Button", "Shop Canvas/Shop Panel/Close Button",
              "Garage Canvas/Garage Screen/Exit Button",
              "Garage Canvas/Garage Screen/Colors Panel/Option 1/Money/Label"})
            EXPECT_TRUE(seen.count(control)) << control;
    }
}

TEST(ScreensFit, GermanAndSpanishShowNoLanguageKeyAndTheirOwnWords) {
    const std::set<std::string> keys = LanguageKeys();
    ASSERT_GT(keys.size(), 100u);
    std::map<std::string, std::map<std::string, std::string>>
        textsByLanguage;  // language -> path -> text
    for (const char* locale : {"en_GB.UTF-8", "de_DE.UTF-8", "es_ES.UTF-8"}) {
        for (bool inCar : {false, true}) {
            SCOPED_TRACE(std::string(locale) + (inCar ? " in the car" : " on foot"));
            TempDir dir;
            // The game takes the desktop's language the first time it runs.
            std::vector<std::string> args = {"LANG=" + std::string(locale),
                                             "LC_ALL=",
                                             "LC_MESSAGES=",
                                             CD_GAME_BINARY,
                                             "--headless",
                                             "--scene",
                                             "city",
                                             "--data-dir",
                                             dir.path(),
                                             "--script",
                                             dir.path() + "/s.txt"};
            std::ofstream(dir.path() + "/s.txt") << kScreens;
            if (inCar) {
                auto set = scenario::Run(CD_TOOL_BINARY, {"--data-dir", dir.path(), "prefs",
                                                          "set-int", "player_in_car", "1"});
                ASSERT_EQ(set.exitCode, 0) << set.err;
            }
            auto run = scenario::Run("/usr/bin/env", args);
            ASSERT_EQ(run.exitCode, 0) << run.err;
            int shots = 0;
            for (const std::string& line : run.OutLines()) {
                json j = json::parse(line, nullptr, false);
                if (j.is_discarded() || !j.contains("ui")) continue;
                ++shots;
                for (const json& e : j["ui"]["elements"]) {
                    const std::string text = e["text"], path = e["path"];
                    if (text.empty()) continue;
                    EXPECT_FALSE(keys.count(text)) << path << " shows the key \"" << text << "\"";
                    textsByLanguage[locale][path] = text;
                }
            }
            EXPECT_EQ(shots, 5);
        }
    }
    // Words a player reads are his language's: labels of the screens that read differently in
    // English read differently here too (symbols and numbers are the same everywhere).
    const auto& english = textsByLanguage["en_GB.UTF-8"];
    for (const char* locale : {"de_DE.UTF-8", "es_ES.UTF-8"}) {
        const auto& other = textsByLanguage[locale];
        for (const char* path :
             {"Pause Canvas/Pause Screen/Resume Button/Label",
              "Pause Canvas/Pause Screen/Quit Button/Label", "Settings Canvas/Window/Title",
              "Map Canvas/Map Screen/Title", "Car Canvas/Camera Button/Label",
              "FPS Canvas/Settings Button/Label"}) {
            auto a = english.find(path), b = other.find(path);
            if (a == english.end() || b == other.end()) {
                ADD_FAILURE() << locale << ": " << path << " not shown";
                continue;
            }
            EXPECT_NE(a->second, b->second) << locale << ": " << path;
        }
    }
}
