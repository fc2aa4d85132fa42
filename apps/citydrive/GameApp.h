#pragma once
// Start-up, the frame loop and shut-down of the game, shared by the windowed and headless runs.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "apps/citydrive/Options.h"
#include "engine/prefs/DataDirLock.h"
#include "engine/prefs/PrefsFrameCommit.h"

namespace app {

class GameApp {
public:
    explicit GameApp(Options options);
    ~GameApp();

    // Opens the save, reads the build list and loads the first scene. False (with the reason
    // printed) when the game cannot start.
    bool Start();
    // One frame of `dt` seconds.
    void Frame(float dt);
    void Shutdown();

    double gameTime() const;
    bool quitRequested() const;
    const Options& options() const { return options_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // The content folder: --content, else $CITYDRIVE_CONTENT, else the build's data/ folder.
    static std::filesystem::path ContentRoot(const Options& options);

private:
    Options options_;
    std::filesystem::path dataDir_;
    engine::DataDirLock dataLock_;  // one game per data directory
    engine::PrefsFrameCommit prefsCommit_;
    bool started_ = false;
};

}  // namespace app
