#pragma once
// Runs a parsed script against the running game, frame by frame, printing dump and trace lines
// as JSON on standard output.
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "apps/citydrive/GameApp.h"
#include "apps/citydrive/Script.h"

namespace app {

class ScriptRunner {
public:
    ScriptRunner(GameApp& game, Script script, float frameTime);
    // Returns the exit status: 0 when the script ran to its end or quit, 2 on a failed line.
    int Run();

    // Writes a PNG of the current frame; set by the front end when it can draw.
    static std::function<bool(const std::string& path, std::string& error)> screenshot;
    // Runs before every frame (the front end handles window events and paces the frames, so a
    // replay in a window is drawn as it plays); false stops the script: the window was closed.
    static std::function<bool()> beforeFrame;

private:
    bool Execute(const ScriptCommand& c, std::string& error);
    void Advance(double seconds);
    void Step();  // one frame

    GameApp& game_;
    Script script_;
    float frameTime_;
    bool stopped_ = false;
};

// The game's state as one JSON object (what `dump` prints).
nlohmann::json DumpState();

// Prints a JSON line for every event of the global bus as it is raised, and one for every scene
// load, until Uninstall.
void InstallTrace();
void UninstallTrace();

}  // namespace app
