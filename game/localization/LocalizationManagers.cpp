/*
 * Turns raw language data into usable values: format texts are filled with arguments, and sound
 * names become clips. Failures are logged and still return something the caller can handle, such
 * as the unformatted text or a null clip.
 */
#include "game/localization/LocalizationManagers.h"

#include "engine/runtime/Log.h"
#include "engine/scene/SceneManager.h"

namespace game {

std::optional<std::string> TextLocalizationManager::GetFormatted(
    const std::string& id, const std::vector<engine::FormatArg>& args) const {
    std::optional<std::string> format = GetValue(id);
    if (!format) return std::nullopt;
    std::string out;
    if (!engine::TryFormat(*format, args, out)) {
        engine::Log::Warning("TextLocalizationManager - " + name() + " : the text of '" + id +
                             "' is not a format for " + std::to_string(args.size()) +
                             " argument(s); shown as it is");
        return format;
    }
    return out;
}

AudioClipData AudioLocalizationManager::ResolveRaw(const std::string& raw) const {
    // The raw name is kept as the path even when no clip is found, so WriteRaw gives back the same
    // text.
    AudioClipData data{nullptr, raw};
    if (raw.empty()) return data;
    data.clip = engine::AudioClip::Find(raw);
    // A name that is not a plain resource name, such as "a/../b", is never turned into a file
    // path.
    if (data.clip || !LanguageData::IsResourceName(raw)) {
        if (!data.clip) engine::Log::Warning("AudioLocalizationManager : no sound '" + raw + "'");
        return data;
    }
    auto path = engine::SceneManager::Get().dataRoot() / "localization" / (raw + ".wav");
    std::string error;
    data.clip = engine::AudioClip::LoadWav(path.string(), error);
    if (!data.clip)
        engine::Log::Warning("AudioLocalizationManager : no sound '" + raw + "': " + error);
    return data;
}

}  // namespace game
