// Device names as the game reads them, and the pad's dead zone.
#include <gtest/gtest.h>

#include "engine/frontend/KeyMap.h"
#include "engine/frontend/UiDrawer.h"

namespace engine::frontend {
namespace {

TEST(KeyMap, NamesTheKeysTheGameReads) {
    const std::pair<SDL_Keycode, const char*> cases[] = {
        {SDLK_w, "W"},          {SDLK_e, "E"},         {SDLK_z, "Z"},
        {SDLK_UP, "UpArrow"},   {SDLK_LEFT, "LeftArrow"}, {SDLK_ESCAPE, "Escape"},
        {SDLK_SPACE, "Space"},  {SDLK_LSHIFT, "LeftShift"}, {SDLK_F11, "F11"},
        {SDLK_3, "Alpha3"},     {SDLK_RETURN, "Return"}, {SDLK_BACKSPACE, "Backspace"},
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
    EXPECT_EQ(ControllerButtonKey(SDL_CONTROLLER_BUTTON_GUIDE), "");
}

TEST(KeyMap, DeadZoneRestsAndRescales) {
    EXPECT_EQ(ApplyDeadZone(0), 0.0f);
    EXPECT_EQ(ApplyDeadZone(3000), 0.0f) << "inside the dead zone";
    EXPECT_EQ(ApplyDeadZone(-3000), 0.0f);
    EXPECT_FLOAT_EQ(ApplyDeadZone(32767), 1.0f);
    EXPECT_FLOAT_EQ(ApplyDeadZone(-32768), -1.0f) << "the full negative throw reaches -1";
    float half = ApplyDeadZone(static_cast<int16_t>(0.6f * 32767));
    EXPECT_NEAR(half, 0.5f, 1e-3f) << "the range past the dead zone is rescaled to 0..1";
}

TEST(ProgressText, ReadsThePercentage) {
    const std::pair<const char*, float> cases[] = {
        {"42%", 42},       {"Loading 7 %", 7}, {"100%", 100}, {"0%", 0},
        {"12.5%", 12.5f},  {"250%", 100},      {"%", -1},      {"Loading", -1},
        {"", -1},
    };
    for (auto [text, percent] : cases) EXPECT_FLOAT_EQ(ProgressPercent(text), percent) << text;
}

}  // namespace
}  // namespace engine::frontend
