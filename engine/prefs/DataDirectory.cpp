/*
 * Picks the game's data directory from the command line, the environment or the user's home, and
 * creates it on request. Resolve only computes the path; Prepare calls it and then touches the
 * disk.
 */
#include "engine/prefs/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// An empty HOME counts as missing, and the working directory is the last resort when the user
// database has no home either.
std::filesystem::path HomeDirectory() {
    if (std::string home = Env("HOME"); !home.empty()) return home;
    // No $HOME (some service managers): fall back to the account's home from the user database.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return std::filesystem::current_path();
}

}  // namespace

std::filesystem::path DataDirectory::Resolve(const std::string& commandLineDir) {
    if (!commandLineDir.empty()) return commandLineDir;
    if (std::string home = Env("CITYDRIVE_HOME"); !home.empty()) return home;
    if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty())
        return std::filesystem::path(xdg) / "citydrive";
    return HomeDirectory() / ".local" / "share" / "citydrive";
}

bool DataDirectory::Prepare(const std::string& commandLineDir, std::filesystem::path& out,
                            std::string& error) {
    out = Resolve(commandLineDir);
    // The error_code overloads turn file system failures into a message for the caller instead of
    // an exception.
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        error = "cannot create data directory " + out.string() + ": " + ec.message();
        return false;
    }
    if (!std::filesystem::is_directory(out, ec)) {
        error = "data directory " + out.string() + " is not a directory";
        return false;
    }
    return true;
}

}  // namespace engine
