/*
 * Opens an SDL window with an OpenGL context and tears both down again. Open follows a fixed
 * order: the context attributes must be set before the window is created, and the swap interval
 * needs a current context. Close tests each handle and flag, so it can also clean up after an Open
 * that stopped halfway.
 */
#include "engine/frontend/Window.h"

namespace engine::frontend {

bool Window::Open(const WindowConfig& config, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("cannot open the display: ") + SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               config.width, config.height, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!window_ || !context_) {
        // The error text is copied before Close, whose own SDL calls could replace it.
        error = std::string("cannot open an OpenGL 3.3 window: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    SetVsync(config.vsync);
    if (config.fullscreen) ToggleFullscreen();
    return true;
}

void Window::SetVsync(bool on) {
    swapInterval_ = 0;
    if (on) {
        if (SDL_GL_SetSwapInterval(-1) == 0)
            swapInterval_ = -1;
        else if (SDL_GL_SetSwapInterval(1) == 0)
            swapInterval_ = 1;
    } else {
        SDL_GL_SetSwapInterval(0);
    }
}

void Window::ToggleFullscreen() {
    if (!window_) return;
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::Close() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        // A mask of 0 asks for all subsystems still running, so SDL stays up while other code uses
        // one.
        if (SDL_WasInit(0) == 0) SDL_Quit();
    }
    // Resetting the handles lets the destructor call Close again without freeing anything twice.
    context_ = nullptr;
    window_ = nullptr;
    sdlStarted_ = false;
}

}  // namespace engine::frontend
