#pragma once
// The three kinds of language data: texts, sounds (clips by resource name) and textures
// (texture names as the render model uses them).
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/runtime/Format.h"
#include "game/localization/ILocalizationManager.h"

namespace game {

class TextLocalizationManager : public TypedLocalizationManager<std::string> {
public:
    std::string TypeName() const override { return "TextLocalizationManager"; }
    std::string ResolveRaw(const std::string& raw) const override { return raw; }
    std::string WriteRaw(const std::string& value) const override { return value; }

    // The format text under `id` filled with `args`; nothing when the id has no entry. A format
    // that does not fit the arguments ("{0" or "{3}" with one argument) comes back as its raw
    // text, logged, never as an exception.
    std::optional<std::string> GetFormatted(const std::string& id,
                                            const std::vector<engine::FormatArg>& args) const;
};

struct AudioClipData {
    engine::AudioClipPtr clip;
    std::string path;
};

class AudioLocalizationManager : public TypedLocalizationManager<AudioClipData> {
public:
    std::string TypeName() const override { return "AudioLocalizationManager"; }
    // A clip known by that name (registered or built-in), else <data root>/localization/<raw>.wav;
    // the clip is null when neither exists (logged).
    AudioClipData ResolveRaw(const std::string& raw) const override;
    std::string WriteRaw(const AudioClipData& value) const override { return value.path; }
};

struct TextureData {
    std::string texture;  // the texture's name; empty for none
    std::string path;
};

class TextureLocalizationManager : public TypedLocalizationManager<TextureData> {
public:
    std::string TypeName() const override { return "TextureLocalizationManager"; }
    TextureData ResolveRaw(const std::string& raw) const override { return {raw, raw}; }
    std::string WriteRaw(const TextureData& value) const override { return value.path; }
};

}  // namespace game
