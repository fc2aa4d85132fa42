/*
 * Puts a resolved language value on a component of the same object: text on a Text, a clip on an
 * AudioSource, a texture name on a Renderer's material. An object without the matching component
 * is left alone.
 */
#include "game/localization/LocalizableEntities.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Graphic.h"

namespace game {

void TextLocalizableEntity::ApplyValue(const std::string& value) {
    if (auto* text = GetComponent<engine::Text>()) text->SetText(value);
}

void AudioLocalizableEntity::ApplyValue(const AudioClipData& value) {
    auto* source = GetComponent<engine::AudioSource>();
    if (!source) return;
    source->clip = value.clip;
    if (source->playOnAwake) source->Play();
}

void TextureLocalizableEntity::ApplyValue(const TextureData& value) {
    auto* renderer = GetComponent<engine::Renderer>();
    if (!renderer || materialndex < 0 ||
        materialndex >= static_cast<int>(renderer->sharedMaterials().size()))
        return;
    const auto& materials = useSharedMaterial ? renderer->sharedMaterials() : renderer->materials();
    // An empty material slot is skipped. With useSharedMaterial the change goes to the shared
    // material, so other users of that material see it too.
    if (const engine::MaterialPtr& material = materials[static_cast<size_t>(materialndex)])
        material->SetTexture(textureName, value.texture);
}

}  // namespace game
