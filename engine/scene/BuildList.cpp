/*
 * Reads the ordered list of scene files from a JSON file; a scene's position in it is its build
 * index. Load fetches the text and Parse checks all of it before publishing, so lookups see either
 * a complete list or an empty one. FileOf and IndexOf then map between index and file.
 */
#include "engine/scene/BuildList.h"

#include <nlohmann/json.hpp>

#include "engine/scene/SceneBuilder.h"

namespace engine {

bool BuildList::Load(const std::filesystem::path& dataRoot, const std::string& file,
                     std::string& error) {
    std::string text, why;
    // Cleared before the read, so a file that cannot be read does not leave the previous list in
    // use.
    scenes_.clear();
    if (!ReadTextFile(dataRoot / file, text, why)) {
        error = file + ": " + why;
        return false;
    }
    return Parse(dataRoot, file, text, error);
}

bool BuildList::Parse(const std::filesystem::path& dataRoot, const std::string& fileLabel,
                      std::string_view text, std::string& error) {
    scenes_.clear();
    auto fail = [&](const std::string& message) {
        error = fileLabel + ": " + message;
        return false;
    };
    // The last argument turns exceptions off; malformed JSON comes back as a discarded value,
    // which the next line tests.
    nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "scenes" && it.key() != "loadingScene")
            return fail("unknown key '" + it.key() + "'");
    if (!j.contains("scenes") || !j["scenes"].is_array() || j["scenes"].empty())
        return fail("\"scenes\" must be a non-empty list of scene files");
    if (!j.contains("loadingScene") || !j["loadingScene"].is_string())
        return fail("\"loadingScene\" must name the loading scene");
    std::vector<std::string> files;
    for (size_t i = 0; i < j["scenes"].size(); ++i) {
        const auto& entry = j["scenes"][i];
        if (!entry.is_string()) return fail("scenes[" + std::to_string(i) + "] is not a file name");
        std::string file = entry.get<std::string>();
        // Scene files live under the data root, like templates.
        if (!TemplateLibrary::IsSafeName(file))
            return fail("scenes[" + std::to_string(i) + "]: '" + file +
                        "' is not a path under the data root");
        for (auto& f : files)
            if (f == file) return fail("'" + file + "' is listed twice");
        // With an error code the check does not throw; a path that cannot be examined counts as
        // not found.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(dataRoot / file, ec))
            return fail("scene file '" + file + "' not found");
        files.push_back(file);
    }
    if (files.back() != j["loadingScene"].get<std::string>())
        return fail("the loading scene '" + j["loadingScene"].get<std::string>() +
                    "' must be the last entry of \"scenes\"");
    scenes_ = std::move(files);
    return true;
}

const std::string& BuildList::FileOf(int buildIndex) const {
    // Static because the result is a reference and must stay valid after the call when the index
    // is out of range.
    static const std::string none;
    return Contains(buildIndex) ? scenes_[static_cast<size_t>(buildIndex)] : none;
}

// Accepts the full entry or the bare file name, so levels/intro.json is also found by intro. If
// two folders hold the same name, the earlier entry wins.
int BuildList::IndexOf(const std::string& fileOrName) const {
    for (int i = 0; i < count(); ++i) {
        const std::string& f = scenes_[static_cast<size_t>(i)];
        if (f == fileOrName || std::filesystem::path(f).stem().string() == fileOrName) return i;
    }
    return -1;
}

}  // namespace engine
