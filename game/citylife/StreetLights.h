#pragma once
// Street lamps at night: a controller over a group of lamps switches their flares (and the lamp
// lights beside them) on and off, and each flare fades with its distance to the camera while its
// lamp is in view.
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Component.h"

namespace game {

class StreetLightsController : public engine::Component {
public:
    std::string TypeName() const override { return "StreetLightsController"; }

    bool enableFaders = true;
    float brightness = 1;
    float maxDistance = 100;

    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Transform> camTransform;

    // Bound to the sun's onLightsStateChanged: enabling the controller switches its lamps on.
    void SetLightsOn(bool on) { SetEnabled(on); }
    // Activates every flare's object under the controller (inactive ones too) when switching
    // on with faders, deactivates it otherwise, and refreshes each flare.
    void SwitchLights(bool on);
    // The current camera while it exists and is active, otherwise any camera of the scene.
    void KeepCamera();

    void Awake() override;
    void OnEnable() override { SwitchLights(true); }
    void OnDisable() override { SwitchLights(false); }
    void FixedUpdate() override { KeepCamera(); }
};

class StreetLightFlare : public engine::Component {
public:
    std::string TypeName() const override { return "StreetLightFlare"; }

    bool fade = true;
    float brightness = 1;
    float maxDistance = 200;

    engine::Ref<engine::LensFlare> flare;
    engine::Ref<StreetLightsController> controller;
    engine::Ref<engine::Camera> cam;
    float distance = 0;
    bool IsVisible = false;

    // Brightness by distance: brightness × (1 − clamp(distance ÷ maxDistance, 0, 1)). Does
    // nothing before there is a camera.
    void Refresh();
    void UpdateCamera();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void OnVisibilityChanged(bool visible);
    engine::Ref<engine::Renderer> lampRenderer_;
    bool subscribed_ = false;
};

}  // namespace game
