// The street lamps' glare at night, in a window: around each lit lamp in view the picture is
// brighter than a little farther out.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "LifeScript.h"
#include "Picture.h"
#include "engine/runtime/Math.h"

using nlohmann::json;
using scenario::Picture;
using scenario::RunCity;
using scenario::TempDir;

namespace {

constexpr float kFlareRadius = 1.3f;  // metres: the glow's half width at full brightness

std::vector<json> JsonLines(const std::string& out, const std::string& key) {
    std::vector<json> lines;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        json line = json::parse(out.substr(start, end - start), nullptr, false);
        if (line.is_object() && line.contains(key)) lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

engine::Vector3 Vec(const json& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Mean brightness (r + g + b) of the lower half of the ring between r0 and r1 pixels around
// (cx, cy): below the light, away from the lamp's own glowing head just above it.
double LowerRing(const Picture& p, double cx, double cy, double r0, double r1) {
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(cy); y <= static_cast<int>(cy + r1); ++y)
        for (int x = static_cast<int>(cx - r1); x <= static_cast<int>(cx + r1); ++x) {
            if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
            const double d = std::hypot(x - cx, y - cy);
            if (d < r0 || d > r1) continue;
            const unsigned char* px = p.At(x, y);
            sum += px[0] + px[1] + px[2];
            ++n;
        }
    return n ? sum / n : 0;
}

}  // namespace

TEST(FlaresScreenshot, LitLampsGlowAtNight) {
    if (!scenario::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir data;
    const std::string shot = data.path() + "/flares.png";
    // The start's view down the street, the sky hurried on into the night.
    auto run = scenario::PlayInWindow(data.path(),
                                      "set Sun Sun skySpeed 60\nwait 11\n"
                                      "set Sun Sun skySpeed 0\nwait 0.5\n"
                                      "inspect Player/FPSmain\nfind StreetLightFlare\nscreenshot " +
                                          shot + "\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto cameras = JsonLines(run.out, "inspect");
    auto finds = JsonLines(run.out, "find");
    ASSERT_EQ(cameras.size(), 1u) << run.out;
    ASSERT_EQ(finds.size(), 1u);
    const auto lamps = finds[0]["paths"];
    ASSERT_GT(lamps.size(), 100u) << "the street lamps are lit";
    Picture picture;
    ASSERT_TRUE(picture.Load(shot)) << run.err;

    // Where the lamps stand (they never move).
    std::string where;
    for (const auto& path : lamps) where += "inspect " + path.get<std::string>() + "\n";
    auto placed = RunCity(data.path(), where);
    ASSERT_EQ(placed.exitCode, 0) << placed.err;
    const auto positions = placed.Lines("inspect");
    ASSERT_EQ(positions.size(), lamps.size());

    const engine::Vector3 eye = Vec(cameras[0]["position"]);
    const engine::Quaternion look = engine::Quaternion::Euler(Vec(cameras[0]["eulerAngles"]));
    const double halfH = std::tan(30.0 * M_PI / 180.0);  // the camera's 60 degree view
    const double halfW = halfH * picture.width / picture.height;
    int inView = 0, glowing = 0;
    std::string report;
    for (const auto& lamp : positions) {
        const engine::Vector3 v = look.inverse() * (Vec(lamp["position"]) - eye);
        if (v.z < 8 || v.z > 60) continue;  // near enough for a glow of some pixels
        const double x = (v.x / (v.z * halfW) * 0.5 + 0.5) * picture.width;
        const double y = (0.5 - v.y / (v.z * halfH) * 0.5) * picture.height;
        const double r = kFlareRadius / (v.z * halfH) * picture.height * 0.5;
        if (x < 2 * r || y < 2 * r || x > picture.width - 2 * r || y > picture.height - 2 * r)
            continue;
        ++inView;
        const double halo = LowerRing(picture, x, y, 0.2 * r, 0.5 * r);
        const double around = LowerRing(picture, x, y, 1.2 * r, 1.8 * r);
        report += lamp["inspect"].get<std::string>() + ": " + std::to_string(halo) + " vs " +
                  std::to_string(around) + "\n";
        if (halo > around * 1.5 + 40) ++glowing;
    }
    ASSERT_GE(inView, 3) << "lamps in view down the street";
    EXPECT_GE(glowing, 3) << report;
    EXPECT_GE(glowing * 2, inView) << "most lamps in view glow (some stand behind things)\n"
                                   << report;
    std::filesystem::copy_file(shot, std::string(CD_BINARY_DIR) + "/night-flares.png",
                               std::filesystem::copy_options::overwrite_existing);
}
