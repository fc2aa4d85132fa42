#include "game/core/DataAssetUtil.h"

namespace game {

std::string DataAssetUtil::PathOf(const std::string& fileName) {
    return (engine::SceneManager::Get().dataRoot() / "assets" / (fileName + ".json")).string();
}

bool DataAssetUtil::ReadText(const std::string& fileName, std::string& out) {
    // Asset names are plain names, never paths: "../x" or "a/b" would read outside the assets.
    if (fileName.empty() || fileName.find_first_of("/\\") != std::string::npos || fileName == "." ||
        fileName == "..") {
        engine::Log::Error("data asset '" + fileName + "': not a plain asset name");
        return false;
    }
    std::ifstream in(PathOf(fileName), std::ios::binary);
    if (!in) {
        engine::Log::Error("data asset '" + fileName + "': cannot read " + PathOf(fileName));
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace game
