#pragma once
// The build list: the game's scenes in build-index order, read from "build.json" under the data
// root. The loading scene is always the last entry.
//
//   { "scenes": ["scenes/menu.json", "scenes/city.json", "scenes/loading.json"],
//     "loadingScene": "scenes/loading.json" }
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BuildList {
public:
    // Reads and checks the list; on failure the list is left empty and `error` says why.
    bool Load(const std::filesystem::path& dataRoot, const std::string& file, std::string& error);
    bool Parse(const std::filesystem::path& dataRoot, const std::string& fileLabel,
               std::string_view text, std::string& error);

    int count() const { return static_cast<int>(scenes_.size()); }
    bool Contains(int buildIndex) const { return buildIndex >= 0 && buildIndex < count(); }
    // Scene file of a build index, relative to the data root ("" when out of range).
    const std::string& FileOf(int buildIndex) const;
    int loadingSceneIndex() const { return count() - 1; }
    // Build index of a scene by file or by its name (file name without extension); -1 if absent.
    int IndexOf(const std::string& fileOrName) const;
    const std::vector<std::string>& scenes() const { return scenes_; }

private:
    std::vector<std::string> scenes_;
};

}  // namespace engine
