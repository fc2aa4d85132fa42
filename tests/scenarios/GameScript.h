#pragma once
// Runs the game headless on a script and sorts the JSON lines it prints by the command that
// printed them (`ui`, `inspect`, `find`, `call`, `set`, `select`, `clock`, `dump`, trace events).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace scenario {

struct ScriptResult {
    int exitCode = -1;
    std::string err;
    std::vector<nlohmann::json> lines;  // every JSON line, in order
    // The lines holding `key` ("ui", "inspect", "find", "event", "t" for dump), in order.
    std::vector<nlohmann::json> Lines(const std::string& key) const;
};

// Writes `script` into `dataDir` and runs it with --headless --data-dir dataDir plus `extraArgs`.
ScriptResult RunScript(const std::string& dataDir, const std::string& script,
                       const std::vector<std::string>& extraArgs = {});

// Readers of one `ui` line: the element at an object path (null when it is not shown), whether it
// is shown or pressable, its text as displayed ("<not shown>" when absent).
const nlohmann::json* UiElement(const nlohmann::json& ui, const std::string& path);
inline bool UiShown(const nlohmann::json& ui, const std::string& path) {
    return UiElement(ui, path) != nullptr;
}
std::string UiText(const nlohmann::json& ui, const std::string& path);
bool UiPressable(const nlohmann::json& ui, const std::string& path);

// The field `field` of the first `type` component in an `inspect` line (null when absent).
inline nlohmann::json FieldOf(const nlohmann::json& inspect, const std::string& type,
                              const std::string& field) {
    for (const auto& c : inspect.value("components", nlohmann::json::array()))
        if (c.value("type", "") == type && c.contains("fields") && c["fields"].contains(field))
            return c["fields"][field];
    return nullptr;
}

}  // namespace scenario
