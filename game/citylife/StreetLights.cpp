#include "game/citylife/StreetLights.h"

#include <algorithm>

#include "engine/render/RenderSystem.h"
#include "engine/runtime/World.h"

namespace game {

namespace {

bool Usable(const engine::Camera* c) {
    return c && c->enabled() && c->gameObject()->activeInHierarchy();
}

engine::Camera* AnyCamera() {
    if (engine::Camera* m = engine::Camera::main()) return m;
    for (engine::Camera* c : engine::Camera::allCameras())
        if (Usable(c)) return c;
    return nullptr;
}

}  // namespace

void StreetLightsController::Awake() {
    SwitchLights(false);
    KeepCamera();
}

void StreetLightsController::KeepCamera() {
    if (Usable(cam.Get())) return;
    cam.Reset(AnyCamera());
    camTransform.Reset(cam ? cam->transform() : nullptr);
}

void StreetLightsController::SwitchLights(bool on) {
    const bool show = on && enableFaders;
    KeepCamera();
    bool unwatched = false;
    inView_.clear();
    unsynced_.clear();
    for (StreetLightFlare* f : GetComponentsInChildren<StreetLightFlare>(true)) {
        if (!show && f->subscription_) {
            f->StopWatching();
            unwatched = true;
        }
        f->listed_ = false;
        if (f->gameObject()->activeSelf() != show) f->gameObject()->SetActive(show);
        f->Refresh();
        if (show) unsynced_.emplace_back(f);
    }
    // Lamps nobody watches any more leave the renderers culled each frame.
    if (unwatched) engine::RenderSystem::Get().ListenersChanged();
    switchedFrame_ = engine::Time::frameCount();
    fadeDue_ = true;
}

void StreetLightsController::FlareInView(StreetLightFlare* f, bool inView) {
    if (f->listed_ == inView) return;
    f->listed_ = inView;
    if (inView) {
        inView_.emplace_back(f);
    } else {
        std::erase_if(inView_,
                      [f](const engine::Ref<StreetLightFlare>& r) { return !r || r.Get() == f; });
    }
    fadeDue_ = true;
}

void StreetLightsController::LateUpdate() {
    KeepCamera();
    // A lamp just switched on is watched from then on, but its renderer is culled only from
    // the next frame's end: its view is taken once that has happened.
    if (!unsynced_.empty() && engine::Time::frameCount() > switchedFrame_) {
        for (auto& ref : unsynced_)
            if (StreetLightFlare* f = ref.Get()) f->SyncView();
        unsynced_.clear();
    }
    const uint64_t stamp = camTransform ? camTransform->changeStamp() : 0;
    if (!fadeDue_ && stamp == fadedStamp_) return;
    fadeDue_ = false;
    fadedStamp_ = stamp;
    for (auto& ref : inView_) {
        StreetLightFlare* f = ref.Get();
        if (!f || !f->fade) continue;
        f->UpdateCamera();
        f->Refresh();
    }
}

void StreetLightFlare::Awake() {
    flare.Reset(GetComponent<engine::LensFlare>());
    controller.Reset(GetComponentInParent<StreetLightsController>(true));
    if (flare) {
        flare->SetEnabled(false);
        flare->brightness = brightness;
    }
    for (engine::Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* r = t->gameObject()->GetComponent<engine::Renderer>()) {
            lampRenderer_.Reset(r);
            break;
        }
    if (lampRenderer_) IsVisible = lampRenderer_->isVisible();
    UpdateCamera();
}

void StreetLightFlare::OnEnable() {
    if (flare) flare->SetEnabled(true);
    Watch();
}

void StreetLightFlare::OnDisable() {
    if (flare) flare->SetEnabled(false);
}

void StreetLightFlare::Watch() {
    if (!lampRenderer_ || subscription_) return;
    // The subscription lives with this component while its lamp is lit: it re-enables the
    // flare when the lamp comes back into view.
    subscription_ = lampRenderer_->visibilityChanged.Subscribe(
        this, [this](bool v) { OnVisibilityChanged(v); });
}

void StreetLightFlare::StopWatching() {
    if (lampRenderer_ && subscription_) lampRenderer_->visibilityChanged.Unsubscribe(subscription_);
    subscription_ = 0;
}

void StreetLightFlare::SyncView() {
    IsVisible = lampRenderer_ ? lampRenderer_->isVisible() : true;  // no lamp: always shown
    SetEnabled(IsVisible);
    if (controller) controller->FlareInView(this, IsVisible);
    if (IsVisible && fade) {
        UpdateCamera();
        Refresh();
    }
}

void StreetLightFlare::OnVisibilityChanged(bool visible) {
    IsVisible = visible;
    SetEnabled(visible);
    if (controller) controller->FlareInView(this, visible);
    // Faded now: the frame is drawn after the visibility pass.
    if (visible && fade) {
        UpdateCamera();
        Refresh();
    }
}

void StreetLightFlare::UpdateCamera() {
    if (controller && controller->cam && Usable(controller->cam.Get())) {
        cam = controller->cam;
        return;
    }
    if (!Usable(cam.Get())) cam.Reset(AnyCamera());
}

void StreetLightFlare::Refresh() {
    if (!cam) UpdateCamera();
    if (!cam) return;  // nothing to measure the distance from yet
    distance = engine::Vector3::Distance(transform()->position(), cam->transform()->position());
    // No fade range: the flare shows only right at the camera.
    const float k = maxDistance > 0 ? engine::Mathf::Clamp01(distance / maxDistance)
                                    : (distance > 0 ? 1.0f : 0.0f);
    if (flare) flare->brightness = brightness * (1 - k);
}

void StreetLightFlare::LateUpdate() {
    if (controller) {
        Component::LateUpdate();  // its controller drives it: off the per-frame list
        return;
    }
    if (lampRenderer_) IsVisible = lampRenderer_->isVisible();
    if (lampRenderer_ && !IsVisible) {
        SetEnabled(false);
        return;
    }
    if (fade) {
        UpdateCamera();
        Refresh();
    }
}

}  // namespace game
