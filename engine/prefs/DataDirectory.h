#pragma once
// Where the game keeps what it writes (prefs.db, logs, shared screenshots): the --data-dir
// option, else $CITYDRIVE_HOME, else $XDG_DATA_HOME/citydrive, else ~/.local/share/citydrive.
#include <filesystem>
#include <string>

namespace engine {

class DataDirectory {
public:
    // The directory the precedence above selects; `commandLineDir` is the --data-dir value
    // (empty when not given). Empty environment variables count as unset.
    static std::filesystem::path Resolve(const std::string& commandLineDir = {});

    // Resolve, then create the directory (and its parents) when missing. On failure returns
    // false and says why in `error`; `out` still holds the resolved path.
    static bool Prepare(const std::string& commandLineDir, std::filesystem::path& out,
                        std::string& error);
};

}  // namespace engine
