// Device names as the game reads them, the pad's dead zone, and labels fitted to their boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "engine/frontend/KeyMap.h"
#include "engine/frontend/UiDrawer.h"
#include "engine/frontend/UiWidgets.h"

namespace engine::frontend {
namespace {

// Checks the small input and text helpers of the frontend, each called directly without a window
// or a device. Keys and pad buttons become the key names the game reads, stick positions become
// values from -1 to 1, and progress labels become a percentage. The label fitting takes its text
// measurement as a callback, so a simple computed font replaces the real one and the expected
// sizes can be worked out by hand.
TEST(KeyMap, NamesTheKeysTheGameReads) {
    const std::pair<SDL_Keycode, const char*> cases[] = {
        {SDLK_w, "W"},
        {SDLK_e, "E"},
        {SDLK_z, "Z"},
        {SDLK_UP, "UpArrow"},
        {SDLK_LEFT, "LeftArrow"},
        {SDLK_ESCAPE, "Escape"},
        {SDLK_SPACE, "Space"},
        {SDLK_LSHIFT, "LeftShift"},
        {SDLK_F11, "F11"},
        {SDLK_3, "Alpha3"},
        {SDLK_RETURN, "Return"},
        {SDLK_BACKSPACE, "Backspace"},
    };
    for (auto [key, name] : cases) EXPECT_EQ(KeyName(key), name) << name;
    EXPECT_EQ(KeyName(SDLK_CAPSLOCK), "") << "keys the game never reads have no name";
}

TEST(KeyMap, ControllerButtonsStandForTheKeyboardControls) {
    EXPECT_EQ(ControllerButtonKey(SDL_CONTROLLER_BUTTON_B), "E");
    EXPECT_EQ(ControllerButtonKey(SDL_CONTROLLER_BUTTON_X), "F");
    EXPECT_EQ(ControllerButtonKey(SDL_CONTROLLER_BUTTON_START), "Escape");
    EXPECT_EQ(ControllerButtonKey(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), "PageDown");
    EXPECT_EQ(ControllerButtonKey(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), "PageUp");
    EXPECT_EQ(ControllerButtonKey(SDL_CONTROLLER_BUTTON_DPAD_LEFT), "Q");
    EXPECT_EQ(ControllerButtonKey(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), "R");
    EXPECT_EQ(ControllerButtonKey(SDL_CONTROLLER_BUTTON_DPAD_DOWN), "Z");
    // A button with no keyboard counterpart gives an empty name, as an unread key does.
    EXPECT_EQ(ControllerButtonKey(SDL_CONTROLLER_BUTTON_GUIDE), "");
}

TEST(KeyMap, DeadZoneRestsAndRescales) {
    EXPECT_EQ(ApplyDeadZone(0), 0.0f);
    EXPECT_EQ(ApplyDeadZone(3000), 0.0f) << "inside the dead zone";
    EXPECT_EQ(ApplyDeadZone(-3000), 0.0f);
    EXPECT_FLOAT_EQ(ApplyDeadZone(32767), 1.0f);
    EXPECT_FLOAT_EQ(ApplyDeadZone(-32768), -1.0f) << "the full negative throw reaches -1";
    // A dead zone of 0.2 with a linear rescale gives (0.6 - 0.2) / (1 - 0.2) = 0.5, so output
    // grows from 0 at the zone's edge instead of jumping.
    float half = ApplyDeadZone(static_cast<int16_t>(0.6f * 32767));
    EXPECT_NEAR(half, 0.5f, 1e-3f) << "the range past the dead zone is rescaled to 0..1";
}

TEST(ProgressText, ReadsThePercentage) {
    // A number must stand before the percent sign, with a space between them allowed. Values above
    // 100 are cut to 100, and -1 means that no percentage was found.
    const std::pair<const char*, float> cases[] = {
        {"42%", 42},   {"Loading 7 %", 7}, {"100%", 100},   {"0%", 0}, {"12.5%", 12.5f},
        {"250%", 100}, {"%", -1},          {"Loading", -1}, {"", -1},
    };
    for (auto [text, percent] : cases) EXPECT_FLOAT_EQ(ProgressPercent(text), percent) << text;
}

TEST(LabelFit, ShrinksALabelUntilEveryWordIsWholeAndTheLinesFit) {
    // A stand-in font: every character is half the size wide, a line is the size tall; wrapping
    // breaks only at spaces, as the real font's does.
    MeasureText measure = [](std::string_view text, float size, float wrap) {
        float charW = size * 0.5f, line = 0, widest = 0, lines = 1;
        size_t start = 0;
        // The comparison includes the end, so empty text still passes once and counts as one line
        // of zero width.
        while (start <= text.size()) {
            size_t end = text.find(' ', start);
            if (end == std::string_view::npos) end = text.size();
            // Width counts bytes, not letters: the ä takes two in UTF-8, so "Kilometerzähler" is
            // 16 units wide and fits 120 at size 120 / (16 * 0.5) = 15.
            float word = float(end - start) * charW;
            float next = line > 0 ? line + charW + word : word;
            // A word that starts a line is never wrapped, however long. It then makes the widest
            // line exceed the wrap width, which shows that the size is too big. A wrap of 0 turns
            // wrapping off.
            if (wrap > 0 && line > 0 && next > wrap) {
                ++lines;
                next = word;
            }
            line = next;
            widest = std::max(widest, line);
            start = end + 1;
        }
        return Vector2{widest, lines * size};
    };
    struct Case {
        const char* text;
        float width, height, size;
        float expectedAtMost, expectedAtLeast;
    };
    // "Steering sensitivity" has 20 characters and fits 300 on one line from size 30 down, while
    // two lines in a height of 40 would need about 20. "Manual transmission" is 304 wide at 32, so
    // it wraps into two lines, 64 tall, within 90.
    const Case cases[] = {
        {"Get in", 200, 100, 32, 32, 32},                  // fits as it is
        {"Kilometerzähler", 120, 100, 32, 15, 13.5f},      // one long word: smaller, not split
        {"Steering sensitivity", 300, 40, 32, 29.6f, 25},  // two lines would not fit the height
        {"Manual transmission", 300, 90, 32, 32, 32},      // two lines do fit
        {"Ausgesprochenlangeswort", 10, 10, 32, 8, 8},     // hopeless: the smallest size
        {"", 10, 10, 32, 32, 32},
    };
    for (const Case& c : cases) {
        float s = FitFontSize(c.text, c.width, c.height, c.size, measure);
        EXPECT_LE(s, c.expectedAtMost) << c.text;
        EXPECT_GE(s, c.expectedAtLeast) << c.text;
        // At the smallest size, 8, the text may still overflow, so the fit is checked only above
        // it.
        if (s > 8 && *c.text) {
            std::string_view t = c.text;
            size_t start = 0;
            while (start < t.size()) {  // every word whole on its line
                // For the last word find returns npos, the largest size_t, and min turns it into
                // the end of the text.
                size_t end = std::min(t.find(' ', start), t.size());
                EXPECT_LE(measure(t.substr(start, end - start), s, 0).x, c.width) << c.text;
                start = end + 1;
            }
            EXPECT_LE(measure(t, s, c.width).y, c.height * 1.05f) << c.text;
        }
    }
}

}  // namespace
}  // namespace engine::frontend
