/*
 * Turns a typed, saved or command-line server address into the settings of the default online
 * service, and starts online play or hosting from the menu. An address has to pass ParseAddress
 * before ConfigureServer hands it on, which replaces the default service. PlayOnline leaves its
 * choices in SceneTransaction for the city scene.
 */
#include "game/online/OnlineMenu.h"

#include <cctype>
#include <charconv>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/core/SceneLoader.h"
#include "game/core/SceneTransaction.h"
#include "game/online/OnlineService.h"

namespace game {

bool OnlineMenu::ParseAddress(const std::string& text, std::string& host, uint16_t& port) {
    const size_t colon = text.rfind(':');
    // The colon's index is also the host's length, so the host must have 1 to 253 characters: in
    // "lan-pc:5055" it is 6.
    if (colon == std::string::npos || colon == 0 || colon > 253) return false;
    host = text.substr(0, colon);
    for (char c : host)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')) return false;
    const std::string digits = text.substr(colon + 1);
    int p = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), p);
    // The number must reach the end of the text, so "5055x" fails, as do an empty port, 0 and an
    // overflowing value. On failure `port` is untouched, but `host` may already have changed.
    if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || p < 1 || p > 65535)
        return false;
    port = static_cast<uint16_t>(p);
    return true;
}

void OnlineMenu::ConfigureServer(const std::string& commandLine) {
    OnlineSettings settings;
    std::string host;
    uint16_t port = 0;
    const std::string saved = engine::PlayerPrefs::GetString(SERVER_KEY);
    // A malformed command line falls through to the saved address, and a malformed saved one to
    // the defaults.
    if (!commandLine.empty() && ParseAddress(commandLine, host, port)) {
        settings.host = host;
        settings.port = port;
    } else if (!saved.empty() && ParseAddress(saved, host, port)) {
        settings.host = host;
        settings.port = port;
    }
    OnlineService::ConfigureDefault(settings);
}

void OnlineMenu::Awake() {
    const auto& s = OnlineService::Default()->settings();
    const std::string current = s.host + ":" + std::to_string(s.port);
    // Without notify, because the field is bound to SetServer, which would save this address and
    // replace the service.
    if (serverField) serverField->SetTextWithoutNotify(current);
    ShowAddress(current);
}

void OnlineMenu::ShowAddress(const std::string& text) {
    if (addressText) addressText->SetText(text);
    engine::Log::Info("Online server " + text);
}

int OnlineMenu::SceneIndex(const std::string& name) {
    return engine::SceneManager::Get().buildList().IndexOf(name);
}

void OnlineMenu::PlayOnline(const std::string& missionId) {
    const int city = SceneIndex(cityScene);
    // Checked before anything is put in the transaction, so a missing scene leaves no hand-off
    // behind.
    if (city < 0) {
        engine::Log::Error("No scene '" + cityScene + "' to play online in");
        return;
    }
    SceneTransaction::Instance()
        .Put(SceneTransaction::ONLINE_TAG, true)
        .Put(MISSION_TAG, missionId);
    KV::SceneLoader::LoadSceneBehaviour(city);
}

void OnlineMenu::HostLocalGame() {
    auto service = OnlineService::Default();
    if (service->localServer().Running()) {
        ShowAddress(service->localServer().Address());
        return;
    }
    std::string error;
    // The usual port when it is free, else any.
    if (!service->StartLocalServer(LOCAL_PORT, &error, true) &&
        !service->StartLocalServer(0, &error, true)) {
        engine::Log::Warning("Cannot host a game: " + error);
        ShowAddress(error);
        return;
    }
    ShowAddress(service->localServer().Address());
}

void OnlineMenu::SetServer(const std::string& address) {
    std::string host;
    uint16_t port = 0;
    if (!ParseAddress(address, host, port)) {
        engine::Log::Warning("Not a server address: '" + address + "' (HOST:PORT)");
        return;
    }
    engine::PlayerPrefs::SetString(SERVER_KEY, address);
    // The address has just parsed, so ConfigureServer prefers it to the saved one.
    ConfigureServer(address);
    ShowAddress(address);
}

}  // namespace game
