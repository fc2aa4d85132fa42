#pragma once
// Helpers of the city-life scenarios: runs a script on the city (always started with
// `--scene city`) and reads component fields out of `inspect` lines.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <stb/stb_image.h>  // implemented in test_city_screenshot.cpp
#include <nlohmann/json.hpp>

#include "GameScript.h"
#include "ProcessRunner.h"

namespace scenario {

inline ScriptResult RunCity(const std::string& dataDir, const std::string& script,
                            std::vector<std::string> extra = {}) {
    extra.insert(extra.begin(), {"--scene", "city"});
    return RunScript(dataDir, script, extra);
}

// The bus events named `name` among the --trace lines.
inline std::vector<nlohmann::json> Events(const ScriptResult& r, const std::string& name) {
    std::vector<nlohmann::json> out;
    for (const auto& e : r.Lines("event"))
        if (e["event"] == name) out.push_back(e);
    return out;
}

// The `dump` lines (trace events carry a time too, but name their event).
inline std::vector<nlohmann::json> Dumps(const ScriptResult& r) {
    std::vector<nlohmann::json> out;
    for (const auto& l : r.Lines("t"))
        if (!l.contains("event")) out.push_back(l);
    return out;
}

inline bool HaveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

// Plays `script` in a window under Xvfb on the city.
inline RunResult PlayInWindow(const std::string& dataDir, const std::string& script,
                              double timeoutSeconds = 240) {
    const std::string path = dataDir + "/window.txt";
    std::ofstream(path) << script;
    return Run("/usr/bin/env",
               {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", CD_GAME_BINARY, "--scene", "city",
                "--data-dir", dataDir, "--script", path},
               timeoutSeconds);
}

// The RGB bytes of a PNG (empty when it cannot be read).
inline std::vector<unsigned char> ReadPngRgb(const std::string& file) {
    int w = 0, h = 0, n = 0;
    unsigned char* p = stbi_load(file.c_str(), &w, &h, &n, 3);
    if (!p) return {};
    std::vector<unsigned char> out(p, p + static_cast<size_t>(w) * h * 3);
    stbi_image_free(p);
    return out;
}

}  // namespace scenario
