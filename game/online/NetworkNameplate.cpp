/*
 * Keeps the list of enabled nameplates and the scene's current avatar source. Plates join the list
 * when enabled and leave it when disabled, switching their canvas along with them. Filling in a
 * plate sets its name at once and asks the avatar source for a picture.
 */
#include "game/online/NetworkNameplate.h"

#include <algorithm>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/vehicle/CarCamera.h"

namespace game {

namespace {
engine::Ref<NetworkUtility>& TheUtility() {
    static engine::Ref<NetworkUtility> instance;
    return instance;
}
std::vector<engine::Ref<ProfileHolder>>& Enabled() {
    static std::vector<engine::Ref<ProfileHolder>> holders;
    return holders;
}
}  // namespace

std::vector<ProfileHolder*> ProfileHolder::Shown() {
    auto& holders = Enabled();
    // References to destroyed plates are dropped first, so the list handed out holds no nulls.
    holders.erase(std::remove_if(holders.begin(), holders.end(), [](const auto& h) { return !h; }),
                  holders.end());
    std::vector<ProfileHolder*> out;
    for (auto& h : holders) out.push_back(h.Get());
    return out;
}

void ProfileHolder::Show(const std::string& name, bool isMine) {
    nickname = name;
    mine = isMine;
    if (nicknameText) nicknameText->SetText(name);
    // The callback runs before GetAvatar returns, so the captured plate is still alive when it is
    // used.
    NetworkUtility::GetAvatar(0, [this](const std::string& sprite) {
        if (avatarImage) avatarImage->sprite = sprite;
    });
}

void ProfileHolder::LookAtCarCamera() {
    auto* camera = engine::World::Get().FindFirstObjectOfType<engine::CarCamera>();
    if (billboardCanvas && camera) billboardCanvas->lookTransform.Reset(camera->transform());
}

void ProfileHolder::OnEnable() {
    auto& holders = Enabled();
    if (std::find(holders.begin(), holders.end(), this) == holders.end())
        holders.emplace_back(this);
    if (billboardCanvas) billboardCanvas->gameObject()->SetActive(true);
}

void ProfileHolder::OnDisable() {
    auto& holders = Enabled();
    holders.erase(std::remove(holders.begin(), holders.end(), this), holders.end());
    if (billboardCanvas) billboardCanvas->gameObject()->SetActive(false);
}

NetworkUtility* NetworkUtility::Instance() {
    return TheUtility().Get();
}

void NetworkUtility::GetAvatar(uint32_t, const std::function<void(const std::string&)>& callback) {
    NetworkUtility* u = Instance();
    if (callback) callback(u ? u->imagePlaceholder : std::string());
}

void NetworkUtility::OnEnable() {
    TheUtility().Reset(this);
}

void NetworkUtility::OnDisable() {
    // Clears the slot only if it still holds this one: when a second utility was enabled later,
    // disabling the first leaves the second in place.
    if (TheUtility() == this) TheUtility().Reset(nullptr);
}

}  // namespace game
