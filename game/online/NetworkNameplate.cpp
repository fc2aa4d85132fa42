#include "game/online/NetworkNameplate.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/vehicle/CarCamera.h"

namespace game {

namespace {
engine::Ref<NetworkUtility>& TheUtility() {
    static engine::Ref<NetworkUtility> instance;
    return instance;
}
}  // namespace

void ProfileHolder::Show(const std::string& nickname, bool /*mine*/) {
    if (nicknameText) nicknameText->SetText(nickname);
    NetworkUtility::GetAvatar(0, [this](const std::string& sprite) {
        if (avatarImage) avatarImage->sprite = sprite;
    });
}

void ProfileHolder::LookAtCarCamera() {
    auto* camera = engine::World::Get().FindFirstObjectOfType<engine::CarCamera>();
    if (billboardCanvas && camera) billboardCanvas->lookTransform.Reset(camera->transform());
}

void ProfileHolder::OnEnable() {
    if (billboardCanvas) billboardCanvas->gameObject()->SetActive(true);
}

void ProfileHolder::OnDisable() {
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
    if (TheUtility() == this) TheUtility().Reset(nullptr);
}

}  // namespace game
