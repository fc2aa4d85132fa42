#include "game/citylife/StreetLights.h"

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
    for (StreetLightFlare* f : GetComponentsInChildren<StreetLightFlare>(true)) {
        if (f->gameObject()->activeSelf() != show) f->gameObject()->SetActive(show);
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
    if (lampRenderer_ && !subscribed_) {
        // The subscription lives with this component: it re-enables it when the lamp comes
        // back into view.
        lampRenderer_->visibilityChanged.Subscribe(this,
                                                   [this](bool v) { OnVisibilityChanged(v); });
        subscribed_ = true;
    }
}

void StreetLightFlare::OnDisable() {
    if (flare) flare->SetEnabled(false);
}

void StreetLightFlare::OnVisibilityChanged(bool visible) {
    IsVisible = visible;
    SetEnabled(visible);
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
