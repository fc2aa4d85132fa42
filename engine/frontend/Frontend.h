#pragma once
// The desktop front end as a frame-loop system: it owns the window, feeds device input to the
// engine, and in the World's Draw hook draws the main camera's view and the UI, then presents.
//
//   Frontend frontend;
//   if (!frontend.Open(config, error)) ...;
//   while (frontend.PumpEvents()) world.Tick(dt);   // Tick ends in Frontend::Draw
//
// F11 toggles fullscreen. Losing the window's focus tells the World (SendApplicationFocus) and
// releases held keys.
//
// Drawing is not interpolated between fixed steps: the render model keeps one pose per object,
// and the cameras follow their targets at frame rate in LateUpdate, so drawing bodies a fraction
// of a step back would make them shiver against the camera.
#include <memory>
#include <string>

#include "engine/frontend/InputRouter.h"
#include "engine/frontend/SceneDrawer.h"
#include "engine/frontend/UiDrawer.h"
#include "engine/frontend/Window.h"
#include "engine/runtime/World.h"

namespace engine::frontend {

struct FrontendConfig {
    WindowConfig window;
    bool audio = true;  // open the sound device
};

struct FrontendStats {
    int64_t framesDrawn = 0;
    double drawSeconds = 0;  // spent in Draw (scene, UI, present), summed
    double lastDrawSeconds = 0;
    SceneDrawStats scene;
};

class Frontend final : public System {
public:
    Frontend();
    ~Frontend() override;

    // The open front end, or null.
    static Frontend* Active();

    bool Open(const FrontendConfig& config, std::string& error);
    void Close();
    bool isOpen() const { return window_.isOpen(); }

    // Handles pending window and device events and hooks the front end (and the input and UI
    // systems) into the current World. False once the window was closed.
    bool PumpEvents();

    void Draw(float interpolation) override;
    // Draws the current state now and writes it as a PNG (the frame is not presented).
    bool Screenshot(const std::string& path, std::string& error);

    Window& window() { return window_; }
    const FrontendStats& stats() const { return stats_; }
    void ResetStats() { stats_ = {}; }

private:
    void Render(float deltaSeconds);
    void Resize();

    Window window_;
    InputRouter input_;
    std::unique_ptr<SceneDrawer> scene_;
    std::unique_ptr<UiDrawer> ui_;
    FrontendStats stats_;
    int width_ = 0, height_ = 0;
    uint64_t lastDrawCounter_ = 0;
    bool audio_ = false;
};

}  // namespace engine::frontend
