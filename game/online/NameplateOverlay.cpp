#include "game/online/NameplateOverlay.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/online/NetworkNameplate.h"

namespace game {

namespace {

// Places the enabled overlays once a frame, after LateUpdate (the cameras have moved by then)
// and before the frame is drawn.
class NameplatePass final : public engine::System {
public:
    std::vector<engine::Ref<NameplateOverlay>> overlays;
    void UiPass() override {
        const engine::Camera* camera = engine::Camera::main();
        for (auto& overlay : overlays)
            if (NameplateOverlay* o = overlay.Get(); o && o->isActiveAndEnabled()) o->Place(camera);
    }
};

constexpr int kPassOrder = 990;  // before the UI's own pass (presses, focus)

NameplatePass& Pass() {
    static auto* pass = new NameplatePass();  // never freed: the World may list it until exit
    engine::World& world = engine::World::Get();
    const auto& list = world.systems();
    if (std::find(list.begin(), list.end(), pass) == list.end()) {
        pass->overlays.clear();  // a fresh World
        world.AddSystem(pass, kPassOrder);
    }
    return *pass;
}

}  // namespace

void NameplateOverlay::OnEnable() {
    auto& overlays = Pass().overlays;
    if (std::find(overlays.begin(), overlays.end(), this) == overlays.end())
        overlays.emplace_back(this);
}

void NameplateOverlay::OnDisable() {
    auto& overlays = Pass().overlays;
    overlays.erase(std::remove(overlays.begin(), overlays.end(), this), overlays.end());
    for (auto& p : plates_)
        if (engine::GameObject* go = p.plate.Get()) go->SetActive(false);
}

engine::GameObject* NameplateOverlay::PlateOf(const ProfileHolder* holder) const {
    for (const auto& p : plates_)
        if (p.holder.Get() == holder) return p.plate.Get();
    return nullptr;
}

NameplateOverlay::Plate& NameplateOverlay::PlateFor(ProfileHolder& holder) {
    for (auto& p : plates_)
        if (p.holder.Get() == &holder && p.plate) return p;
    auto* go = engine::GameObject::Create("Plate", transform());
    go->SetLayer(gameObject()->layer());
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 0};  // positions are from the bottom-left corner
    rect->pivot = {0.5f, 0};                     // the plate stands on its anchor point
    go->AddComponent<engine::Image>()->color = plateColor;
    auto* label = engine::GameObject::Create("Name", go->transform());
    label->SetLayer(gameObject()->layer());
    auto* labelRect = label->AddComponent<engine::RectTransform>();
    labelRect->anchorMin = {0, 0};
    labelRect->anchorMax = {1, 1};
    labelRect->sizeDelta = {0, 0};
    auto* text = label->AddComponent<engine::Text>();
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = textColor;
    text->raycastTarget = false;
    go->GetComponent<engine::Image>()->raycastTarget = false;
    plates_.push_back(
        {engine::Ref<ProfileHolder>(&holder), engine::Ref<engine::GameObject>(go), {}});
    return plates_.back();
}

void NameplateOverlay::Fit(Plate& p, const std::string& nickname) {
    engine::GameObject* go = p.plate.Get();
    if (p.shown == nickname) return;
    p.shown = nickname;
    go->SetName("Plate " + nickname);
    auto* text = go->GetComponentInChildren<engine::Text>(true);
    text->SetText(nickname);
    text->fontSize = fontSize;
    // About the width the letters take, with a margin each side.
    const float width = 0.6f * static_cast<float>(fontSize) * static_cast<float>(nickname.size());
    go->GetComponent<engine::RectTransform>()->sizeDelta = {
        std::min(width, 16.0f * static_cast<float>(fontSize)) + static_cast<float>(fontSize),
        1.5f * static_cast<float>(fontSize)};
}

void NameplateOverlay::Place(const engine::Camera* camera) {
    // Plates of cars that have gone go with them.
    for (auto it = plates_.begin(); it != plates_.end();) {
        if (it->holder && it->plate) {
            ++it;
            continue;
        }
        if (engine::GameObject* go = it->plate.Get()) engine::DestroyImmediate(go);
        it = plates_.erase(it);
    }
    const engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
    const float scale = canvas ? std::max(canvas->scaleFactor(), 1e-4f) : 1.0f;
    const engine::Vector2 screen = engine::UI::ScreenSize();
    for (ProfileHolder* holder : ProfileHolder::Shown()) {
        if (!holder->isActiveAndEnabled() || holder->mine || holder->nickname.empty()) continue;
        Plate& p = PlateFor(*holder);
        Fit(p, holder->nickname);
        engine::GameObject* go = p.plate.Get();
        bool visible = camera != nullptr;
        engine::Vector3 at;
        if (camera) {
            const engine::Vector3 world = holder->transform()->position();
            at = camera->WorldToScreenPoint(world);
            const float distance = (world - camera->transform()->position()).magnitude();
            // The camera's pixels onto the screen the UI lays out on (the same but for a camera
            // given a size of its own).
            at.x *= screen.x / static_cast<float>(std::max(camera->pixelWidth(), 1));
            at.y *= screen.y / static_cast<float>(std::max(camera->pixelHeight(), 1));
            visible = at.z > camera->nearClipPlane && distance <= maxDistance && at.x >= 0 &&
                      at.x <= screen.x && at.y >= 0 && at.y <= screen.y;
        }
        if (go->activeSelf() != visible) go->SetActive(visible);
        if (visible)
            go->GetComponent<engine::RectTransform>()->anchoredPosition = {at.x / scale,
                                                                           at.y / scale};
    }
    // A holder no longer shown (its car left the view set, or the owner is this player).
    for (auto& p : plates_) {
        ProfileHolder* h = p.holder.Get();
        if (h && (!h->isActiveAndEnabled() || h->mine || h->nickname.empty()))
            if (engine::GameObject* go = p.plate.Get(); go && go->activeSelf())
                go->SetActive(false);
    }
}

}  // namespace game
