#pragma once
// A view into the world: projection between world, viewport (0-1) and screen (pixels, origin
// bottom-left) spaces, culling by layer and per-layer distance, and the scene's main camera.
// Projected points carry z = depth in metres along the view direction (negative behind).
#include <array>
#include <vector>

#include "engine/render/Ray.h"
#include "engine/runtime/Component.h"
#include "engine/scene/LayerMask.h"

namespace engine {

class Camera : public Component {
public:
    std::string TypeName() const override { return "Camera"; }

    // --- settings (scene data)
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height, metres
    float depth = 0.0f;             // draw order among cameras
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    LayerMask cullingMask{-1};
    // Far distance per layer; 0 uses farClipPlane. Measured to the object's centre: along the
    // view direction, or straight-line when layerCullSpherical.
    std::array<float, 32> layerCullDistances{};
    bool layerCullSpherical = false;

    // --- pixel size: the screen's unless set
    int pixelWidth() const;
    int pixelHeight() const;
    void SetPixelSize(int width, int height);  // 0 follows the screen again
    float aspect() const {
        return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
    }

    // --- projection
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;  // z: depth in metres
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 v) const;
    Vector3 ScreenToViewportPoint(Vector3 s) const;
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    // True when a world box on `layer` is inside the view, the culling mask and the layer's
    // cull distance.
    bool CanSee(const Bounds& worldBounds, int layer) const;

    // The enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    static Camera* main();
    static std::vector<Camera*> allCameras();

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 ToView(Vector3 world) const;
    int pixelWidth_ = 0, pixelHeight_ = 0;
};

}  // namespace engine
