#pragma once
// The desktop window with its OpenGL 3.3 core context.
#include <string>

#include <SDL.h>

namespace engine::frontend {

struct WindowConfig {
    std::string title = "CityDrive";
    int width = 1280, height = 720;
    bool vsync = true;    // adaptive when the driver has it
    bool hidden = false;  // off-screen runs (benchmarks)
    bool fullscreen = false;
};

class Window {
public:
    Window() = default;
    ~Window() { Close(); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Starts SDL's video, events and game controllers, opens the window and makes its
    // context current. False with SDL's reason in `error` (everything opened is closed again).
    bool Open(const WindowConfig& config, std::string& error);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    // Swap interval that took effect: 1 vsync, -1 adaptive, 0 none.
    int swapInterval() const { return swapInterval_; }
    void SetVsync(bool on);
    void Swap() { SDL_GL_SwapWindow(window_); }
    void DrawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }
    void WindowSize(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }
    SDL_Window* sdl() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool sdlStarted_ = false;
    bool fullscreen_ = false;
    int swapInterval_ = 0;
};

}  // namespace engine::frontend
