// Races as a new player meets them, through the real game: a circuit started from the main
// menu shows the same race screen and result as one started from its circle in the city; "GO"
// clears a moment into the race; the race screen keeps off the car screen's buttons at the usual
// window sizes and the fuel gauge reads full while no fuel is used; the menu's race list blocks the
// menu behind it; and a speed check lets a racer through while the same drive outside a race is
// stopped.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameScript.h"
#include "LifeScript.h"
#include "ProcessRunner.h"
#include "ScriptPlay.h"

using nlohmann::json;
using scenario::FieldOf;
using scenario::RunScript;
using scenario::TempDir;
using scenario::UiElement;
using scenario::UiShown;
using scenario::UiText;

namespace {

const std::string kPanel = "Race Canvas/Race Panel/";

// Main menu → Races → the circuit → Start.
std::string FromTheMenu(const std::string& circuit) {
    return "wait 1\n"
           "press Privacy Canvas/Privacy Policy/Accept Button\n"
           "press Bonus Canvas/Daily Bonus/Close Button\n"
           "press Races Canvas/Races Button\n"
           "press Races Canvas/Level Selection/" +
           circuit +
           " Toggle\n"
           "press Races Canvas/Level Selection/Start Button\n";
}

// The desert circuit's gates in order, one lap: the car set down at each in turn.
const char* kDesertLap = R"(teleport car -222 0.8 64 0
wait 0.7
teleport car -222 0.8 148 0
wait 0.7
teleport car -148 0.8 148 90
wait 0.7
teleport car -74 0.8 148 90
wait 0.7
teleport car -74 0.8 148 180
wait 0.7
teleport car -74 0.8 74 180
wait 0.7
teleport car -74 0.8 0 180
wait 0.7
teleport car -74 0.8 0 270
wait 0.7
teleport car -148 0.8 0 270
wait 0.7
teleport car -222 0.8 0 270
wait 0.7
teleport car -222 0.8 0 0
wait 0.7
teleport car -222 0.8 30 0
wait 0.7
teleport car -222 0.8 34 0
wait 0.7
)";

struct Box {
    double x, y, w, h;
};

Box RectOf(const json& element) {
    const json& r = element["rect"];
    return {r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()};
}

bool Overlap(const Box& a, const Box& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Starts(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

// Every pressable element outside `own` that `box` covers.
std::vector<std::string> PressablesUnder(const json& ui, const Box& box, const std::string& own) {
    std::vector<std::string> out;
    for (const json& e : ui["ui"]["elements"]) {
        const std::string path = e["path"];
        if (Starts(path, own) || !e.value("pressable", false)) continue;
        if (Overlap(box, RectOf(e))) out.push_back(path);
    }
    return out;
}

std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += x + "; ";
    return s;
}

}  // namespace

