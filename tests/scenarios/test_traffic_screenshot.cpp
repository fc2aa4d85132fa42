// Traffic as a player sees it in a window: standing still on the pavement and looking down a
// street, the street changes from one second to the next (cars drive along it) while the
// buildings and the sky stay put.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "Picture.h"
#include "ProcessRunner.h"

namespace {

using Picture = scenario::Picture;

// The share of pixels of the box that differ between two pictures.
double Changed(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
    int changed = 0, total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++total)
            for (int i = 0; i < 3; ++i)
                if (std::abs(a.At(x, y)[i] - b.At(x, y)[i]) > 12) {
                    ++changed;
                    break;
                }
    return total ? double(changed) / total : 0;
}

}  // namespace

TEST(TrafficScreenshot, CarsDriveDownTheStreetWhileTheCityStandsStill) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    scenario::TempDir data;
    const std::string a = data.path() + "/a.png", b = data.path() + "/b.png";
    const std::string script = data.path() + "/look.txt";
    // On the square's pavement beside the player's street, looking north along it.
    std::ofstream(script) << "wait 0.5\nteleport player -65.5 0.2 -60 0\nwait 3\nscreenshot " << a
                          << "\nwait 1\nscreenshot " << b << "\nquit\n";
    auto r = scenario::Run("/usr/bin/env",
                           {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", CD_GAME_BINARY,
                            "--scene", "city", "--data-dir", data.path(), "--script", script},
                           180);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Picture first, second;
    ASSERT_TRUE(first.Load(a)) << r.err;
    ASSERT_TRUE(second.Load(b)) << r.err;
    ASSERT_EQ(first.width, 1280);
    // The street, on the left of the view, from the kerb to the vanishing point.
    EXPECT_GT(Changed(first, second, 100, 360, 600, 470), 0.01) << "cars move along the street";
    // The sky and the pavement on the right: the view itself did not move.
    EXPECT_LT(Changed(first, second, 700, 0, 950, 120), 0.005) << "the camera stood still";
    EXPECT_LT(Changed(first, second, 700, 450, 1050, 520), 0.005) << "the camera stood still";
}
