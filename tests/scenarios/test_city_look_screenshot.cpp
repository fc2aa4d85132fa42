// The city as a player sees it, drawn by the real game under Xvfb with Mesa's software renderer:
// from the car, a marked street between facades with windows under a blue sky; turned toward
// the sun, its disc in the sky. Checked by regions with tolerances, not exact images.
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

struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    double Share(int x0, int y0, int x1, int y1,
                 const std::function<bool(int, int, int)>& test) const {
        int hits = 0, total = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x, ++total) {
                const unsigned char* p = &rgb[static_cast<size_t>((y * width + x) * 3)];
                hits += test(p[0], p[1], p[2]);
            }
        return total ? static_cast<double>(hits) / total : 0;
    }
};

// Runs `script` (which takes `png`) in a window and loads the picture.
Shot Take(const std::string& dataDir, const std::string& script, const std::string& png) {
    std::ofstream(dataDir + "/look.txt") << script;
    auto r =
        scenario::Run("/usr/bin/env",
                      {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", CD_GAME_BINARY,
                       "--data-dir", dataDir, "--scene", "city", "--script", dataDir + "/look.txt"},
                      180);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Shot s;
    int n = 0;
    unsigned char* p = stbi_load(png.c_str(), &s.width, &s.height, &n, 3);
    if (!p) return s;
    s.rgb.assign(p, p + s.width * s.height * 3);
    stbi_image_free(p);
    return s;
}

auto paint = [](int r, int g, int b) {
    return r > 120 && std::abs(r - g) < 12 && std::abs(r - b) < 25;
};
auto asphalt = [](int r, int g, int b) {
    return r < 90 && std::abs(r - g) < 12 && std::abs(g - b) < 14;
};
auto glass = [](int r, int g, int b) { return b > r + 8 && r < 90 && g < 100 && b < 130; };
auto wall = [](int r, int g, int b) { return r + g + b > 300; };
auto sky = [](int r, int g, int b) { return b > 170 && b > r + 40 && b > g; };

}  // namespace

TEST(CityLookScreenshot, FromTheCarAMarkedStreetBetweenFacadesWithWindows) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    scenario::TempDir data;
    const std::string png = data.path() + "/street.png";
    Shot s =
        Take(data.path(),
             // The street's own look: no traffic in front of the car.
             std::string("call Traffic/Traffic Controller TrafficController SetPopulated false\n") +
                 scenario::kGetIntoTheCar + "hold throttle 1\nwait 4\nscreenshot " + png + "\n",
             png);
    ASSERT_EQ(s.width, 1280) << "no picture";
    // The street (where the on-screen controls leave it clear): asphalt beside the car, the
    // zebra crossing ahead of it.
    EXPECT_GT(s.Share(340, 440, 540, 600, asphalt), 0.8) << "asphalt beside the car";
    EXPECT_GT(s.Share(340, 387, 560, 403, paint), 0.3) << "a zebra crossing";
    EXPECT_GT(s.Share(340, 387, 560, 403, asphalt), 0.2) << "between its stripes";
    // Facades on both sides: walls with rows of windows.
    for (int x0 : {0, 880}) {
        EXPECT_GT(s.Share(x0, 130, x0 + 399, 300, glass), 0.08) << "windows at x=" << x0;
        EXPECT_GT(s.Share(x0, 130, x0 + 399, 300, wall), 0.15) << "walls at x=" << x0;
    }
    EXPECT_GT(s.Share(600, 140, 650, 290, sky), 0.9) << "sky down the street";
}

TEST(CityLookScreenshot, TheSunIsInTheSky) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    scenario::TempDir data;
    const std::string png = data.path() + "/sun.png";
    // On the square's pavement, facing the low sun behind the start.
    Shot s =
        Take(data.path(),
             "wait 0.3\nteleport player -64 0.2 -20 220\nwait 0.3\nscreenshot " + png + "\n", png);
    ASSERT_EQ(s.width, 1280) << "no picture";
    auto disc = [](int r, int g, int b) { return r > 245 && g > 245 && b > 245; };
    EXPECT_GT(s.Share(600, 30, 680, 110, disc), 0.1) << "the sun's disc";
    EXPECT_GT(s.Share(150, 0, 280, 30, sky), 0.8) << "blue sky away from it";
}
