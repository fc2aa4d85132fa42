#pragma once
// Objects that swing or slide between a closed and an open pose: doors, hood, trunk, an
// automatic door. IsOpened flips when an interaction starts; the transform then moves from the
// far end of the pose pair (never from where an interrupted move left it) over `time` seconds.
#include "engine/runtime/Hierarchy.h"
#include "engine/runtime/World.h"
#include "game/ui/InteractiveObject.h"

namespace game {

// The open/close behaviour shared by InteractiveTransform and InteractiveCarPart.
template <typename Base>
class SwingingObject : public Base {
public:
    bool rotateOnInteract = false;
    bool moveOnInteract = false;
    engine::Vector3 targetLocalPosition;
    engine::Vector3 targetLocalRotation;  // Euler degrees of the open pose
    engine::Quaternion initialRotation;   // closed pose, captured on wake
    engine::Vector3 initialPosition;

    bool IsOpened() const { return isOpened_; }

    void Awake() override {
        initialRotation = this->transform()->localRotation();
        initialPosition = this->transform()->localPosition();
        isOpened_ = false;
    }

    void StartInteraction() override {
        this->RaiseInteractionStateChanged(true);
        isOpened_ = !isOpened_;
    }

    engine::Routine InteractionProcess() override {
        const engine::Quaternion openRotation = engine::Quaternion::Euler(targetLocalRotation);
        const engine::Quaternion fromRotation = isOpened_ ? initialRotation : openRotation;
        const engine::Quaternion toRotation = isOpened_ ? openRotation : initialRotation;
        const engine::Vector3 fromPosition = isOpened_ ? initialPosition : targetLocalPosition;
        const engine::Vector3 toPosition = isOpened_ ? targetLocalPosition : initialPosition;
        co_await engine::NextFrame();

        float timer = 0;
        while (timer <= this->time) {
            timer += engine::Time::deltaTime();
            // A zero duration jumps to the end pose (never 0/0 while the game is paused).
            const float t = this->time > 0 ? timer / this->time : 1.0f;
            engine::Transform* self = this->transform();
            // The last step lands exactly on the end pose, free of interpolation rounding.
            if (rotateOnInteract)
                self->SetLocalRotation(
                    t >= 1 ? toRotation : engine::Quaternion::Slerp(fromRotation, toRotation, t));
            if (moveOnInteract)
                self->SetLocalPosition(t >= 1 ? toPosition
                                              : engine::Vector3::Lerp(fromPosition, toPosition, t));
            co_await engine::Wait(engine::Time::deltaTime());
        }
        co_await engine::NextFrame();
    }

protected:
    // Puts the object back into its closed pose at once, without any notification.
    void ResetPose() {
        this->transform()->SetLocalPosition(initialPosition);
        this->transform()->SetLocalRotation(initialRotation);
        isOpened_ = false;
    }

private:
    bool isOpened_ = false;
};

class InteractiveTransform : public SwingingObject<InteractiveObject> {
public:
    std::string TypeName() const override { return "InteractiveTransform"; }
};

// A car's door, hood or trunk: things that depend on it show their buttons only while open.
class InteractiveCarPart : public SwingingObject<DependableInteractiveObject> {
public:
    std::string TypeName() const override { return "InteractiveCarPart"; }

    // Closed at once, with no event (tuning swaps the doors model).
    void Reset() { ResetPose(); }

    void FinishInteraction() override;
    void AttachDependedThumb(DependedInteractiveThumb* thumb) override;
};

}  // namespace game
