#pragma once
// Sharing a screenshot with an invitation text and the store link. The desktop has no share
// sheet: a share writes the capture and the text into the share folder (<data dir>/shared) and
// opens that folder with the desktop's default file manager.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Routine.h"

namespace game {

class NativeShare : public engine::Component {
public:
    std::string TypeName() const override { return "NativeShare"; }

    static constexpr const char* SCREENSHOT_FILE_NAME = "screenshot.png";
    static constexpr const char* kProductName = "CityDrive";

    std::string messageFormat = "Download now! Mobile game {0}";
    std::string chooserTitle = "Share with...";

    // Captures what the window shows into a PNG (set by the window front end); unset without
    // a window, and a share then carries its text only.
    static std::function<bool(const std::string& path, std::string& error)> capture;
    // The data directory (set by the game at start): the capture and the share folder live here.
    static std::filesystem::path dataDirectory;
    static std::filesystem::path ShareFolder() { return dataDirectory / "shared"; }

    void Share();
    void Share(const std::string& shareText);
    void Share(const std::string& shareText, const std::string& imagePath, const std::string& url,
               const std::string& subject, const std::string& chooser);
    // At the end of this frame, captures the screen to `fileName` in the data directory, then
    // calls `onScreenShotCaptured` with whether a capture was written.
    engine::Routine MakeScreenShot(std::string fileName,
                                   std::function<void(bool)> onScreenShotCaptured);

    // The files the last share wrote (empty before any).
    static std::filesystem::path lastText, lastImage;
};

}  // namespace game
