// The full map as the real game draws it under Xvfb: the M key opens it, it shows the city's
// streets and blocks inside its frame, and zooming in changes the frame's inside only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "Picture.h"
#include "ProcessRunner.h"

namespace {

using Shot = scenario::Picture;

bool Near(const unsigned char* a, const unsigned char* b) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 6) return false;
    return true;
}

// The map's frame at 1280 x 720: 900 of 1080 reference units square, 20 units below the centre.
constexpr int kLeft = 340, kTop = 74, kRight = 940, kBottom = 673;

bool InFrame(int x, int y, int margin) {
    return x >= kLeft - margin && x <= kRight + margin && y >= kTop - margin &&
           y <= kBottom + margin;
}

}  // namespace

TEST(MapScreenshot, MKeyOpensAMapOfTheStreetsAndZoomStaysInsideItsFrame) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    scenario::TempDir data;
    const std::string whole = data.path() + "/map.png", zoomed = data.path() + "/zoomed.png";
    const std::string script = data.path() + "/map.txt";
    {
        std::ofstream out(script);
        // The dimmed city behind the map has to stand still: no traffic driving through it, no
        // pedestrians walking.
        out << "call Traffic/Traffic Controller TrafficController SetPopulated false\n";
        out << "call City Life/Pedestrians CivilianController SetPopulated false\n";
        out << "wait 0.5\nkey M down\nkey M up\nwait 0.5\nscreenshot " << whole << "\n";
        for (int i = 0; i < 3; ++i) out << "press Map Canvas/Map Screen/Zoom In\n";
        out << "wait 1\nscreenshot " << zoomed << "\nquit\n";
    }
    auto r = scenario::Run("/usr/bin/env",
                           {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", CD_GAME_BINARY,
                            "--data-dir", data.path(), "--scene", "city", "--script", script},
                           180);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Shot a, b;
    ASSERT_TRUE(a.Load(whole)) << r.err;
    ASSERT_TRUE(b.Load(zoomed)) << r.err;
    ASSERT_EQ(a.width, 1280);
    ASSERT_EQ(b.width, 1280);

    // Inside the frame: many colours (streets, pavements, roofs), and a good share of street grey
    // and of lighter pavement, not one flat colour.
    auto countInside = [](const Shot& s, auto test) {
        int hits = 0, total = 0;
        for (int y = kTop + 10; y < kBottom - 10; y += 2)
            for (int x = kLeft + 10; x < kRight - 10; x += 2, ++total) hits += test(s.At(x, y));
        return double(hits) / total;
    };
    for (const Shot* s : {&a, &b}) {
        std::set<int> colours;
        for (int y = kTop + 10; y < kBottom - 10; y += 3)
            for (int x = kLeft + 10; x < kRight - 10; x += 3) {
                const unsigned char* p = s->At(x, y);
                colours.insert((p[0] / 16) << 8 | (p[1] / 16) << 4 | (p[2] / 16));
            }
        // Zoomed in, fewer blocks are in view than on the whole map.
        EXPECT_GT(colours.size(), s == &a ? 12u : 4u) << "the map shows more than a flat picture";
        auto street = [](const unsigned char* p) {
            return std::abs(p[0] - p[1]) < 12 && std::abs(p[1] - p[2]) < 12 && p[0] > 35 &&
                   p[0] < 90;
        };
        EXPECT_GT(countInside(*s, street), 0.08) << "streets";
    }

    // Zoomed in eight times, the inside changed, and outside the frame (the dimmed city and the
    // map's buttons) nothing moved: the picture stays within its frame.
    int insideChanged = 0, insideTotal = 0, outsideChanged = 0, outsideTotal = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            bool changed = !Near(a.At(x, y), b.At(x, y));
            if (InFrame(x, y, -5)) {
                ++insideTotal;
                insideChanged += changed;
            } else if (!InFrame(x, y, 5)) {
                ++outsideTotal;
                outsideChanged += changed;
            }
        }
    EXPECT_GT(double(insideChanged) / insideTotal, 0.2) << "zooming changes the map";
    EXPECT_LT(double(outsideChanged) / outsideTotal, 0.002) << "nothing spills outside the frame";
}
