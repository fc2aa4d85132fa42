#pragma once
// Puts the analytics, game services and sharing stand-ins on the game's data directory, and
// gives sharing the window's capture when there is a window.
#include <filesystem>
#include <functional>
#include <string>

namespace app {

void InstallAnalyticsHooks(const std::filesystem::path& dataDir,
                           const std::filesystem::path& contentRoot);
// Empty without a window.
void SetShareCapture(std::function<bool(const std::string& path, std::string& error)> capture);
void RemoveAnalyticsHooks();

}  // namespace app
