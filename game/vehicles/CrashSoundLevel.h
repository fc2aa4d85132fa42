#pragma once
// Keeps a car's crash in line with its engine and horn. The crash clip is a full-scale burst;
// played at the car's own volume, a hard hit rang far louder than anything else in the mix.
// This scales the crash source of the car's VehicleSound to `crashVolume` of the car's volume.
#include "engine/audio/VehicleSound.h"
#include "engine/runtime/Component.h"

namespace game {

class CrashSoundLevel : public engine::Component {
public:
    std::string TypeName() const override { return "CrashSoundLevel"; }

    float crashVolume = 0.8f;                 // share of the car's volume a crash plays at
    engine::Ref<engine::VehicleSound> sound;  // the car's, when not set

    void Awake() override;
    // Each frame: an impact sets the crash source back to the car's volume.
    void LateUpdate() override;
    void FixedUpdate() override { LateUpdate(); }
};

}  // namespace game
