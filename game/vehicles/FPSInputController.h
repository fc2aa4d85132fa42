#pragma once
// Turns the on-foot controls (touch joystick, drag-to-look) into motion of the first-person
// motor; holding the stick forward for a while turns on the sprint, and so does a held sprint
// key (Shift, or the gamepad's left stick press) for as long as it is held.
#include <functional>
#include <string>

#include "engine/character/CharacterMotor.h"
#include "engine/runtime/Component.h"

namespace game {

class FPSInputController : public engine::Component {
public:
    std::string TypeName() const override { return "FPSInputController"; }

    static constexpr float kSprintMultiplier = 1.4f;

    engine::Ref<engine::CharacterMotor> FPSmotor;
    float TouchSensMult = 0.05f;
    float zoomFactorSensMult = 1;
    float timeToAutosprint = 1;
    float timer = 0;
    engine::Ref<engine::Component> joistick;  // the scene's VirtualJoistick when unset
    bool Inverted = false;
    bool sprintHeld = false;  // the sprint key, set by the player's input every frame

    // The settings' inverse-control option; false while no settings screen is linked.
    static std::function<bool()> invertedSetting;

    void OnDrag(engine::Vector2 delta);
    void OnMove(engine::Vector3 direction);
    void OnSettingsClosed();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplySprint();
    bool autoSprint_ = false;  // stays on until walking ends
};

}  // namespace game
