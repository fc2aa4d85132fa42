#pragma once
// Lights, indicators and horn of a car. The indicator codes are shared with the network
// records: 0 off, 1 right, 2 left, 3 all (hazard).
#include "engine/runtime/Events.h"

namespace engine {

enum class Indicators : int { Off = 0, Right = 1, Left = 2, All = 3 };

class VehicleSignals {
public:
    static constexpr float kIndicatorPeriod = 1.0f;  // one on+off cycle, seconds

    bool lowBeamHeadlightsOn = false;
    bool highBeamHeadlightsOn = false;
    bool hornOn = false;

    Indicators indicators() const { return indicators_; }
    // Raises onIndicatorsChanged only on a real change, and restarts the blink cycle.
    void SetIndicators(Indicators value);
    // Seconds into the current blink cycle; wraps to 0 every period, so a value below the frame
    // time means a new cycle (a tick sound) has just begun.
    float indicatorTimer() const { return timer_; }
    // The lamps' blink phase: on in the first half of each cycle.
    bool indicatorLampOn() const {
        return indicators_ != Indicators::Off && timer_ < kIndicatorPeriod * 0.5f;
    }
    void Update(float dt);

    Event<Indicators> onIndicatorsChanged;

private:
    Indicators indicators_ = Indicators::Off;
    float timer_ = 0.0f;
};

}  // namespace engine
