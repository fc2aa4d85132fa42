/*
 * Runs the game on a script and turns the JSON lines it prints into objects for scenario tests.
 * `RunScript` waits for the run's result and keeps the parsed lines in order; `Lines` picks those
 * with a given key, and the Ui readers look up one element by path in such a line.
 */
#include "GameScript.h"

#include <fstream>

#include "ProcessRunner.h"

namespace scenario {

std::vector<nlohmann::json> ScriptResult::Lines(const std::string& key) const {
    std::vector<nlohmann::json> out;
    for (const auto& j : lines)
        if (j.is_object() && j.contains(key)) out.push_back(j);
    return out;
}

ScriptResult RunScript(const std::string& dataDir, const std::string& script,
                       const std::vector<std::string>& extraArgs) {
    const std::string path = dataDir + "/script.txt";
    std::ofstream(path) << script;
    std::vector<std::string> args = {"--headless", "--data-dir", dataDir, "--scene",
                                     "city",       "--script",   path};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    RunResult r = Run(CD_GAME_BINARY, args);
    ScriptResult out;
    out.exitCode = r.exitCode;
    out.err = r.err;
    for (const std::string& line : r.OutLines()) {
        if (line.empty() || line[0] != '{') continue;
        // Parsing without exceptions, so a line that starts with a brace but is not valid JSON is
        // dropped.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded()) out.lines.push_back(std::move(j));
    }
    return out;
}

const nlohmann::json* UiElement(const nlohmann::json& ui, const std::string& path) {
    // The const lookup adds no missing keys, so pass only a line that has `ui` with `elements`.
    for (const nlohmann::json& e : ui["ui"]["elements"])
        if (e["path"] == path) return &e;
    return nullptr;
}

std::string UiText(const nlohmann::json& ui, const std::string& path) {
    const nlohmann::json* e = UiElement(ui, path);
    return e ? (*e)["text"].get<std::string>() : std::string("<not shown>");
}

bool UiPressable(const nlohmann::json& ui, const std::string& path) {
    const nlohmann::json* e = UiElement(ui, path);
    return e && (*e)["pressable"].get<bool>();
}

}  // namespace scenario
