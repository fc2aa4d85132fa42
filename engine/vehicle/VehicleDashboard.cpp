#include "engine/vehicle/VehicleDashboard.h"

#include "engine/vehicle/VehicleController.h"

namespace engine {

float VehicleDashboard::speed() const { return car_ ? car_->speed() : 0.0f; }
float VehicleDashboard::rpm() const { return car_ ? car_->engineRPM() : 0.0f; }

float VehicleDashboard::speedFraction() const {
    if (!car_ || car_->topSpeed() <= 0.0f) return 0.0f;
    return Mathf::Clamp01(car_->speed() / car_->topSpeed());
}

float VehicleDashboard::rpmFraction() const {
    if (!car_ || car_->maxEngineRPM() <= 0.0f) return 0.0f;
    return Mathf::Clamp01(car_->engineRPM() / car_->maxEngineRPM());
}

std::string VehicleDashboard::gearText() const { return car_ ? car_->gearText() : "N"; }

float VehicleDashboard::fuel() const { return fuelSource ? Mathf::Clamp01(fuelSource()) : -1.0f; }

}  // namespace engine
