// citydrive: the game. With a display it opens a window; with --headless (or no display) it
// runs the same game without one.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "apps/citydrive/GameApp.h"
#include "apps/citydrive/HeadlessRunner.h"
#include "apps/citydrive/Options.h"
#include "apps/citydrive/WindowRunner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::ParseOptions(args, error);
    if (!options) {
        std::cerr << "citydrive: " << error << "\n" << app::UsageText();
        return 2;
    }
    if (options->help) {
        std::cout << app::UsageText();
        return 0;
    }
    bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!options->headless && !display) {
        std::cerr << "citydrive: no display found; running headless\n";
        options->headless = true;
    }
    if (options->headless) return app::RunHeadless(*options);
    return app::RunWindowed(*options);
}
