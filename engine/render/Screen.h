#pragma once
// The size of the game's screen in pixels. The desktop front end sets it from its window;
// headless runs keep the default 1280 × 720.
namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static void SetResolution(int width, int height);  // values below 1 are taken as 1
    static float dpi() { return 96.0f; }
};

}  // namespace engine
