/*
 * Connects an SDL window to the World's frame loop. PumpEvents drains the event queue into the
 * input router and makes sure the input, UI and front-end systems are registered; the World then
 * calls Draw, which renders, swaps and records timings. Open creates the window before the
 * drawers, which need its GL context, and Close releases them in the opposite order.
 */
#include "engine/frontend/Frontend.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/frontend/Screenshot.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Log.h"
#include "engine/ui/UI.h"

namespace engine::frontend {
namespace {
// Set only once Open has got through its failure points, so Active does not hand out a half-opened
// front end. The latest one opened wins.
Frontend* gActive = nullptr;
constexpr int kFrontendOrder = 5000;  // after every other system's hooks
}  // namespace

Frontend::Frontend() = default;
Frontend::~Frontend() {
    Close();
}

Frontend* Frontend::Active() {
    return gActive;
}

bool Frontend::Open(const FrontendConfig& config, std::string& error) {
    Close();
    if (!window_.Open(config.window, error)) return false;
    scene_ = std::make_unique<SceneDrawer>();
    ui_ = std::make_unique<UiDrawer>();
    if (!scene_->Init(error) || !ui_->Init(error)) {
        Close();
        return false;
    }
    SDL_StartTextInput();
    if (config.audio) audio_ = AudioSystem::Get().OpenOutput();
    gActive = this;
    Resize();
    // Starts the clock here so that the first Draw measures its delta from opening, not from
    // counter zero.
    lastDrawCounter_ = SDL_GetPerformanceCounter();
    return true;
}

// Also runs at the start of Open, after a failed drawer Init and from the destructor, so it has to
// cope with a front end that is only partly open.
void Frontend::Close() {
    if (gActive == this) gActive = nullptr;
    World::Get().RemoveSystem(this);
    if (audio_) AudioSystem::Get().CloseOutput();
    audio_ = false;
    ui_.reset();  // GL objects go before their context
    scene_.reset();
    if (window_.isOpen()) SDL_StopTextInput();
    window_.Close();
}

// Drawable pixels and window units can differ on high-density displays, so the input router is
// given both sizes. Pixel sizes are held to at least 1 so that a zero-sized window cannot put a
// zero into later divisions such as an aspect ratio.
void Frontend::Resize() {
    int w = 0, h = 0, ww = 0, wh = 0;
    window_.DrawableSize(w, h);
    window_.WindowSize(ww, wh);
    width_ = std::max(w, 1);
    height_ = std::max(h, 1);
    Screen::SetResolution(width_, height_);
    UI::SetScreenSize({static_cast<float>(width_), static_cast<float>(height_)});
    input_.SetSizes({static_cast<float>(ww), static_cast<float>(wh)},
                    {static_cast<float>(width_), static_cast<float>(height_)});
}

bool Frontend::PumpEvents() {
    if (!window_.isOpen()) return false;
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        // Key repeats are ignored, otherwise holding F11 would keep flipping the mode.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
            window_.ToggleFullscreen();
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Key-up events may go to another window once focus is lost, which would leave
                    // keys stuck down.
                    input_.ReleaseAll();
                    World::Get().SendApplicationFocus(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    World::Get().SendApplicationFocus(true);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    Resize();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    open = false;
                    break;
                default:
                    break;
            }
            continue;
        }
        input_.Handle(e);
    }
    // Runs after the queue is drained so the axes reflect this frame's events.
    input_.UpdateAxes();
    // Systems join the World here, outside its hooks (and again after a World::Reset).
    Input::Install();
    UI::Install();
    const auto& systems = World::Get().systems();
    // This runs every frame, so the search prevents a second registration.
    if (std::find(systems.begin(), systems.end(), this) == systems.end())
        World::Get().AddSystem(this, kFrontendOrder);
    return open;
}

void Frontend::Render(float deltaSeconds) {
    Camera* camera = RenderSystem::Get().mainCamera();
    scene_->Draw(camera, width_, height_);
    ui_->Draw(width_, height_, deltaSeconds);
    stats_.scene = scene_->stats();
}

void Frontend::Draw(float /*interpolation*/) {
    if (!window_.isOpen()) return;
    uint64_t start = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // The delta spans start to start and so includes time spent outside Draw, while the statistics
    // below cover only the work inside it.
    float delta = static_cast<float>(static_cast<double>(start - lastDrawCounter_) / frequency);
    lastDrawCounter_ = start;
    Render(delta);
    window_.Swap();
    double seconds = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
    stats_.lastDrawSeconds = seconds;
    stats_.drawSeconds += seconds;
    ++stats_.framesDrawn;
}

bool Frontend::Screenshot(const std::string& path, std::string& error) {
    if (!window_.isOpen()) {
        error = "no window is open";
        return false;
    }
    // Zero elapsed time is passed, and lastDrawCounter_ is left alone, so the next Draw still
    // measures its full interval.
    Render(0);
    glFinish();
    return WriteFramebufferPng(path, width_, height_, error);
}

}  // namespace engine::frontend
