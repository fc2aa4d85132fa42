#include "apps/citydrive/WindowRunner.h"

#include <iostream>

#include "apps/citydrive/GameApp.h"
#include "apps/citydrive/HeadlessRunner.h"
#include "engine/runtime/World.h"

#ifdef CD_HAVE_SDL2
#include <SDL.h>
#include <SDL_opengl.h>
#endif

namespace app {

int RunWindowed(const Options& options) {
#ifndef CD_HAVE_SDL2
    std::cerr << "citydrive: built without SDL2; running headless\n";
    return RunHeadless(options);
#else
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "citydrive: cannot open the display (" << SDL_GetError()
                  << "); running headless\n";
        return RunHeadless(options);
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window = SDL_CreateWindow("CityDrive", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window) {
        std::cerr << "citydrive: cannot open a window (" << SDL_GetError() << "); running headless\n";
        SDL_Quit();
        return RunHeadless(options);
    }
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    SDL_GL_SetSwapInterval(1);

    GameApp game(options);
    if (!game.Start()) {
        SDL_GL_DeleteContext(gl);
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 2;
    }
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    bool running = true;
    while (running && !game.quitRequested()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_WINDOWEVENT) {
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    engine::World::Get().SendApplicationFocus(false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    engine::World::Get().SendApplicationFocus(true);
            }
        }
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>((now - last) / freq);
        last = now;
        game.Frame(dt);
        if (options.seconds && game.gameTime() >= *options.seconds) running = false;
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        glViewport(0, 0, w, h);
        glClearColor(0.53f, 0.72f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
    }
    game.Shutdown();
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
#endif
}

}  // namespace app
