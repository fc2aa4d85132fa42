#pragma once
// Command-line options of the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    std::string dataDir;     // --data-dir; empty: $CITYDRIVE_HOME, else $XDG_DATA_HOME/citydrive
    std::string contentDir;  // --content DIR: scenes, templates, catalogue (default: data/)
    bool headless = false;   // --headless: never open a window
    std::optional<uint64_t> seed;
    std::optional<int> scene;       // --scene INDEX: start there instead of the first build entry
    std::string sceneName;          // --scene NAME: the same by the scene's name ("city", "City")
    bool adsFail = false;           // --ads fail: every ad network reports failure
    std::optional<double> seconds;  // --seconds S: run S seconds of game time, then exit 0
    std::string script;             // --script FILE
    bool trace = false;             // --trace
    std::string screenshot;         // --screenshot FILE
    int frames = 1;                 // --frames N (with --screenshot)
    int width = 0, height = 0;      // --size WxH: the window (and screenshot) size; 0: the default
    std::string audioOut;           // --audio-out FILE.wav: the game's mix, in game time
    std::string server;             // --server HOST:PORT: the room server for online play
    std::string online;             // --online MISSION: start that online mission of the city
    bool help = false;
};

// Splits "HOST:PORT" (a name or IPv4 address, a port 1..65535); false when it is not one.
bool ParseServerAddress(const std::string& text, std::string& host, uint16_t& port);

// The options the game was started with (set by ParseOptions when it succeeds).
const Options& LaunchOptions();

// Parses argv; on a bad option returns nullopt and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageText();

}  // namespace app
