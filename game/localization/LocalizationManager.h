#pragma once
// The class-wide language-change event every localisation manager listens to.
#include "engine/runtime/Events.h"
#include "game/localization/SystemLanguage.h"

namespace game {

class LocalizationManager {
public:
    // Subscriptions are tied to their owner object's lifetime.
    static engine::Event<SystemLanguage>& onLanguageChanged();
    static void OnLanguageChanged(SystemLanguage language) { onLanguageChanged().Invoke(language); }
};

}  // namespace game
