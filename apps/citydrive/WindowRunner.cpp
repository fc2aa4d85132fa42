#include "apps/citydrive/WindowRunner.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "apps/citydrive/AnalyticsHooks.h"
#include "apps/citydrive/GameApp.h"
#include "apps/citydrive/HeadlessRunner.h"
#include "apps/citydrive/Script.h"
#ifdef CD_HAVE_SCRIPTS
#include "apps/citydrive/ScriptRunner.h"
#endif

#ifdef CD_HAVE_FRONTEND
#include "engine/frontend/Frontend.h"
#endif

namespace app {

int RunWindowed(const Options& options) {
#ifndef CD_HAVE_FRONTEND
    std::cerr << "citydrive: built without the desktop front end; running headless\n";
    return RunHeadless(options);
#else
    const bool screenshot = !options.screenshot.empty();
    // CITYDRIVE_FRAME_STATS=1: run unpaced and print the frame rate and the drawing share at the
    // end (bench/city-fps.sh measures the city, --scene city, this way).
    const char* statsEnv = std::getenv("CITYDRIVE_FRAME_STATS");
    const bool frameStats = statsEnv && *statsEnv && std::string(statsEnv) != "0";
    engine::frontend::Frontend frontend;
    engine::frontend::FrontendConfig config;
    config.audio = !screenshot && !frameStats;  // screenshot and measuring runs make no sound
    config.window.vsync = !screenshot && !frameStats;
    if (options.width > 0) {
        config.window.width = options.width;
        config.window.height = options.height;
    }
    std::string error;
    if (!frontend.Open(config, error)) {
        std::cerr << "citydrive: " << error << "; running headless\n";
        return RunHeadless(options);
    }
#ifdef CD_HAVE_SCRIPTS
    std::optional<Script> script;
    if (!options.script.empty()) {
        script = LoadScript(options.script, error);
        if (!script) {
            std::cerr << "citydrive: " << options.script << ": " << error << "\n";
            return 2;
        }
    }
    if (options.trace) InstallTrace();
#endif
    GameApp game(options);  // destroyed before the window, as its World references the front end
    if (!game.Start()) return 2;
    // Sharing hands on what the window shows (cleared when the game shuts down).
    SetShareCapture([&frontend](const std::string& path, std::string& why) {
        return frontend.Screenshot(path, why);
    });
#ifdef CD_HAVE_SCRIPTS
    if (script) {
        // A script in a window: the same fixed frame time as headless, and `screenshot` works.
        ScriptRunner::screenshot = [&frontend](const std::string& path, std::string& why) {
            return frontend.Screenshot(path, why);
        };
        // Every frame is drawn, at the pace it plays (the window's vsync, else 60 a second), so a
        // replay can be watched.
        const uint64_t frequency = SDL_GetPerformanceFrequency();
        const bool paced = !frameStats && frontend.window().swapInterval() == 0;
        uint64_t last = SDL_GetPerformanceCounter();
        ScriptRunner::beforeFrame = [&frontend, &last, paced, frequency] {
            if (paced) {
                uint64_t spent = SDL_GetPerformanceCounter() - last;
                if (spent < frequency / 60)
                    SDL_Delay(static_cast<Uint32>((frequency / 60 - spent) * 1000 / frequency));
            }
            last = SDL_GetPerformanceCounter();
            return frontend.PumpEvents();
        };
        frontend.ResetStats();
        const uint64_t scriptStart = SDL_GetPerformanceCounter();
        int scripted = ScriptRunner(game, std::move(*script), kHeadlessFrameTime).Run();
        ScriptRunner::screenshot = nullptr;
        ScriptRunner::beforeFrame = nullptr;
        if (frameStats) {
            const double wall = static_cast<double>(SDL_GetPerformanceCounter() - scriptStart) /
                                static_cast<double>(frequency);
            const int drawn = frontend.stats().framesDrawn;
            std::cout << "frame stats: " << drawn << " frames drawn in " << game.gameTime()
                      << " s of game time, " << wall << " s: " << drawn / wall
                      << " frames/s; drawing " << 100.0 * frontend.stats().drawSeconds / wall
                      << " %\n";
        }
        game.Shutdown();
        if (options.trace) UninstallTrace();
        frontend.Close();
        return scripted;
    }
#endif

    // Screenshot runs step at the headless frame time so frame N shows the same state each run.
    const int shotFrame = std::max(1, options.frames);
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    const bool paced = !screenshot && !frameStats && frontend.window().swapInterval() == 0;
    const uint64_t frameTicks = frequency / 60;  // without vsync, cap at 60 frames a second
    uint64_t last = SDL_GetPerformanceCounter();
    const uint64_t started = last;
    frontend.ResetStats();
    int frames = 0;
    int status = 0;
    while (frontend.PumpEvents() && !game.quitRequested()) {
        uint64_t now = SDL_GetPerformanceCounter();
        float dt = screenshot ? kHeadlessFrameTime
                              : static_cast<float>(static_cast<double>(now - last) /
                                                   static_cast<double>(frequency));
        last = now;
        game.Frame(dt);
        ++frames;
        if (screenshot && frames >= shotFrame) {
            if (!frontend.Screenshot(options.screenshot, error)) {
                std::cerr << "citydrive: screenshot failed: " << error << "\n";
                status = 1;
            } else {
                std::cout << "screenshot: " << options.screenshot << " (frame " << frames << ")\n";
            }
            break;
        }
        if (options.seconds && game.gameTime() + 1e-9 >= *options.seconds) break;
        if (paced) {
            uint64_t spent = SDL_GetPerformanceCounter() - now;
            if (spent < frameTicks)
                SDL_Delay(static_cast<Uint32>((frameTicks - spent) * 1000 / frequency));
        }
    }
    if (frameStats && frames > 0) {
        double wall = static_cast<double>(SDL_GetPerformanceCounter() - started) /
                      static_cast<double>(frequency);
        double draw = frontend.stats().drawSeconds;
        std::cout << "frame stats: " << frames << " frames in " << wall << " s: " << frames / wall
                  << " frames/s; drawing " << 100.0 * draw / wall << " %, simulation "
                  << 100.0 * (wall - draw) / wall << " %\n";
    }
    game.Shutdown();
    frontend.Close();
    return status;
#endif
}

}  // namespace app
