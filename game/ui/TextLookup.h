#pragma once
// The seam between the interface widgets and the scene's text localisation: built with
// game/localization it asks the scene's TextLocalizationManager, without it there is none.
#include <optional>
#include <string>

#include "engine/runtime/Component.h"

namespace game {

struct TextLookup {
    // The scene's text localisation manager, or null.
    static engine::Component* FindManager();
    // The text under `key` from that manager; nothing when the manager is null or has none.
    static std::optional<std::string> Find(const engine::Component* manager,
                                           const std::string& key);
};

}  // namespace game
