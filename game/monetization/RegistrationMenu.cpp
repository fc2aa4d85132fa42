// Scene data names of the main menu's garage components.
#include "engine/scene/TypeRegistry.h"
#include "game/monetization/MainMenu.h"

namespace game {

// The two indices are not registered: Start works them out from the stored default car. Without
// carPlace, SelectCar does nothing.
CD_REGISTER_COMPONENT(MenuCarManager) {
    type.Field("carPlace", &MenuCarManager::carPlace)
        .Field("ui", &MenuCarManager::ui)
        .Operation("SelectCar", &MenuCarManager::SelectCar)
        .Operation("MarkCarAsDefault", &MenuCarManager::MarkCarAsDefault);
}

// The toggle is not a field, because toggle() looks it up on the same object.
CD_REGISTER_COMPONENT(CarToggleHolder) {
    type.Field("defaultCarCheckmark", &CarToggleHolder::defaultCarCheckmark)
        .Field("background", &CarToggleHolder::background)
        .Field("label", &CarToggleHolder::label);
}

CD_REGISTER_COMPONENT(MainMenuUI) {
    using T = MainMenuUI;
    // menu and carToggleGroup may be left empty; Awake then searches the scene for a manager and
    // uses this component's own transform. The toggle list is built there too, so it has no entry
    // here.
    type.Field("carToggleGroup", &T::carToggleGroup)
        .Field("selectCarButton", &T::selectCarButton)
        .Field("buyCarLabel", &T::buyCarLabel)
        .Field("tuningButton", &T::tuningButton)
        .Field("startButton", &T::startButton)
        .Field("lockTimerText", &T::lockTimerText)
        .Field("privacyPolicy", &T::privacyPolicy)
        .Field("engineTypeText", &T::engineTypeText)
        .Field("powerText", &T::powerText)
        .Field("maxSpeedText", &T::maxSpeedText)
        .Field("menu", &T::menu)
        .Operation("UpdateUI", &T::UpdateUI)
        .Operation("OnPrivacyPolicyAccepted", &T::OnPrivacyPolicyAccepted);
}

}  // namespace game
