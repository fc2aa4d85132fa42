/*
 * Turns the enter, exit and stay callbacks of a trigger collider into calls on a mission. A
 * collider must pass the layer mask, then the trigger's type decides which callbacks matter: START
 * reports the player coming and going, FINISH checks the car's speed while it stays inside.
 */
#include "game/missions/MissionTrigger.h"

#include "engine/runtime/Log.h"
#include "engine/vehicle/VehicleController.h"

namespace game {

void MissionTrigger::Awake() {
    // The collider stays as the scene made it (a trigger); only the mission is looked up.
    if (!mission) mission = GetComponentInParent<Mission>(true);
}

// While the reference is empty the parents are searched again on each call, so a mission found
// late still works.
Mission* MissionTrigger::FindMission() {
    if (!mission) mission = GetComponentInParent<Mission>(true);
    if (!mission && !reportedMissing_) {
        reportedMissing_ = true;
        engine::Log::Warning("MissionTrigger [" + name() + "] : no mission on it or its parents");
    }
    return mission.Get();
}

void MissionTrigger::OnTriggerEnter(engine::Collider& other) {
    ColliderTrigger::OnTriggerEnter(other);
    if (!mask.Contains(other.gameObject()->layer()) || type != Type::START) return;
    if (Mission* m = FindMission()) m->OnPlayerInMissionTrigger(Type::START, true);
}

void MissionTrigger::OnTriggerExit(engine::Collider& other) {
    ColliderTrigger::OnTriggerExit(other);
    if (!mask.Contains(other.gameObject()->layer()) || type != Type::START) return;
    if (Mission* m = FindMission()) m->OnPlayerInMissionTrigger(Type::START, false);
}

void MissionTrigger::OnTriggerStay(engine::Collider& other) {
    ColliderTrigger::OnTriggerStay(other);
    if (!mask.Contains(other.gameObject()->layer()) || type != Type::FINISH) return;
    auto* car = other.gameObject()->GetComponentInParent<engine::VehicleController>();
    // The limit itself counts as moving: with 0.1, a car at 0.1 goes on and one at 0.05 finishes.
    if (!car || car->speed() >= speedTreshold) return;
    Mission* m = FindMission();
    if (m && !m->Finished) m->FinishMission(missionSuccess);
}

}  // namespace game
