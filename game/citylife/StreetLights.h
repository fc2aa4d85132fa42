#pragma once
// Street lamps at night: a controller over a group of lamps switches their flares (and the lamp
// lights beside them) on and off, and fades each flare with its distance to the camera while its
// lamp is in view. Lamps sleep while nothing changes: by day none of them is watched or visited,
// and at night a lamp does work only when it comes into or leaves view; the controller fades
// the ones in view, and only when the camera moved.
#include <cstdint>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Component.h"

namespace game {

class StreetLightFlare;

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
    // on with faders, deactivates it otherwise (its lamp is then no longer watched), and
    // refreshes each flare.
    void SwitchLights(bool on);
    // The current camera while it exists and is active, otherwise any camera of the scene.
    void KeepCamera();
    // Told by a flare whose lamp came into view (true) or left it.
    void FlareInView(StreetLightFlare* flare, bool inView);
    size_t flaresInView() const { return inView_.size(); }

    void Awake() override;
    void OnEnable() override { SwitchLights(true); }
    void OnDisable() override { SwitchLights(false); }
    // While the lights are on: takes the lamps just switched on in and out of view once their
    // renderers are culled, and fades the flares in view when the camera moved.
    void LateUpdate() override;

private:
    std::vector<engine::Ref<StreetLightFlare>> inView_;
    std::vector<engine::Ref<StreetLightFlare>> unsynced_;  // switched on, view not yet taken
    int64_t switchedFrame_ = -1;
    uint64_t fadedStamp_ = 0;  // the camera pose the flares in view were last faded for
    bool fadeDue_ = true;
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
    // Takes the lamp's visibility as it is now (enabling the flare while it is seen).
    void SyncView();
    // Stops listening to the lamp's visibility (its renderer then need not be culled).
    void StopWatching();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Only a flare with no controller fades itself each frame; the others leave the list.
    void LateUpdate() override;

private:
    friend class StreetLightsController;
    void Watch();
    void OnVisibilityChanged(bool visible);
    engine::Ref<engine::Renderer> lampRenderer_;
    engine::ListenerId subscription_ = 0;
    bool listed_ = false;  // in its controller's list of flares in view
};

}  // namespace game
