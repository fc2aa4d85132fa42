// What a player with only a mouse (or a finger) meets: a click on a world button beside the car
// reaches it through the screens' drag surfaces, and the on-foot stick is back after a drive.
#include <gtest/gtest.h>

#include <string>

#include "GameScript.h"
#include "ProcessRunner.h"

#ifdef CD_GAME_BINARY

using nlohmann::json;

namespace {

const char* kWalkToTheCar = R"(wait 0.5
teleport player -74 0 -37 90
hold move-y 1
wait 0.7
hold move-y 0
wait 1.5
)";

bool AnyPartOpen(const json& dump) {
    for (const auto& [part, open] : dump["car"]["doors"].items())
        if (open.get<bool>()) return true;
    return false;
}

}  // namespace

TEST(MouseOnly, AClickOnAWorldButtonBesideTheCarOpensItsPart) {
    scenario::TempDir first;
    auto look = scenario::RunScript(first.path(), std::string(kWalkToTheCar) + "ui\ndump\n");
    ASSERT_EQ(look.exitCode, 0) << look.err;
    const auto uiLines = look.Lines("ui");
    const auto dumps = look.Lines("t");
    ASSERT_FALSE(uiLines.empty());
    ASSERT_FALSE(dumps.empty());
    const json& ui = uiLines.back()["ui"];
    const json* button = nullptr;
    for (const json& e : ui["elements"])
        if (e["path"].get<std::string>().find("Thumb Button/Button") != std::string::npos &&
            e["pressable"].get<bool>()) {
            button = &e;
            break;
        }
    ASSERT_NE(button, nullptr) << "no world button shown at the car";
    ASSERT_FALSE(AnyPartOpen(dumps.back()));

    // The same walk, then a finger (as the mouse is) on the button's centre: `touch` takes
    // pixels from the bottom-left corner, `ui` gives them from the top-left.
    const json& r = (*button)["rect"];
    const int height = ui["screen"][1].get<int>();
    const int x = static_cast<int>(r[0].get<double>() + r[2].get<double>() / 2);
    const int y = height - static_cast<int>(r[1].get<double>() + r[3].get<double>() / 2);
    scenario::TempDir second;
    auto click = scenario::RunScript(
        second.path(), std::string(kWalkToTheCar) + "touch 1 down " + std::to_string(x) + " " +
                           std::to_string(y) + "\ntouch 1 up\nwait 1\ndump\n");
    ASSERT_EQ(click.exitCode, 0) << click.err;
    const auto after = click.Lines("t");
    ASSERT_FALSE(after.empty());
    EXPECT_TRUE(AnyPartOpen(after.back())) << after.back()["car"].dump();
}

TEST(MouseOnly, TheOnFootStickIsBackAfterADrive) {
    scenario::TempDir dir;
    auto run = scenario::RunScript(dir.path(), std::string(kWalkToTheCar) + R"(interact Door FL
wait 2
press FPS Canvas/Enter Car Button
wait 1
press Car Canvas/Door Button
wait 1.5
press Car Canvas/Exit Car Button
wait 1
ui
)");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto uiLines = run.Lines("ui");
    ASSERT_FALSE(uiLines.empty());
    bool stick = false;
    for (const json& e : uiLines.back()["ui"]["elements"])
        stick = stick || e["path"] == "FPS Canvas/Joystick";
    EXPECT_TRUE(stick);
}

#endif
