#include "engine/vehicle/VehicleSignals.h"

#include <cmath>

namespace engine {

void VehicleSignals::SetIndicators(Indicators value) {
    int code = static_cast<int>(value);
    if (code < 0 || code > 3) value = Indicators::Off;  // codes arrive from data and peers
    if (value == indicators_) return;
    indicators_ = value;
    timer_ = 0.0f;
    onIndicatorsChanged.Invoke(value);
}

void VehicleSignals::Update(float dt) {
    if (indicators_ == Indicators::Off) {
        timer_ = 0.0f;
        return;
    }
    // Summed frame times drift below whole periods; a wrap within 0.1 ms counts as a wrap.
    timer_ += std::max(dt, 0.0f);
    while (timer_ >= kIndicatorPeriod - 1e-4f) timer_ -= kIndicatorPeriod;
    timer_ = std::max(timer_, 0.0f);
}

}  // namespace engine
