#pragma once
// The on-screen marker of one world target: follows the target's screen position, kept inside
// the screen margins, with a title and the distance from the camera.
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/runtime/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace game {

class CameraTargetController : public engine::Component {
public:
    std::string TypeName() const override { return "CameraTargetController"; }

    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> distanceText;
    bool DisplayDistance = true;
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Transform> camTransform;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Vector3 targetScreenPos;
    engine::Vector3 correctScreenPos;
    float distance = 0;
    engine::Rect screenRect;
    engine::Vector2 screenOffset;  // edge margin: the title's size in pixels

    std::string Title() const;
    // Sets the title text and takes its size as the edge margin.
    void SetTitle(const std::string& title);

    // "150m" below 200 m, else kilometres with one decimal ("1.2km").
    static std::string FormatDistance(float metres);
    // Where a marker sits for a projected point: clamped into the margins. A point behind the
    // camera (viewDirection = the target's direction in camera space, z < 0) goes to the margin
    // edge on the side the target lies, straight behind to the bottom edge.
    static engine::Vector3 ClampToScreen(engine::Vector3 screenPos, engine::Vector3 viewDirection,
                                         engine::Rect screen, engine::Vector2 offset);

    // A marker held at the edge of `held` (its margins) slides along that edge off the controls
    // there (the minimap, the HUD's buttons), staying on `screen`: `half` is half its size,
    // `controls` their rectangles.
    static engine::Vector3 KeepOffControls(engine::Vector3 at, engine::Vector2 half,
                                           engine::Rect held, engine::Rect screen,
                                           const std::vector<engine::Rect>& controls);

    void OnEnable() override;
    void LateUpdate() override;

private:
    engine::Camera* ActiveCamera();
    void Place();
    void UpdateDistanceText();
};

}  // namespace game
