/*
 * Hands a web address, a mail address or a local folder to the desktop. OpenUrl and
 * OpenLocalFolder each check their input, then pass it to the launcher set through SetUrlLauncher
 * or, when that is empty, to an xdg-open child process. A replacement launcher therefore receives
 * just the input that passed the checks. PercentEncode stands apart: OpenUrl does not call it, so
 * callers encode the pieces of an address before joining them.
 */
#include "game/monetization/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

#include "engine/runtime/Log.h"

extern char** environ;

namespace game {
namespace {

// Returned by reference so that SetUrlLauncher can assign to the one shared slot, which is built
// on first use.
std::function<bool(const std::string&)>& Launcher() {
    static std::function<bool(const std::string&)> launcher;
    return launcher;
}

bool Allowed(const std::string& url) {
    for (const char* scheme : {"https://", "http://", "mailto:"})
        if (url.rfind(scheme, 0) == 0) return url.find_first_of("\r\n") == std::string::npos;
    return false;
}

bool SpawnXdgOpen(const std::string& url) {
    // posix_spawnp searches PATH and runs the program itself: an argument vector, no shell.
    std::vector<char*> argv{const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        engine::Log::Warning("cannot start xdg-open to open " + url);
        return false;
    }
    // xdg-open hands the address to the handler and exits at once; reap it so no zombie stays.
    int status = 0;
    waitpid(pid, &status, 0);
    // The exit code has a meaning only after a normal exit, so WIFEXITED comes first; death by a
    // signal counts as failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::string PercentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned bytes keep c >> 4 within 0 to 15 for values above 127. A space (0x20) becomes
    // "%20".
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool OpenUrl(const std::string& url) {
    if (url.empty()) return false;
    if (!Allowed(url)) {
        engine::Log::Warning("refused to open '" + url +
                             "': only http, https and mailto addresses are opened");
        return false;
    }
    if (Launcher()) return Launcher()(url);
    return SpawnXdgOpen(url);
}

bool OpenLocalFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    // The error_code overload gives false instead of throwing when the folder cannot be examined.
    if (!folder.is_absolute() || !std::filesystem::is_directory(folder, ec)) return false;
    const std::string path = folder.string();
    if (path.find_first_of("\r\n") != std::string::npos) return false;
    if (Launcher()) return Launcher()(path);
    return SpawnXdgOpen(path);
}

void SetUrlLauncher(std::function<bool(const std::string&)> launcher) {
    Launcher() = std::move(launcher);
}

}  // namespace game
