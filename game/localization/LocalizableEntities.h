#pragma once
// Localised texts, sounds and textures on the object's own Text, AudioSource and Renderer.
#include <string>

#include "game/localization/ILocalizableEntity.h"
#include "game/localization/LocalizationManagers.h"

namespace game {

class TextLocalizableEntity : public LocalizableEntity<std::string, TextLocalizationManager> {
public:
    std::string TypeName() const override { return "TextLocalizableEntity"; }
    void ApplyValue(const std::string& value) override;
};

class AudioLocalizableEntity : public LocalizableEntity<AudioClipData, AudioLocalizationManager> {
public:
    std::string TypeName() const override { return "AudioLocalizableEntity"; }
    // Sets the source's clip; a source that plays on creation starts the new clip.
    void ApplyValue(const AudioClipData& value) override;
};

class TextureLocalizableEntity : public LocalizableEntity<TextureData, TextureLocalizationManager> {
public:
    std::string TypeName() const override { return "TextureLocalizableEntity"; }

    int materialndex = 0;
    std::string textureName = "_MainTex";
    bool useSharedMaterial = false;

    // Only when 0 <= materialndex < the number of materials; otherwise the renderer is left as
    // it is (not even given its own material copies).
    void ApplyValue(const TextureData& value) override;
};

}  // namespace game
