// Tuning is drawn: the same start with another body colour in the save shows the car in that
// colour, by the real game under Xvfb with Mesa's software renderer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <stb/stb_image.h>  // implemented in test_city_screenshot.cpp

#include "ProcessRunner.h"

namespace {

bool HaveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

// Share of the pixels of the region where the player's car stands at the start that pass `test`.
double CarShare(const std::string& png, const std::function<bool(int, int, int)>& test) {
    int w = 0, h = 0, n = 0;
    unsigned char* p = stbi_load(png.c_str(), &w, &h, &n, 3);
    if (!p) return -1;
    int hits = 0, total = 0;
    for (int y = 470; y < 640 && y < h; ++y)
        for (int x = 620; x < 1040 && x < w; ++x, ++total) {
            const unsigned char* q = p + (y * w + x) * 3;
            hits += test(q[0], q[1], q[2]);
        }
    stbi_image_free(p);
    return total ? static_cast<double>(hits) / total : 0;
}

std::string Shoot(const std::string& dataDir, const std::string& name) {
    const std::string png = dataDir + "/" + name + ".png";
    auto r = scenario::Run(
        "/usr/bin/env",
        {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", CD_GAME_BINARY, "--data-dir", dataDir,
         "--scene", "city", "--screenshot", png, "--frames", "20"},
        180);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return png;
}

}  // namespace

TEST(CarPaintScreenshot, AnotherBodyColourInTheSaveChangesTheCarsPixels) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    scenario::TempDir data;
    auto yellow = [](int r, int g, int b) { return r > 150 && g > 110 && b < 90; };
    auto blue = [](int r, int g, int b) { return b > 90 && b > r + 40 && b > g + 20; };

    const std::string factory = Shoot(data.path(), "factory");
    EXPECT_GT(CarShare(factory, yellow), 0.3) << "the hatchback leaves the factory yellow";
    EXPECT_LT(CarShare(factory, blue), 0.05);

    // The car's tuning as the game saves it, with the fifth body colour (blue) chosen.
    auto hash =
        scenario::Run(CD_TOOL_BINARY, {"--data-dir", data.path(), "prefs", "hash", "hatchback"});
    ASSERT_EQ(hash.exitCode, 0) << hash.err;
    std::string tag = hash.out.substr(0, hash.out.find_first_of("\r\n"));
    auto set = scenario::Run(CD_TOOL_BINARY, {"--data-dir", data.path(), "prefs", "set-string", tag,
                                              R"({"ChasisColor":4,"GlassTint":0.5})"});
    ASSERT_EQ(set.exitCode, 0) << set.err;

    const std::string painted = Shoot(data.path(), "painted");
    EXPECT_LT(CarShare(painted, yellow), 0.05) << "no yellow paint left on the body";
    EXPECT_GT(CarShare(painted, blue), 0.3) << "the body is blue";
}
