// World buttons kept apart from each other and from the screens' controls.
#include <gtest/gtest.h>

#include <cmath>

#include "game/ui/ThumbLayout.h"

using engine::Rect;
using game::PlaceApart;
using game::RectsOverlap;

namespace {
// Runs PlaceApart on wanted button rectangles and blocked areas within an 800 by 600 screen.
// Results are matched to the wanted rectangles by index. In the table of cases each one must land
// inside the screen, clear of blocked areas and of the other buttons, and within that case's
// distance limit. The last two tests cover the opposite outcome, where a rectangle stays where it
// was wanted.
const Rect kScreen{0, 0, 800, 600};

// Touching an edge still counts as inside: a right side at exactly 800 passes.
bool Inside(const Rect& r) {
    return r.x >= 0 && r.y >= 0 && r.xMax() <= kScreen.width && r.yMax() <= kScreen.height;
}
}  // namespace

TEST(ThumbLayout, AFreeSpotIsKeptAndCrowdedButtonsMoveTheLeastApart) {
    struct Case {
        const char* what;
        std::vector<Rect> wanted, blocked;
        float mostMoved;  // no button moves further than this
    };
    const std::vector<Case> cases = {
        {"alone on open ground", {{300, 300, 50, 50}}, {}, 0},
        {"two doors projected on one spot", {{300, 300, 50, 50}, {310, 305, 50, 50}}, {}, 80},
        {"four doors of a car seen from behind",
         {{300, 200, 54, 54}, {320, 200, 54, 54}, {300, 220, 54, 54}, {320, 220, 54, 54}},
         {},
         120},
        {"on the brake pedal", {{510, 400, 54, 54}}, {{508, 396, 67, 92}}, 100},
        {"in a corner under the minimap", {{700, 500, 54, 54}}, {{679, 479, 108, 108}}, 150},
        {"half off the right edge", {{780, 300, 54, 54}}, {}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Rect> placed = PlaceApart(c.wanted, c.blocked, kScreen);
        ASSERT_EQ(placed.size(), c.wanted.size());
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_TRUE(Inside(placed[i])) << i;
            EXPECT_FLOAT_EQ(placed[i].width, c.wanted[i].width);
            // The distance is measured between corners in a straight line. The button at x = 780
            // is 54 wide and ends at 834, so it must move at least 34 to fit, within its limit of
            // 40.
            EXPECT_LE(std::hypot(placed[i].x - c.wanted[i].x, placed[i].y - c.wanted[i].y),
                      c.mostMoved)
                << i;
            for (const Rect& b : c.blocked) EXPECT_FALSE(RectsOverlap(placed[i], b)) << i;
            for (size_t j = i + 1; j < placed.size(); ++j)
                EXPECT_FALSE(RectsOverlap(placed[i], placed[j])) << i << " and " << j;
        }
    }
}

TEST(ThumbLayout, ButtonsOutOfViewStayWhereTheyAre) {
    // Behind the camera a button is put far below the screen; it must neither move in nor take
    // a spot another button wants.
    const std::vector<Rect> placed =
        PlaceApart({{300, 1400, 50, 50}, {300, 300, 50, 50}}, {}, kScreen);
    EXPECT_FLOAT_EQ(placed[0].y, 1400);
    EXPECT_FLOAT_EQ(placed[1].x, 300);
    EXPECT_FLOAT_EQ(placed[1].y, 300);
}

TEST(ThumbLayout, AScreenWithNoRoomLeftKeepsTheWantedPlace) {
    // The blocked area is the whole screen, so no spot is free and the button keeps its place
    // despite the overlap.
    const std::vector<Rect> placed = PlaceApart({{300, 300, 50, 50}}, {kScreen}, kScreen);
    EXPECT_FLOAT_EQ(placed[0].x, 300);
    EXPECT_FLOAT_EQ(placed[0].y, 300);
}
