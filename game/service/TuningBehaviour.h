#pragma once
// Base of everything that accepts tuning settings: screens pass to their service, services to
// the car in service, and the car's TuningController ends the chain by applying the value.
#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"

namespace game {

class TuningBehaviour : public engine::Component {
public:
    std::string TypeName() const override { return "TuningBehaviour"; }

    // Each passes the value on to PassBehaviour when one is set, and does nothing otherwise.
    virtual void SetEngine(int level);
    virtual void SetSuspension(int level);
    virtual void SetBrakes(int level);
    virtual void SetChasisColor(int index);
    virtual void SetGlassTint(float fraction);
    virtual void SetWheel(int index);
    virtual void SetWheelColor(int index);
    virtual void SetFrontClirrens(float fraction);
    virtual void SetRearClirrens(float fraction);
    virtual void SetCarNumber(const std::string& text);
    virtual void SetSpoiler(int index);
    virtual void SetHood(int index);
    virtual void SetWheelCamber(float fraction);
    virtual void SetDoors(int index);

    TuningBehaviour* PassBehaviour() const { return passBehaviour_.Get(); }

protected:
    // A link that would lead back to this behaviour is refused, so a chain always ends.
    void SetPassBehaviour(TuningBehaviour* next);

private:
    engine::Ref<TuningBehaviour> passBehaviour_;
};

}  // namespace game
