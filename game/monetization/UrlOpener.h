#pragma once
// Opens a web page or a mail address with the desktop's default handler (xdg-open), started
// directly with an argument vector, never through a shell, so no character of the address is
// ever interpreted. Only http, https and mailto addresses are opened.
#include <filesystem>
#include <functional>
#include <string>

namespace game {

// Percent-encodes everything but the unreserved characters (RFC 3986).
std::string PercentEncode(const std::string& text);

// False when the address is refused or the handler could not be started.
bool OpenUrl(const std::string& url);

// Opens an existing local folder the game wrote (e.g. the share folder) in the file manager.
bool OpenLocalFolder(const std::filesystem::path& folder);

// Replaces the launcher (tests record the address instead of starting a program); empty
// restores xdg-open.
void SetUrlLauncher(std::function<bool(const std::string& url)> launcher);

}  // namespace game
