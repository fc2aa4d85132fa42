#pragma once
// The orbit camera of the car service screens: circles a target, turns by itself, follows
// drags, and holds its own turning for `delay` seconds after the last drag.
#include <string>

#include "engine/runtime/Component.h"

namespace game {

class MouseOrbitImproved : public engine::Component {
public:
    std::string TypeName() const override { return "MouseOrbitImproved"; }

    bool useTouch = true;
    bool autoRotate = true;
    engine::Ref<engine::Transform> target;
    float distance = 1.5f;
    float speed = 175;  // degrees of yaw per second
    float rotateSpeedX = 1, rotateSpeedY = 1;
    int yMinLimit = 10, yMaxLimit = 80;
    engine::Vector3 offsetRotation;
    float x = 0, targetX = 0;
    float y = 0, targetY = 0;
    bool isManualRotate = false;
    float startTime = 0, endTime = 0;  // seconds since scene load
    float delay = 5;
    engine::Vector3 initialAngles;

    bool UseTouch() const { return useTouch; }
    void SetUseTouch(bool value) { useTouch = value; }
    bool AutoRotate() const { return autoRotate; }
    void SetAutoRotate(bool value) { autoRotate = value; }

    void Reset();
    void SetAngle(float yaw, float pitch);
    void ManualRotate();
    // A screen drag, delta in pixels.
    void OnDrag(engine::Vector2 delta);

    void Start() override;
    void LateUpdate() override;

private:
    float ClampPitch(float pitch) const;
};

}  // namespace game