TEST(RacesMenu, ACircuitFromTheMenuShowsTheRaceScreenGoClearsAndTheResultPopupShows) {
    TempDir data;
    std::string script = FromTheMenu("Desert circuit");
    // Through the countdown and into the race, half a second a look.
    for (int k = 0; k < 18; ++k)
        script += "wait 0.5\ninspect Race Canvas/Countdown\ninspect Races/Desert circuit\n";
    script += "ui\n";
    script += std::string(kDesertLap) + kDesertLap;
    script += "wait 0.5\ninspect Races/Desert circuit\nui\ndump\n";
    auto r = RunScript(data.path(), script, {"--scene", "mainmenu"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto inspects = r.Lines("inspect");
    ASSERT_EQ(inspects.size(), 37u);

    // "GO" shows, then clears about a second after the race is on, and nothing comes back.
    int goFirst = -1, goLast = -1, clearedAt = -1;
    for (int k = 0; k < 18; ++k) {
        const std::string text = FieldOf(inspects[2 * k], "Text", "text").get<std::string>();
        if (text == "GO") {
            if (goFirst < 0) goFirst = k;
            goLast = k;
        } else if (goFirst >= 0 && clearedAt < 0) {
            clearedAt = k;
            EXPECT_EQ(text, "");
            EXPECT_EQ(FieldOf(inspects[2 * k + 1], "SinglePlayerRace", "CurrentStage"), "PLAYING");
        } else if (clearedAt >= 0) {
            EXPECT_EQ(text, "") << "at look " << k;
        }
    }
    ASSERT_GE(goFirst, 0) << "the countdown reached GO";
    ASSERT_GE(clearedAt, 0) << "GO went away";
    EXPECT_LE((goLast - goFirst + 1) * 0.5, 2.5) << "GO shows for about two seconds at most";

    auto uis = r.Lines("ui");
    ASSERT_EQ(uis.size(), 2u);
    for (const char* part : {"Lap", "Time", "Millis", "Best", "Place"})
        EXPECT_TRUE(UiShown(uis[0], kPanel + part)) << part;
    EXPECT_TRUE(scenario::UiPressable(uis[0], kPanel + "Give Up Button"));
    EXPECT_EQ(UiText(uis[0], "Race Canvas/Countdown"), "");
    // A first start straight into a race: the on-foot first steps wait for a plain start.
    EXPECT_FALSE(UiShown(uis[0], "Tutorial Canvas/Screen 1"));

    // Two laps later: finished, paid, and the result popup says so.
    EXPECT_EQ(FieldOf(inspects.back(), "SinglePlayerRace", "CurrentStage"), "FINISHED");
    EXPECT_TRUE(FieldOf(inspects.back(), "SinglePlayerRace", "Success").get<bool>());
    EXPECT_TRUE(UiShown(uis[1], "Race Canvas/Finished Popup/Title"));
    EXPECT_TRUE(scenario::UiPressable(uis[1], "Race Canvas/Finished Popup/Leave Button"));
    const std::string reward = UiText(uis[1], "Race Canvas/Finished Popup/Final Reward");
    const int paid = r.Lines("t").back()["money"].get<int>() - 500;
    EXPECT_GT(paid, 0);
    EXPECT_EQ(reward, std::to_string(paid) + " $");
    EXPECT_FALSE(UiShown(uis[1], kPanel + "Time")) << "the race panel goes with the race";
}

TEST(RacesMenu, TheRacePanelKeepsOffTheCarScreensButtonsAtEverySize) {
    for (const char* size : {"800x600", "1280x720", "1920x1080"}) {
        SCOPED_TRACE(size);
        TempDir data;
        auto r = RunScript(
            data.path(),
            FromTheMenu("Waterfront circuit") + "wait 9\nui\ninspect Car Canvas/Fuel/Gauge\ndump\n",
            {"--scene", "mainmenu", "--size", size});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto uis = r.Lines("ui");
        ASSERT_EQ(uis.size(), 1u);
        const json* panel = UiElement(uis[0], "Race Canvas/Race Panel");
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(UiShown(uis[0], "Car Canvas/Door Button")) << "the car screen is up";
        const auto under = PressablesUnder(uis[0], RectOf(*panel), "Race Canvas/");
        EXPECT_TRUE(under.empty()) << "covered: " << Joined(under);
        const int w = std::stoi(size),
                  h = std::stoi(std::string(size).substr(std::string(size).find('x') + 1));
        const Box p = RectOf(*panel);
        EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x + p.w <= w && p.y + p.h <= h)
            << "inside the window";
        EXPECT_TRUE(scenario::UiPressable(uis[0], kPanel + "Give Up Button"));

        // No fuel is used in a race, and the gauge still reads full (not the grey of a tank
        // that is switched off, which looks empty).
        auto gauge = r.Lines("inspect");
        ASSERT_EQ(gauge.size(), 1u);
        EXPECT_NE(FieldOf(gauge[0], "Image", "color"),
                  FieldOf(gauge[0], "GasolineImageFillGradient", "disabledColor"));
        auto dumps = r.Lines("t");
        ASSERT_FALSE(dumps.empty());
        EXPECT_EQ(dumps.back()["car"]["fuel"].get<double>(), 1.0);
    }
}

TEST(RacesMenu, TheRaceListBlocksTheMenuBehindItAndStartLooksDisabledUntilAChoice) {
    TempDir data;
    // Play lies below the list: a click on it while the list is up must not start the city
    // (`touch` counts pixels from the bottom-left corner, `ui` from the top-left).
    const std::string script =
        "wait 1\n"
        "press Privacy Canvas/Privacy Policy/Accept Button\n"
        "press Bonus Canvas/Daily Bonus/Close Button\n"
        "press Races Canvas/Races Button\n"
        "wait 0.3\nui\n"
        "inspect Races Canvas/Level Selection/Start Button\n"
        "touch 1 down 640 60\ntouch 1 up\nwait 3\n"
        "press Races Canvas/Level Selection/Desert circuit Toggle\n"
        "inspect Races Canvas/Level Selection/Start Button\n"
        "press Races Canvas/Level Selection/Close Button\n"
        "wait 0.3\nui\ndump\n";
    auto r = RunScript(data.path(), script, {"--scene", "mainmenu"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto uis = r.Lines("ui");
    auto inspects = r.Lines("inspect");
    ASSERT_EQ(uis.size(), 2u);
    ASSERT_EQ(inspects.size(), 2u);

    EXPECT_TRUE(UiShown(uis[0], "Races Canvas/Backdrop"));
    const json* play = UiElement(uis[0], "Menu Canvas/Start Button");
    ASSERT_NE(play, nullptr) << "Play is still drawn, dimmed, under the backdrop";
    const Box p = RectOf(*play);
    ASSERT_TRUE(p.x < 640 && 640 < p.x + p.w && p.y < 660 && 660 < p.y + p.h)
        << "the click lands on Play";
    EXPECT_FALSE(UiShown(uis[0], "Races Canvas/Races Button"));
    EXPECT_FALSE(UiShown(uis[0], "Online Menu Canvas/Online Button"));
    EXPECT_FALSE(scenario::UiPressable(uis[0], "Races Canvas/Level Selection/Start Button"));
    // Start is greyed until a circuit is chosen, then takes its own colour again.
    const json before = FieldOf(inspects[0], "Image", "color");
    const json after = FieldOf(inspects[1], "Image", "color");
    EXPECT_NE(before, after);
    EXPECT_FALSE(FieldOf(inspects[0], "Button", "interactable").get<bool>());
    EXPECT_TRUE(FieldOf(inspects[1], "Button", "interactable").get<bool>());

    auto dumps = r.Lines("t");
    ASSERT_FALSE(dumps.empty());
    EXPECT_EQ(dumps.back()["scene"], "MainMenu")
        << "the click on Play under the backdrop did nothing";
    // Closed: the menu is back as it was.
    EXPECT_FALSE(UiShown(uis[1], "Races Canvas/Backdrop"));
    EXPECT_TRUE(scenario::UiPressable(uis[1], "Races Canvas/Races Button"));
    EXPECT_TRUE(scenario::UiPressable(uis[1], "Online Menu Canvas/Online Button"));
}

TEST(RacesMenu, TheSouthSpeedCheckLetsARacerThroughButStopsTheSameDriveOutsideARace) {
    struct Case {
        const char* name;
        bool racing;
        bool stopped;
    };
    for (const Case& c : {Case{"outside a race", false, true}, Case{"in a race", true, false}}) {
        SCOPED_TRACE(c.name);
        TempDir data;
        std::string script =
            "call \"Traffic/Traffic Controller\" TrafficController SetPopulated false\n"
            "call \"City Life/Pedestrians\" CivilianController SetPopulated false\n" +
            std::string(scenario::kGetIntoTheCar);
        if (c.racing)
            script +=
                "teleport car 2 0.7 -200 0\nwait 1\n"
                "press Race Canvas/Enter Dialog/Start/Start Button\nwait 5.5\n";
        // West of the post on its street, full throttle east through the check zone.
        script +=
            "teleport car -140 0.7 -148 90\nwait 1\nhold throttle 1\nwait 14\nhold throttle 0\n"
            "inspect \"Police Posts/Police Post South\"\ninspect Races/Waterfront circuit\n"
            "ui\ndump\n";
        auto r = scenario::RunCity(data.path(), script, {"--trace"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto inspects = r.Lines("inspect");
        ASSERT_EQ(inspects.size(), 2u);
        EXPECT_EQ(FieldOf(inspects[1], "SinglePlayerRace", "CurrentStage") == "PLAYING", c.racing);
        EXPECT_EQ(scenario::Events(r, "onPlayerArrested").size(), c.stopped ? 1u : 0u);
        EXPECT_EQ(FieldOf(inspects[0], "PolicePost", "IsCarStopped").get<bool>(), c.stopped);
        auto uis = r.Lines("ui");
        ASSERT_EQ(uis.size(), 1u);
        EXPECT_EQ(UiShown(uis[0], "Police Canvas/Stop Dialog/Pay Button"), c.stopped);
        auto dumps = scenario::Dumps(r);
        ASSERT_FALSE(dumps.empty());
        if (!c.stopped) {
            EXPECT_GT(dumps.back()["car"]["position"][0].get<float>(), 60.0f)
                << "drove on past the post";
            EXPECT_FALSE(UiShown(uis[0], "Police Canvas/Speed Panel"))
                << "no speed panel over the race";
        }
    }
}
