/*
 * Turns the Escape key into actions. MobileBehaviour::Update calls the virtual OnBackPressed on
 * release, and BackButton overrides it to click the last live entry of a shared list that OnEnable
 * and OnDisable keep in enabling order. QuitOnEscapeOrBack works apart from that list and asks the
 * world to quit as soon as the key goes down.
 */
#include "game/core/MobileBehaviour.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void MobileBehaviour::Update() {
    if (engine::Input::GetKeyUp("Escape")) OnBackPressed();
}

bool BackButton::IsActive = true;
int64_t BackButton::lastHandledFrame_ = -1;

std::vector<engine::Ref<BackButton>>& BackButton::backButtons() {
    static std::vector<engine::Ref<BackButton>> list;
    return list;
}

void BackButton::OnEnable() {
    auto& list = backButtons();
    std::erase_if(list, [](const engine::Ref<BackButton>& r) { return !r; });
    // A button already listed keeps its place; one that was disabled and enabled again goes to the
    // end and becomes the one pressed.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.emplace_back(this);
}

void BackButton::OnDisable() {
    auto& list = backButtons();
    std::erase_if(list, [this](const engine::Ref<BackButton>& r) { return !r || r.Get() == this; });
}

void BackButton::OnBackPressed() {
    // Every enabled back button watches the key; only the first to see a release acts on it.
    int64_t frame = engine::Time::frameCount();
    if (frame == lastHandledFrame_) return;
    // Claimed before IsActive is tested, so a release that arrives while it is false is used up
    // too.
    lastHandledFrame_ = frame;
    auto& list = backButtons();
    std::erase_if(list, [](const engine::Ref<BackButton>& r) { return !r; });
    if (!IsActive || list.empty()) return;
    BackButton* last = list.back().Get();
    if (auto* button = last->GetComponent<engine::Button>()) button->onClick.Invoke();
}

void QuitOnEscapeOrBack::Update() {
    if (engine::Input::GetKeyDown("Escape")) {
        engine::Log::Info("back key: quitting");
        engine::World::Get().RequestQuit();
    }
}

CD_REGISTER_COMPONENT(BackButton) {}
CD_REGISTER_COMPONENT(QuitOnEscapeOrBack) {}

}  // namespace game
