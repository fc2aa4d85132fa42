// Scene-data names of the character motor.
#include "engine/character/CharacterMotor.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// The strings are the lookup keys and the member pointers say where each value goes, so a C++
// member can be renamed freely, but a key must keep its exact spelling, AimSenstivity included, to
// match scene data that uses it.
CD_REGISTER_COMPONENT(CharacterMotor) {
    type.Field("radius", &CharacterMotor::radius)
        .Field("height", &CharacterMotor::height)
        .Field("stepOffset", &CharacterMotor::stepOffset)
        .Field("slopeLimit", &CharacterMotor::slopeLimit)
        .Field("skinWidth", &CharacterMotor::skinWidth)
        .Field("speed", &CharacterMotor::speed)
        .Field("speedBoostMultiplier", &CharacterMotor::speedBoostMultiplier)
        .Field("gravity", &CharacterMotor::gravity)
        .Field("AimSenstivity", &CharacterMotor::AimSenstivity)
        .Field("pitchLimit", &CharacterMotor::pitchLimit)
        .Field("FPSmain", &CharacterMotor::FPSmain);
}

}  // namespace engine
