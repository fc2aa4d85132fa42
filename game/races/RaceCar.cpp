#include "game/races/RaceCar.h"

#include "engine/runtime/GameObject.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleDriver.h"
#include "game/citylife/AICarController.h"
#include "game/citylife/AIWaypoints.h"

namespace game {
namespace {

engine::Vector3 PointAt(const WaypointsContainer& route, int index) {
    const auto& t = route.waypoints[static_cast<size_t>(index)];
    return t ? t->position() : engine::Vector3{};
}

}  // namespace

void RaceCar::OnEnable() {
    if (auto* ai = GetComponent<AICarController>()) {
        aiController = engine::Ref<AICarController>(ai);
        if (ai->waypointsContainer) waypoints = ai->waypointsContainer;
        waypointsPassed = -1;
    }
    if (auto* controller = GetComponent<engine::VehicleController>())
        car = engine::Ref<engine::VehicleController>(controller);
    self = engine::Ref<engine::Transform>(transform());
}

void RaceCar::Update() {
    AICarController* ai = aiController.Get();
    WaypointsContainer* route = waypoints.Get();
    if (!ai || !route || route->waypoints.empty()) return;
    const int count = static_cast<int>(route->waypoints.size());
    const int c = ((ai->currentWaypoint % count) + count) % count;
    if (ai->totalWaypointPassed != waypointsPassed) {
        waypointsPassed = ai->totalWaypointPassed;
        totalWaypointsPassedDistance += distanceToNextWaypoint;
        // The segment the car now drives: from the point it just passed to its new target
        // (the next segment's length would skew progress wherever segments differ).
        distanceToNextWaypoint =
            engine::Vector3::Distance(PointAt(*route, (c + count - 1) % count), PointAt(*route, c));
    }
    passedDistance = distanceToNextWaypoint -
                     engine::Vector3::Distance(PointAt(*route, c), transform()->position());
    if (!isPlayerCar && !Finished && lapsToDrive > 0 && ai->lap >= lapsToDrive) StopAtTheFinish();
}

void RaceCar::StopAtTheFinish() {
    // Its race is run: it pulls up past the line instead of lapping on into the cars behind.
    Finished = true;
    if (AICarController* ai = aiController.Get()) ai->ControlCar = false;
    engine::VehicleController* controller = car.Get();
    if (!controller) return;
    auto* driver = engine::VehicleDriver::Of(*controller);
    engine::CarControls controls = driver->SignalsNow();
    controls.throttle = 0;
    controls.steer = 0;
    controls.brake = 0;  // at a standstill the automatic would reverse on the brake
    controls.handbrake = 1;
    driver->Drive(controls, engine::DriverKind::Script);
}

float RaceCar::GetTotalPassedDistance() const {
    return totalWaypointsPassedDistance + passedDistance;
}

int RaceCar::Laps() const {
    return aiController ? aiController->lap : 0;
}

void RaceCar::HoldHandbrake(bool hold) {
    engine::VehicleController* controller = car.Get();
    if (!controller) return;
    auto* driver = engine::VehicleDriver::Of(*controller);
    engine::CarControls controls = driver->SignalsNow();
    if (hold) {
        // Held at the start is not stuck: the AI must not start backing up before "GO".
        if (AICarController* ai = aiController.Get()) {
            ai->resetTime = 0;
            ai->ResetHeadway();
        }
        controls.handbrake = 1;
        driver->Drive(controls, engine::DriverKind::Script);
    } else if (driver->controls().handbrake > 0) {
        // The rows behind leave a moment later, so the grid does not tangle at the start.
        if (AICarController* ai = aiController.Get(); ai && ai->ControlCar)
            ai->holdFor = startDelay;
        controls.handbrake = 0;
        driver->Drive(controls, engine::DriverKind::Script);
    }
}

}  // namespace game
