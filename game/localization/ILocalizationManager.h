#pragma once
// A scene's holder of one kind of language data (texts, sounds, textures). It loads
// "<user language>/<fileName>" when created and again on every language change, then raises
// onLanguageUpdated so the localised components of the scene apply their values in the same
// frame.
#include <optional>
#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"
#include "game/localization/LanguageData.h"
#include "game/localization/LocalizationSettings.h"

namespace game {

class ILocalizationManager : public engine::Component {
public:
    std::string fileName = "Data";
    engine::Notification<SystemLanguage> onLanguageUpdated;
    std::optional<LanguageData> Data;  // none until loaded

    static const LocalizationSettings& Settings() { return LocalizationSettings::GetSettings(); }

    // Loads the user language's file; a missing or malformed one leaves Data unset (logged).
    bool LoadData();
    // "English/Data" for English.
    virtual std::string GetFileName(SystemLanguage language) const;
    bool IsAvailable() const { return Data.has_value(); }
    // The value of the first entry with this id; nothing when there is none. Before any data
    // is loaded the lookup is a configuration error: it is logged and gives nothing.
    std::optional<std::string> GetRawValue(const std::string& id) const;

    // Authoring only: edit the loaded data. Saving belongs to the authoring tool.
    void AddRawValue(const std::string& id, const std::string& raw);
    void RemoveValue(const std::string& id);
    void Save();

    void Awake() override { LoadData(); }
    void OnEnable() override;
    void OnDisable() override;

    static constexpr const char* kNotInitialized =
        "LocalizationData has not been initialized! Call Create method first.";

private:
    void LanguageChanged(SystemLanguage language);
    engine::ListenerId listener_ = 0;
};

// The typed face of a manager: raw entries resolved into values of T.
template <typename T>
class TypedLocalizationManager : public ILocalizationManager {
public:
    virtual T ResolveRaw(const std::string& raw) const = 0;
    virtual std::string WriteRaw(const T& value) const = 0;

    std::optional<T> GetValue(const std::string& id) const {
        std::optional<std::string> raw = GetRawValue(id);
        if (!raw) return std::nullopt;
        return ResolveRaw(*raw);
    }
    void AddValue(const std::string& id, const T& item) { AddRawValue(id, WriteRaw(item)); }
};

}  // namespace game
