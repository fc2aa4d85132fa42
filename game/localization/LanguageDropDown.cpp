/*
 * Fills a dropdown with the offered languages while enabled and passes the player's choice to
 * LocalizationSettings. Options follow the order of LanguageStates, so an option's index is also
 * an index into that list. OnDisable clears the options and removes the listener that OnEnable
 * added.
 */
#include "game/localization/LanguageDropDown.h"

#include <algorithm>

#include "game/localization/LocalizationSettings.h"

namespace game {

void LanguageDropDown::OnEnable() {
    if (!dropdown) dropdown.Reset(GetComponent<Dropdown>());
    if (!dropdown) return;
    const LocalizationSettings& settings = LocalizationSettings::GetSettings();
    std::vector<DropdownOption> added;
    for (const LanguageState& state : settings.LanguageStates)
        added.push_back({state.name, state.icon});
    dropdown->AddOptions(added);

    std::vector<SystemLanguage> languages = settings.Languages();
    auto at = std::find(languages.begin(), languages.end(), LocalizationSettings::UserLanguage());
    // A current language missing from the list falls back to the default, and a missing default to
    // option 0.
    if (at == languages.end())
        at = std::find(languages.begin(), languages.end(), settings.defaultLanguage);
    int index = at == languages.end() ? 0 : static_cast<int>(at - languages.begin());
    // The value is set silently, before the listener exists, so showing the selector does not
    // count as a choice.
    dropdown->SetValueWithoutNotify(index);
    dropdown->RefreshShownValue();
    listener_ = dropdown->onValueChanged.AddListener(this, [this](int i) { OnValueChanged(i); });
}

void LanguageDropDown::OnDisable() {
    if (!dropdown) return;
    dropdown->ClearOptions();
    if (listener_ != 0) dropdown->onValueChanged.RemoveListener(listener_);
    listener_ = 0;
}

void LanguageDropDown::OnValueChanged(int index) {
    const auto& states = LocalizationSettings::GetSettings().LanguageStates;
    if (index < 0 || index >= static_cast<int>(states.size())) return;
    LocalizationSettings::SetUserLanguage(states[static_cast<size_t>(index)].language);
}

}  // namespace game
