/*
 * Implements the forwarding half of the tuning chain. A setter call goes from one behaviour to the
 * next through PassBehaviour until an override handles it or no link is left. SetPassBehaviour
 * keeps the chain free of loops, without which a forwarded call would never return.
 */
#include "game/service/TuningBehaviour.h"

#include "engine/runtime/Log.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

// The call on next is virtual, so an override there takes over and decides whether the value
// travels further.
#define CD_TUNING_PASS(Method, Arg)                                       \
    void TuningBehaviour::Method(Arg value) {                             \
        if (TuningBehaviour* next = PassBehaviour()) next->Method(value); \
    }

CD_TUNING_PASS(SetEngine, int)
CD_TUNING_PASS(SetSuspension, int)
CD_TUNING_PASS(SetBrakes, int)
CD_TUNING_PASS(SetChasisColor, int)
CD_TUNING_PASS(SetGlassTint, float)
CD_TUNING_PASS(SetWheel, int)
CD_TUNING_PASS(SetWheelColor, int)
CD_TUNING_PASS(SetFrontClirrens, float)
CD_TUNING_PASS(SetRearClirrens, float)
CD_TUNING_PASS(SetCarNumber, const std::string&)
CD_TUNING_PASS(SetSpoiler, int)
CD_TUNING_PASS(SetHood, int)
CD_TUNING_PASS(SetWheelCamber, float)
CD_TUNING_PASS(SetDoors, int)

#undef CD_TUNING_PASS

void TuningBehaviour::SetPassBehaviour(TuningBehaviour* next) {
    // With A already passing to B, B.SetPassBehaviour(A) walks A, then B, finds itself and keeps
    // its earlier link. The walk ends because each existing link was set through this same check.
    // A null next skips the loop and clears the link.
    for (TuningBehaviour* b = next; b; b = b->PassBehaviour()) {
        if (b == this) {
            engine::Log::Warning("TuningBehaviour: refusing a pass link that loops back to '" +
                                 name() + "'");
            return;
        }
    }
    passBehaviour_.Reset(next);
}

CD_REGISTER_COMPONENT(TuningBehaviour) {
    // These point to virtual members, so an operation run on a derived object reaches its
    // override.
    type.Operation("SetEngine", &TuningBehaviour::SetEngine)
        .Operation("SetSuspension", &TuningBehaviour::SetSuspension)
        .Operation("SetBrakes", &TuningBehaviour::SetBrakes)
        .Operation("SetChasisColor", &TuningBehaviour::SetChasisColor)
        .Operation("SetGlassTint", &TuningBehaviour::SetGlassTint)
        .Operation("SetWheel", &TuningBehaviour::SetWheel)
        .Operation("SetWheelColor", &TuningBehaviour::SetWheelColor)
        .Operation("SetFrontClirrens", &TuningBehaviour::SetFrontClirrens)
        .Operation("SetRearClirrens", &TuningBehaviour::SetRearClirrens)
        .Operation("SetCarNumber", &TuningBehaviour::SetCarNumber)
        .Operation("SetSpoiler", &TuningBehaviour::SetSpoiler)
        .Operation("SetHood", &TuningBehaviour::SetHood)
        .Operation("SetWheelCamber", &TuningBehaviour::SetWheelCamber)
        .Operation("SetDoors", &TuningBehaviour::SetDoors);
}

}  // namespace game
