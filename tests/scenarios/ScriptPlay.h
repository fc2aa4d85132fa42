#pragma once
// Plays a script through the real game, headless, on a data directory, and splits what it
// printed into `dump` lines and --trace events (Play), or keeps the `dump` lines alone
// (PlayScript, with a longer time limit for minute-long drives).
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProcessRunner.h"

namespace scenario {

struct ScriptRun {
    int exitCode = -1;
    std::vector<nlohmann::json> dumps;   // lines of `dump`
    std::vector<nlohmann::json> events;  // lines of --trace
    std::vector<nlohmann::json> uis;     // lines of `ui`
    std::string err;
};

inline ScriptRun Play(const std::string& dataDir, const std::string& script, bool trace = false) {
    std::string path = dataDir + "/script.txt";
    std::ofstream(path) << script;
    std::vector<std::string> args = {"--headless", "--data-dir", dataDir, "--scene",
                                     "city",       "--script",   path};
    if (trace) args.push_back("--trace");
    auto r = Run(CD_GAME_BINARY, args);
    ScriptRun out;
    out.exitCode = r.exitCode;
    out.err = r.err;
    for (const std::string& line : r.OutLines()) {
        if (line.empty() || line[0] != '{') continue;
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || j.contains("call")) continue;  // a `call` echoes what it called
        (j.contains("event") ? out.events : j.contains("ui") ? out.uis : out.dumps).push_back(j);
    }
    return out;
}

// Distance on the ground between two [x, y, z] positions.
inline float Distance(const nlohmann::json& a, const nlohmann::json& b) {
    float dx = a[0].get<float>() - b[0].get<float>(), dz = a[2].get<float>() - b[2].get<float>();
    return std::sqrt(dx * dx + dz * dz);
}

struct ScriptOutput {
    int exitCode = -1;
    std::vector<nlohmann::json> dumps;  // lines of `dump`
    std::string err;
};

inline ScriptOutput PlayScript(const std::string& dataDir, const std::string& script,
                               double timeoutSeconds = 180) {
    const std::string path = dataDir + "/script.txt";
    std::ofstream(path) << script;
    RunResult r = Run(CD_GAME_BINARY,
                      {"--headless", "--data-dir", dataDir, "--scene", "city", "--script", path},
                      timeoutSeconds);
    ScriptOutput out;
    out.exitCode = r.exitCode;
    out.err = r.err;
    for (const std::string& line : r.OutLines()) {
        if (line.empty() || line[0] != '{') continue;
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && !j.contains("event") && !j.contains("call"))
            out.dumps.push_back(j);
    }
    return out;
}

// Walks from the start to the player's car, opens the driver's door and gets in.
inline const char* kGetIntoTheCar = R"(wait 0.5
teleport player -74 0 -37 90
hold move-y 1
wait 0.7
hold move-y 0
wait 0.5
interact Door FL
wait 2
press FPS Canvas/Enter Car Button
wait 1
)";

inline float Coord(const nlohmann::json& position, int axis) {
    return position[axis].get<float>();
}

}  // namespace scenario
