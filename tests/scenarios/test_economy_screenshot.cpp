// What the player sees of the economy, by the real game under Xvfb: the main menu's garage, the
// car on the service's yellow lift under the service screen, the gas station's red and white
// canopy ahead on street 3, and the money in the screen's corner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include <stb/stb_image.h>  // implemented in test_city_screenshot.cpp

#include "ProcessRunner.h"
#include "ScriptPlay.h"

namespace {

bool HaveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

// Share of the pixels in [x0, x1) x [y0, y1) (from the top left) that pass `test`.
double Share(const std::string& png, int x0, int y0, int x1, int y1,
             const std::function<bool(int, int, int)>& test) {
    int w = 0, h = 0, n = 0;
    unsigned char* p = stbi_load(png.c_str(), &w, &h, &n, 3);
    if (!p) return -1;
    int hits = 0, total = 0;
    for (int y = y0; y < y1 && y < h; ++y)
        for (int x = x0; x < x1 && x < w; ++x, ++total) {
            const unsigned char* q = p + (y * w + x) * 3;
            hits += test(q[0], q[1], q[2]);
        }
    stbi_image_free(p);
    return total ? static_cast<double>(hits) / total : 0;
}

bool Yellow(int r, int g, int b) {
    return r > 180 && g > 150 && b < 90;
}
bool Red(int r, int g, int b) {
    return r > 150 && g < 80 && b < 80;
}

}  // namespace

TEST(EconomyScreenshot, TheServiceTheGasStationAndTheMenuAsThePlayerSeesThem) {
    if (!HaveXvfb()) GTEST_SKIP() << "no xvfb-run";
    scenario::TempDir data;
    const std::string dir = data.path();
    const std::string script = dir + "/shots.txt";
    // Across street 2 into the service: with its traffic switched off.
    std::ofstream(script)
        << "call Traffic/Traffic Controller TrafficController SetPopulated false\n"
        << scenario::kGetIntoTheCar
        << "teleport car -72 0.7 -37 270\n"
           "wait 0.5\nhold throttle 0.6\nwait 5\nhold throttle 0\nwait 1\n"
           "screenshot "
        << dir
        << "/service.png\n"
           "press Service Canvas/Service Screen/Exit Button\nwait 1\n"
           "teleport car 4 0.85 33.5 90\nwait 1.5\n"
           "screenshot "
        << dir << "/gas.png\n";
    auto city = scenario::Run("/usr/bin/env",
                              {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", CD_GAME_BINARY,
                               "--data-dir", dir, "--scene", "city", "--script", script},
                              180);
    ASSERT_EQ(city.exitCode, 0) << city.err;
    // A fresh game, started without --scene: past the privacy panel and the first bonus.
    const std::string menuScript = dir + "/menu.txt";
    std::ofstream(menuScript) << "wait 1.2\n"
                                 "press Privacy Canvas/Privacy Policy/Accept Button\n"
                                 "press Bonus Canvas/Daily Bonus/Close Button\n"
                                 "wait 0.5\n"
                                 "screenshot "
                              << dir << "/menu.png\n";
    auto menu = scenario::Run("/usr/bin/env",
                              {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", CD_GAME_BINARY,
                               "--data-dir", dir + "/menu", "--script", menuScript},
                              180);
    ASSERT_EQ(menu.exitCode, 0) << menu.err;

    // The lift under the car, in the middle of the service picture.
    EXPECT_GT(Share(dir + "/service.png", 420, 380, 900, 540, Yellow), 0.08);
    // The canopy's red band across the upper middle of the street view.
    EXPECT_GT(Share(dir + "/gas.png", 250, 200, 800, 260, Red), 0.15);
    // The money's yellow caption top left, on both pictures' in-car screen.
    EXPECT_GT(Share(dir + "/gas.png", 35, 140, 110, 180, Yellow), 0.02);
    // The garage: the start button's dark green (under its light label) at the bottom middle.
    EXPECT_GT(Share(dir + "/menu.png", 520, 610, 760, 690,
                    [](int r, int g, int b) { return g > 100 && g > r * 2 && g > b + 30; }),
              0.3);
}
