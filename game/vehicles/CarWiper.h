#pragma once
// A windscreen wiper: once switched on it sweeps out and back, rests cycleDelay seconds and
// repeats; switched off, it finishes the sweep in progress and stays at rest.
// It swings its own transform between two local rotations (the interaction system's
// interactive transform can drive it through Interact()).
#include <string>

#include "engine/runtime/Component.h"

namespace game {

class CarWiper : public engine::Component {
public:
    std::string TypeName() const override { return "CarWiper"; }

    float cycleDelay = 0.2f;
    float sweepTime = 0.4f;  // one way
    engine::Vector3 restEuler;
    engine::Vector3 openedEuler{0, 0, 90};

    bool IsActive() const { return isActive_; }
    bool IsSweeping() const { return sweeping_; }
    void Interact();

    void OnDisable() override;

private:
    engine::Routine Run();
    engine::Routine Swing(engine::Vector3 from, engine::Vector3 to);
    bool isActive_ = false;
    bool sweeping_ = false;
};

}  // namespace game
