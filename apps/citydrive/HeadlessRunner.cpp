#include "apps/citydrive/HeadlessRunner.h"

#include <atomic>
#include <csignal>
#include <iostream>

#include "apps/citydrive/GameApp.h"

namespace app {
namespace {
std::atomic<bool> gStop{false};
void OnSignal(int) { gStop = true; }
}  // namespace

int RunHeadless(const Options& options) {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    GameApp game(options);
    if (!game.Start()) return 2;
    double end = options.seconds ? *options.seconds : -1;
    // A game paused for good (time scale 0) must not hang a timed run.
    double realLimit = end >= 0 ? end * 10 + 60 : -1;
    double real = 0;
    while (!gStop && !game.quitRequested()) {
        if (end >= 0 && game.gameTime() + 1e-9 >= end) break;
        if (realLimit >= 0 && real >= realLimit) {
            std::cerr << "citydrive: game time stood still; stopping the timed run\n";
            break;
        }
        game.Frame(kHeadlessFrameTime);
        real += kHeadlessFrameTime;
    }
    game.Shutdown();
    return 0;
}

}  // namespace app
