// Scene data names, fields and bindable operations of the localisation components, and the
// record types of the settings asset.
#include "engine/scene/TypeRegistry.h"
#include "game/localization/Dropdown.h"
#include "game/localization/ILocalizableEntity.h"
#include "game/localization/LanguageDropDown.h"
#include "game/localization/LocalizableEntities.h"
#include "game/localization/LocalizationManagers.h"
#include "game/localization/LocalizationSettings.h"

namespace game {
namespace {

// Before the records and components, so that language fields are described by name.
const bool cdLanguagesRegistered = [] {
    // The pairs come from AllLanguages, so scene data accepts the same names as the stored
    // preference; "English", for example, is paired with 10.
    std::vector<std::pair<std::string, int>> values;
    for (const auto& [name, language] : AllLanguages())
        values.emplace_back(name, static_cast<int>(language));
    engine::RegisterEnum<SystemLanguage>("SystemLanguage", std::move(values));
    // The result carries no information; it gives the constant an initialiser, so the registration
    // runs during static initialisation.
    return true;
}();

}  // namespace

// These strings are the keys used in the settings asset. Renaming one here means renaming it in
// the data as well.
CD_REGISTER_RECORD(LanguageState) {
    type.Field("name", &LanguageState::name)
        .Field("language", &LanguageState::language)
        .Field("icon", &LanguageState::icon);
}

// LanguageStates is a list of the record registered above, and its order in the data becomes the
// menu order.
CD_REGISTER_RECORD(LocalizationSettings) {
    type.Field("defaultLanguage", &LocalizationSettings::defaultLanguage)
        .Field("LanguageStates", &LocalizationSettings::LanguageStates);
}

// Registers what the managers have in common; the text, sound and texture managers below name this
// type as their base and add no fields of their own.
CD_REGISTER_COMPONENT(ILocalizationManager) {
    type.Field("fileName", &ILocalizationManager::fileName)
        .Field("onLanguageUpdated", &ILocalizationManager::onLanguageUpdated)
        .Operation("Save", &ILocalizationManager::Save);
}

CD_REGISTER_COMPONENT(TextLocalizationManager) {
    type.Base<ILocalizationManager>();
}
CD_REGISTER_COMPONENT(AudioLocalizationManager) {
    type.Base<ILocalizationManager>();
}
CD_REGISTER_COMPONENT(TextureLocalizationManager) {
    type.Base<ILocalizationManager>();
}

// Apply is overloaded, so the cast picks the version without arguments as the bindable operation.
CD_REGISTER_COMPONENT(ILocalizableEntity) {
    type.Field("manager", &ILocalizableEntity::manager)
        .Field("ID", &ILocalizableEntity::ID)
        .Operation("Apply",
                   static_cast<void (ILocalizableEntity::*)()>(&ILocalizableEntity::Apply));
}

CD_REGISTER_COMPONENT(TextLocalizableEntity) {
    type.Base<ILocalizableEntity>();
}
CD_REGISTER_COMPONENT(AudioLocalizableEntity) {
    type.Base<ILocalizableEntity>();
}

// The field key is spelled "materialndex", like the member, and scene data has to use that
// spelling.
CD_REGISTER_COMPONENT(TextureLocalizableEntity) {
    type.Base<ILocalizableEntity>()
        .Field("materialndex", &TextureLocalizableEntity::materialndex)
        .Field("textureName", &TextureLocalizableEntity::textureName)
        .Field("useSharedMaterial", &TextureLocalizableEntity::useSharedMaterial);
}

CD_REGISTER_RECORD(DropdownOption) {
    type.Field("text", &DropdownOption::text).Field("image", &DropdownOption::image);
}

// Both ways of setting the value are bindable, so scene data can choose whether the change is
// announced.
CD_REGISTER_COMPONENT(Dropdown) {
    type.Base<engine::Selectable>()
        .Field("options", &Dropdown::options)
        .Field("value", &Dropdown::value)
        .Field("captionText", &Dropdown::captionText)
        .Field("captionImage", &Dropdown::captionImage)
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Operation("SetValue", &Dropdown::SetValue)
        .Operation("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify);
}

// The handler is bindable too; it ignores an index outside the offered languages, so a badly bound
// value changes nothing.
CD_REGISTER_COMPONENT(LanguageDropDown) {
    type.Field("dropdown", &LanguageDropDown::dropdown)
        .Operation("OnValueChanged", &LanguageDropDown::OnValueChanged);
}

}  // namespace game
