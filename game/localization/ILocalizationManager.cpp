/*
 * Loads the user language's data and tells listeners when it is there to be read. Awake loads it,
 * OnEnable announces it and subscribes to language changes, and each change reloads before
 * announcing again. Lookups and edits work on the Data held in memory.
 */
#include "game/localization/ILocalizationManager.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "game/localization/LocalizationManager.h"

namespace game {

std::string ILocalizationManager::GetFileName(SystemLanguage language) const {
    return LanguageName(language) + "/" + fileName;
}

bool ILocalizationManager::LoadData() {
    std::string resource = GetFileName(LocalizationSettings::UserLanguage());
    std::string error;
    // Assigned even when loading fails, so texts of the previous language do not linger.
    Data = LanguageData::LoadResource(resource, error);
    if (!error.empty())
        engine::Log::Error("LocalizationManager - " + name() + " : " + error);
    else if (!Data)
        engine::Log::Warning("LocalizationManager - " + name() + " : no language data '" +
                             resource + "'");
    return Data.has_value();
}

std::optional<std::string> ILocalizationManager::GetRawValue(const std::string& id) const {
    if (!Data) {
        engine::Log::Error(std::string(kNotInitialized) + " (" + name() + ", id '" + id + "')");
        return std::nullopt;
    }
    return Data->Find(id);
}

void ILocalizationManager::AddRawValue(const std::string& id, const std::string& raw) {
    // Adding works without a loaded file: an empty document is created first.
    if (!Data) Data.emplace();
    Data->Set(id, raw);
}

void ILocalizationManager::RemoveValue(const std::string& id) {
    if (Data) Data->Remove(id);
}

void ILocalizationManager::Save() {
    engine::Log::Info("LocalizationManager - " + name() +
                      " : saving language data is available in the authoring tool only");
}

void ILocalizationManager::OnEnable() {
    onLanguageUpdated.Invoke(LocalizationSettings::UserLanguage());
    // A zero id means not subscribed; the test prevents a second subscription.
    if (listener_ == 0)
        listener_ = LocalizationManager::onLanguageChanged().Subscribe(
            this, [this](SystemLanguage language) { LanguageChanged(language); });
}

void ILocalizationManager::OnDisable() {
    if (listener_ != 0) LocalizationManager::onLanguageChanged().Unsubscribe(listener_);
    listener_ = 0;
}

void ILocalizationManager::LanguageChanged(SystemLanguage language) {
    // Must come before the notification, because listeners read Data while handling it.
    LoadData();
    onLanguageUpdated.Invoke(language);
}

}  // namespace game
