#pragma once
// A trigger volume among a mission's children. START tells the mission when the player comes
// in or goes out (the HUD then offers the start dialog or shows the lock timer); FINISH ends the
// running mission once the player's car stands still inside it.
//
// Unlike the plain ColliderTrigger the collider is not switched to trigger mode here: scenes
// configure it as a trigger. A trigger with no Mission on itself or a parent says so once in
// the log and does nothing.
#include "engine/scene/LayerMask.h"
#include "game/missions/Mission.h"
#include "game/ui/ColliderTrigger.h"

namespace game {

class MissionTrigger : public ColliderTrigger {
public:
    std::string TypeName() const override { return "MissionTrigger"; }

    using Type = MissionTriggerType;

    Type type = Type::START;
    engine::LayerMask mask;      // layers of colliders that count as the player
    bool missionSuccess = true;  // what a FINISH trigger passes to FinishMission
    float speedTreshold = 0.1f;  // km/h: a car below it counts as stopped
    engine::Ref<Mission> mission;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    Mission* FindMission();
    bool reportedMissing_ = false;
};

}  // namespace game
