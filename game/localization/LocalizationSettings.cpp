/*
 * Loads the offered languages from JSON, keeps one class-wide copy, and decides which language the
 * player uses. GetSettings fills that copy on first use, and UserLanguage checks the stored
 * preference against it. SetUserLanguage writes the preference and then raises the shared event
 * held here, through which the rest of the localisation code learns of the change.
 */
#include "game/localization/LocalizationSettings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "game/localization/LocalizationManager.h"

namespace game {

engine::Event<SystemLanguage>& LocalizationManager::onLanguageChanged() {
    // A function-local static is built on the first call, so code that subscribes during static
    // initialisation finds the event ready.
    static engine::Event<SystemLanguage> event;
    return event;
}

std::vector<SystemLanguage> LocalizationSettings::Languages() const {
    // Repeats are kept so that positions match LanguageStates; LanguageDropDown uses them as
    // option indices.
    std::vector<SystemLanguage> out;
    for (const LanguageState& s : LanguageStates) out.push_back(s.language);
    return out;
}

std::map<SystemLanguage, std::string> LocalizationSettings::Icons() const {
    std::map<SystemLanguage, std::string> out;
    // For a language listed twice, emplace keeps the icon of the first entry.
    for (const LanguageState& s : LanguageStates) out.emplace(s.language, s.icon);
    return out;
}

bool LocalizationSettings::Offers(SystemLanguage language) const {
    for (const LanguageState& s : LanguageStates)
        if (s.language == language) return true;
    return false;
}

namespace {
// Empty means not loaded yet, which makes GetSettings read the asset.
std::optional<LocalizationSettings>& Current() {
    static std::optional<LocalizationSettings> settings;
    return settings;
}

LocalizationSettings EnglishOnly() {
    LocalizationSettings s;
    s.LanguageStates.push_back({"English", SystemLanguage::English, "flags/english"});
    return s;
}
}  // namespace

std::optional<LocalizationSettings> LocalizationSettings::Load(std::string& error) {
    auto path = engine::SceneManager::Get().dataRoot() / "localization" /
                (std::string(kResourceName) + ".json");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "localisation settings: cannot read " + path.string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text gives a discarded value, which is tested next.
    nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded()) {
        error = "localisation settings: not valid JSON (" + path.string() + ")";
        return std::nullopt;
    }
    engine::SceneReadContext ctx;
    ctx.file = "localization/" + std::string(kResourceName) + ".json";
    ctx.objectPath = kResourceName;
    LocalizationSettings value;
    std::string why;
    engine::SceneError failure;
    // The deferred steps run only after a successful read. If they fail, `why` is still empty and
    // the message comes from `failure`.
    if (!engine::FieldCodec<LocalizationSettings>::Read(value, json, ctx, why) ||
        !ctx.RunDeferred(failure)) {
        if (why.empty()) why = failure.message;
        error =
            "localisation settings: " + (ctx.failedField.empty() ? "" : ctx.failedField + ": ") +
            why;
        return std::nullopt;
    }
    if (value.LanguageStates.empty()) {
        error = "localisation settings: no language is offered (" + path.string() + ")";
        return std::nullopt;
    }
    return value;
}

const LocalizationSettings& LocalizationSettings::GetSettings() {
    if (!Current()) {
        std::string error;
        Current() = Load(error);
        // The fallback is stored like loaded settings, so later calls neither read the file nor
        // log again.
        if (!Current()) {
            engine::Log::Error(error + "; offering English only");
            Current() = EnglishOnly();
        }
    }
    // The reference points into the class-wide value, so do not keep it across a call to
    // SetSettings.
    return *Current();
}

void LocalizationSettings::SetSettings(std::optional<LocalizationSettings> settings) {
    Current() = std::move(settings);
}

SystemLanguage LocalizationSettings::UserLanguage() {
    const LocalizationSettings& settings = GetSettings();
    if (engine::PlayerPrefs::HasKey(kLanguageKey)) {
        std::string stored = engine::PlayerPrefs::GetString(kLanguageKey);
        std::optional<SystemLanguage> parsed = ParseLanguage(stored);
        if (parsed && settings.Offers(*parsed)) return *parsed;
        // A garbled value (or a language no longer offered) would leave every text without
        // data; choose again as on a fresh start.
        engine::Log::Warning("localisation: stored language '" + stored +
                             (parsed ? "' is not offered" : "' is not a language") +
                             "; choosing the language again");
    }
    SystemLanguage device = DeviceLanguage::Get();
    // For example, a device language of Unknown that is not offered gives defaultLanguage.
    SystemLanguage chosen = settings.Offers(device) ? device : settings.defaultLanguage;
    // Written directly, not through SetUserLanguage, so merely asking for the language does not
    // raise the change event.
    engine::PlayerPrefs::SetString(kLanguageKey, LanguageName(chosen));
    return chosen;
}

void LocalizationSettings::SetUserLanguage(SystemLanguage language) {
    // The preference is written first, so it already holds the new name when listeners run.
    engine::PlayerPrefs::SetString(kLanguageKey, LanguageName(language));
    LocalizationManager::OnLanguageChanged(language);
}

}  // namespace game
