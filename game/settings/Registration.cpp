// Scene data names of the settings components, their fields and bindable operations.
#include "engine/scene/TypeRegistry.h"
#include "game/settings/ControlsTypeSettings.h"
#include "game/settings/GameSettings.h"
#include "game/settings/GraphicSettings.h"
#include "game/settings/SentsivitySettings.h"
#include "game/settings/SettingsToggle.h"

namespace game {

// The strings are the names scene data uses, apart from the C++ identifiers: a member can be
// renamed freely as long as its string stays.
CD_REGISTER_COMPONENT(SettingsToggle) {
    type.Field("prefsTag", &SettingsToggle::prefsTag)
        .Field("enabledByDefault", &SettingsToggle::enabledByDefault)
        .Field("toggle", &SettingsToggle::toggle);
}

CD_REGISTER_COMPONENT(ControlsTypeSettings) {
    type.Field("toggles", &ControlsTypeSettings::toggles);
}

// The settings pointer is not registered; ApplyCar fetches the global vehicle settings on first
// use.
CD_REGISTER_COMPONENT(SentsivitySettings) {
    type.Field("fpsLook", &SentsivitySettings::fpsLook)
        .Field("carControls", &SentsivitySettings::carControls);
}

// Order matters in this list: a toggle's index is the quality level it sets.
CD_REGISTER_COMPONENT(GraphicSettings) {
    type.Field("toggles", &GraphicSettings::toggles);
}

CD_REGISTER_COMPONENT(GameSettings) {
    using T = GameSettings;
    // Instance and onSettingsClosed are static, belonging to the class and not to one scene
    // object, so they are not listed.
    type.Field("ui", &T::ui)
        .Field("damage", &T::damage)
        .Field("transmission", &T::transmission)
        .Field("inverse", &T::inverse)
        .Field("onClose", &T::onClose)
        .Field("showInFirstLaunch", &T::showInFirstLaunch)
        .Operation("Show", &T::Show)
        .Operation("Hide", &T::Hide);
}

}  // namespace game
