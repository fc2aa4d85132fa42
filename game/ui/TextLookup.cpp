#include "game/ui/TextLookup.h"

#include "engine/runtime/World.h"
#if CD_HAVE_LOCALIZATION
#include "game/localization/LocalizationManagers.h"
#endif

namespace game {

engine::Component* TextLookup::FindManager() {
#if CD_HAVE_LOCALIZATION
    // Searching the scene costs as much as the city is large: keep the manager found while
    // it lives.
    static engine::Ref<TextLocalizationManager> found;
    if (TextLocalizationManager* known = found.Get()) return known;
    TextLocalizationManager* manager = engine::FindFirstObjectOfType<TextLocalizationManager>(true);
    found.Reset(manager);
    return manager;
#else
    return nullptr;
#endif
}

std::optional<std::string> TextLookup::Find(const engine::Component* manager,
                                            const std::string& key) {
#if CD_HAVE_LOCALIZATION
    if (auto* texts = dynamic_cast<const TextLocalizationManager*>(manager)) {
        if (!texts->IsAvailable()) return std::nullopt;
        return texts->GetValue(key);
    }
#else
    (void)manager;
    (void)key;
#endif
    return std::nullopt;
}

}  // namespace game
