/*
 * Maps four profile values onto preference keys and copies them to and from a snapshot. The static
 * accessors go to the store on each call; a default-constructed snapshot reads all four once, and
 * later edits to its fields reach the store only through Save. Serialize always takes a new
 * snapshot, while Deserialize builds a record from text alone and leaves the store untouched, so
 * its caller must call Save to apply it.
 */
#include "game/core/GameState.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Format.h"
#include "engine/runtime/Log.h"
#include "game/core/HashedPrefsTag.h"
#include "game/core/PrefsKeys.h"

namespace game {

using engine::PlayerPrefs;

namespace {

// The hashed key is computed on first use and then kept, so reads and writes share one string.
const std::string& CharityKey() {
    static const std::string key = HashedPrefsTag(PrefsKeys::CharityBonus);
    return key;
}
const std::string& CameraKey() {
    static const std::string key = HashedPrefsTag(PrefsKeys::CameraMode);
    return key;
}

}  // namespace

std::string GameState::DefaultCar() {
    return PlayerPrefs::GetString(PrefsKeys::PlayerCar, "");
}
void GameState::SetDefaultCar(std::string_view carId) {
    PlayerPrefs::SetString(PrefsKeys::PlayerCar, carId);
}
std::string GameState::Nickname() {
    return PlayerPrefs::GetString(PrefsKeys::PlayerNickname, "Player");
}
void GameState::SetNickname(std::string_view nickname) {
    PlayerPrefs::SetString(PrefsKeys::PlayerNickname, nickname);
}
float GameState::CharityBonus() {
    return PlayerPrefs::GetFloat(CharityKey(), 0.0f);
}
void GameState::SetCharityBonus(float percent) {
    PlayerPrefs::SetFloat(CharityKey(), percent);
}
// The key is tested first so that an absent mode can be told apart from a stored empty string.
std::optional<std::string> GameState::CameraMode() {
    if (!PlayerPrefs::HasKey(CameraKey())) return std::nullopt;
    return PlayerPrefs::GetString(CameraKey());
}
void GameState::SetCameraMode(std::string_view mode) {
    PlayerPrefs::SetString(CameraKey(), mode);
}

GameState::GameState()
    : defaultCar(DefaultCar()),
      nickname(Nickname()),
      camera(CameraMode()),
      charityBonus(CharityBonus()) {}

void GameState::Save() const {
    SetDefaultCar(defaultCar);
    SetNickname(nickname);
    // No camera mode remembered stays absent rather than becoming "".
    if (camera) SetCameraMode(*camera);
    SetCharityBonus(charityBonus);
}

// Strings go through the JSON library for quoting and escaping. NaN and infinity have no JSON
// form, so a bonus that is not finite is written as 0.
std::string GameState::Serialize() {
    GameState s;
    // Written by hand for the member order and the invariant float text ("0", "12.5").
    return "{\"defaultCar\":" + nlohmann::json(s.defaultCar).dump() +
           ",\"nickname\":" + nlohmann::json(s.nickname).dump() +
           ",\"camera\":" + nlohmann::json(s.camera.value_or("")).dump() + ",\"charityBonus\":" +
           (std::isfinite(s.charityBonus) ? engine::FloatToString(s.charityBonus) : "0") + "}";
}

GameState GameState::Deserialize(std::string_view json) {
    // The Empty constructor skips the store, so a member missing from the text is not silently
    // filled with the current profile's value.
    GameState s{Empty{}};
    // With exceptions turned off, a parse failure gives a discarded value, which the object test
    // below rejects along with valid non-objects such as "[1]".
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object()) {
        engine::Log::Error("GameState: unreadable profile text");
        return s;
    }
    // A member of the wrong type counts as missing, so "nickname": 5 gives an empty nickname, not
    // "Player".
    auto text = [&](const char* name) -> std::optional<std::string> {
        auto it = doc.find(name);
        if (it == doc.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    s.defaultCar = text("defaultCar").value_or("");
    s.nickname = text("nickname").value_or("");
    s.camera = text("camera");
    if (auto it = doc.find("charityBonus"); it != doc.end() && it->is_number())
        s.charityBonus = it->get<float>();
    return s;
}

}  // namespace game
