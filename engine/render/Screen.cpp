/*
 * Keeps one screen size for the whole process and clamps each new dimension to at least one pixel.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {
namespace {
int screenWidth = 1280;
int screenHeight = 720;
}  // namespace

int Screen::width() {
    return screenWidth;
}
int Screen::height() {
    return screenHeight;
}
void Screen::SetResolution(int width, int height) {
    screenWidth = std::max(1, width);
    screenHeight = std::max(1, height);
}

}  // namespace engine
