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
        if (!options->screenshot.empty()) {
            std::cerr << "citydrive: --screenshot needs a display (run it under xvfb-run)\n";
            return 2;
        }
        if (!options->seconds && options->script.empty()) {
            // Headless without an end would run unseen until killed: say how to play instead.
            std::cerr
                << "citydrive: no display found. The game's window needs a display (a desktop\n"
                   "session, or xvfb-run). Without one, run it headless for a while:\n"
                   "  scripts/run --headless --seconds N     (N seconds of game time)\n"
                   "  scripts/run --headless --script FILE   (a scripted session)\n"
                   "(or the same options to this program directly)\n";
            return 2;
        }
        std::cerr << "citydrive: no display found; running headless\n";
        options->headless = true;
    }
    if (options->headless) return app::RunHeadless(*options);
    return app::RunWindowed(*options);
}
