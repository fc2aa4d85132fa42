// What a player sees at the start, drawn by the real game under Xvfb with Mesa's software
// renderer: sky above, street below, the player's car, and the on-foot screen's buttons where the
// city's scene data puts them. Checked by regions with tolerances, not exact images.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "ProcessRunner.h"

namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* At(int x, int y) const {
        return &rgb[static_cast<size_t>((y * width + x) * 3)];
    }
    // Share of the pixels of a region (x0..x1, y0..y1 from the top left) that pass `test`.
    double Share(int x0, int y0, int x1, int y1,
                 const std::function<bool(int, int, int)>& test) const {
        int hits = 0, total = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x, ++total) {
                const unsigned char* p = At(x, y);
                hits += test(p[0], p[1], p[2]);
            }
        return total ? static_cast<double>(hits) / total : 0;
    }
};

bool HaveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

}  // namespace

TEST(CityScreenshot, StartShowsSkyStreetCarAndTheOnFootButtons) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    scenario::TempDir data;
    const std::string png = data.path() + "/start.png";
    auto r = scenario::Run(
        "/usr/bin/env",
        {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", CD_GAME_BINARY, "--data-dir", data.path(),
         "--scene", "city", "--screenshot", png, "--frames", "30"},
        180);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Image img;
    int channels = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &img.width, &img.height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "no PNG written: " << r.err;
    img.rgb.assign(pixels, pixels + img.width * img.height * 3);
    stbi_image_free(pixels);
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);

    auto sky = [](int red, int green, int blue) { return blue > red + 30 && blue > green + 15; };
    auto street = [](int red, int green, int blue) {
        return std::abs(red - green) < 16 && std::abs(green - blue) < 16 && red > 30 && red < 120;
    };
    auto yellow = [](int red, int green, int blue) {
        return red > 170 && green > 120 && blue < 100;
    };
    auto darkGlass = [](int red, int green, int blue) {
        return red < 110 && green < 110 && blue < 130;
    };

    EXPECT_GT(img.Share(500, 0, 1000, 25, sky), 0.9) << "sky above";
    EXPECT_GT(img.Share(0, 690, 400, 719, street), 0.9) << "street below";
    EXPECT_GT(img.Share(540, 430, 1060, 540, yellow), 0.05) << "the player's (yellow) car ahead";
    // The pause, settings and map buttons along the top left (their left edges, clear of labels):
    // dark glass over the bright sky and facades, so their light labels read.
    for (int left : {150, 256, 363})
        EXPECT_GT(img.Share(left, 45, left + 15, 115, darkGlass), 0.9) << "button at x=" << left;
}

TEST(CityScreenshot, ScriptsTakeScreenshotsInAWindow) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    scenario::TempDir data;
    const std::string png = data.path() + "/scripted.png";
    const std::string script = data.path() + "/shot.txt";
    {
        std::ofstream out(script);
        out << "wait 0.5\nscreenshot " << png << "\n";
    }
    auto r = scenario::Run("/usr/bin/env",
                           {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", CD_GAME_BINARY,
                            "--data-dir", data.path(), "--script", script},
                           180);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &n, 3);
    ASSERT_NE(pixels, nullptr) << r.err;
    stbi_image_free(pixels);
    EXPECT_EQ(w, 1280);

    // Headless, the same script line explains that it needs the front end.
    auto headless = scenario::Run(CD_GAME_BINARY, {"--headless", "--data-dir", data.path(),
                                                   "--scene", "city", "--script", script});
    EXPECT_EQ(headless.exitCode, 2);
    EXPECT_NE(headless.err.find("screenshots need the front end"), std::string::npos)
        << headless.err;
}
