/*
 * Keeps the one settings object, created on the first Get call.
 */
#include "engine/vehicle/VehicleSettings.h"

namespace engine {

VehicleSettings& VehicleSettings::Get() {
    static VehicleSettings settings;
    return settings;
}

}  // namespace engine
