/*
 * Reads the script before anything else, so a bad one ends the run with status 2 while no game
 * exists yet. The game is then stepped in fixed frames, either by the script runner, whose status
 * becomes the exit status, or by the plain loop at the end. Either way the game is shut down
 * before the return.
 */
#include "apps/citydrive/HeadlessRunner.h"

#include <iostream>
#include <optional>

#include "apps/citydrive/GameApp.h"
#include "apps/citydrive/Script.h"
#ifdef CD_HAVE_SCRIPTS
#include "apps/citydrive/ScriptRunner.h"
#endif
#ifdef CD_HAVE_RENDER
#include "engine/render/Screen.h"
#endif

namespace app {
int RunHeadless(const Options& options) {
    std::optional<Script> script;
    if (!options.script.empty()) {
        std::string error;
        script = LoadScript(options.script, error);
        if (!script) {
            std::cerr << "citydrive: " << options.script << ": " << error << "\n";
            return 2;
        }
#ifndef CD_HAVE_SCRIPTS
        std::cerr << "citydrive: this build runs no scripts (the game folders are not built)\n";
        return 2;
#endif
    }
#ifdef CD_HAVE_SCRIPTS
    if (options.trace) InstallTrace();
#endif
#ifdef CD_HAVE_RENDER
    // The screen the UI lays out on (and `ui` reports in) without a window.
    if (options.width > 0) engine::Screen::SetResolution(options.width, options.height);
#endif
    GameApp game(options);
    if (!game.Start()) return 2;
#ifdef CD_HAVE_SCRIPTS
    if (script) {
        int status = ScriptRunner(game, std::move(*script), kHeadlessFrameTime).Run();
        game.Shutdown();
        if (options.trace) UninstallTrace();
        return status;
    }
#endif
    double end = options.seconds ? *options.seconds : -1;
    // A game paused for good (time scale 0) must not hang a timed run.
    double realLimit = end >= 0 ? end * 10 + 60 : -1;
    // Counts stepped frame time, not the wall clock: with --seconds 10 the loop gives up after 10
    // * 10 + 60 = 160 s of frames.
    double real = 0;
    while (!game.quitRequested()) {
        // The small tolerance lets a game time that rounding left a hair below the end count as
        // reached.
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
