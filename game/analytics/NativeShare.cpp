/*
 * Runs a share in three steps: build the message, capture the window at the end of the frame, then
 * write the text and picture into the share folder and open it. The shorter Share overloads lead
 * into the five-argument one, which does the writing. The static lastText and lastImage tell other
 * code what was written; ShareToast watches lastText to notice a share.
 */
#include "game/analytics/NativeShare.h"

#include <fstream>

#include "engine/runtime/Format.h"
#include "engine/runtime/Log.h"
#include "game/core/GameTimer.h"
#include "game/monetization/AdsSettings.h"
#include "game/monetization/UrlOpener.h"

namespace game {

std::function<bool(const std::string&, std::string&)> NativeShare::capture;
std::filesystem::path NativeShare::dataDirectory;
std::filesystem::path NativeShare::lastText;
std::filesystem::path NativeShare::lastImage;

void NativeShare::Share() {
    // The default format gives "Download now! Mobile game CityDrive".
    Share(engine::Format(messageFormat, kProductName));
}

void NativeShare::Share(const std::string& shareText) {
    const std::string imagePath = (dataDirectory / SCREENSHOT_FILE_NAME).string();
    const std::string link = AdsSettingsV2::Instance().AppMarketURL();
    const std::string title = chooserTitle;
    // Shared once the capture is on disk, so the file handed on is this frame's picture.
    StartRoutine(MakeScreenShot(
        SCREENSHOT_FILE_NAME, [this, shareText, imagePath, link, title](bool captured) {
            // The values are captured by copy because this runs after the calling Share has
            // returned. A failed capture passes an empty path, so a screenshot.png left by an
            // earlier share is not sent again.
            Share(shareText, captured ? imagePath : std::string(), link, {}, title);
        }));
}

engine::Routine NativeShare::MakeScreenShot(std::string fileName,
                                            std::function<void(bool)> onScreenShotCaptured) {
    // The routine suspends here, which is why its parameters are taken by value: references could
    // dangle by the time it resumes.
    co_await engine::EndOfFrame();
    bool captured = false;
    if (capture && !dataDirectory.empty()) {
        std::string error;
        captured = capture((dataDirectory / fileName).string(), error);
        if (!captured) engine::Log::Warning("share: no screenshot: " + error);
    } else {
        engine::Log::Info("share: no window to capture; sharing the text alone");
    }
    // Called on failure as well, since the text is still to be shared.
    if (onScreenShotCaptured) onScreenShotCaptured(captured);
}

void NativeShare::Share(const std::string& shareText, const std::string& imagePath,
                        const std::string& url, const std::string& /*subject*/,
                        const std::string& chooser) {
    if (dataDirectory.empty()) {
        engine::Log::Warning("share: the game has no data directory to share from");
        return;
    }
    std::error_code ec;
    const auto folder = ShareFolder();
    std::filesystem::create_directories(folder, ec);
    // One pair of files per share, named by the game clock so shares never overwrite each other.
    const std::string stem = "share-" + std::to_string(GameTimer::Now());
    lastText = folder / (stem + ".txt");
    // Cleared first, so a share without a picture does not report the previous one's.
    lastImage.clear();
    if (!imagePath.empty()) {
        const auto image = folder / (stem + ".png");
        if (std::filesystem::copy_file(imagePath, image,
                                       std::filesystem::copy_options::overwrite_existing, ec))
            lastImage = image;
        else
            engine::Log::Warning("share: cannot copy " + imagePath + ": " + ec.message());
    }
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // folder opens.
    std::ofstream(lastText) << shareText << "\n" << url << "\n";
    engine::Log::Info("share (" + chooser + "): wrote " + lastText.string() +
                      (lastImage.empty() ? std::string() : " and " + lastImage.string()));
    OpenLocalFolder(std::filesystem::absolute(folder, ec));
}

}  // namespace game
