#pragma once
// Plays a script through the real game, headless, and collects its JSON lines.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProcessRunner.h"

namespace scenario {

struct ScriptOutput {
    int exitCode = -1;
    std::vector<nlohmann::json> dumps;  // lines of `dump`
    std::string err;
};

inline ScriptOutput PlayScript(const std::string& dataDir, const std::string& script,
                               double timeoutSeconds = 180) {
    const std::string path = dataDir + "/script.txt";
    std::ofstream(path) << script;
    RunResult r = Run(CD_GAME_BINARY, {"--headless", "--data-dir", dataDir, "--script", path},
                      timeoutSeconds);
    ScriptOutput out;
    out.exitCode = r.exitCode;
    out.err = r.err;
    for (const std::string& line : r.OutLines()) {
        if (line.empty() || line[0] != '{') continue;
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && !j.contains("event")) out.dumps.push_back(j);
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
