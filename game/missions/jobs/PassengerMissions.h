#pragma once
// A ride: a passenger waits at a pick-up spot; the player drives into the start circle and
// honks, she walks to the front passenger door, sits in, and he drives her to the drop-off.
//   GirlPosition — one spot: where she stands and where the circle goes.
//   GirlSitPlace (game/vehicles/HitchPoints.h) — the passenger seat inside a car model.
//   GirlMission — the ride. The spots are drawn anew on every reset but the first; the fare
//     shown is the straight distance / 1000 x costPerKM; success fills the car's tank and saves.
//     The horn counts only while the ride is available and not started, inside the circle.
#include <string>
#include <vector>

#include "engine/scene/LayerMask.h"
#include "engine/scene/TemplateRef.h"
#include "engine/ui/Graphic.h"
#include "game/citylife/TemplatePool.h"
#include "game/missions/Mission.h"
#include "game/missions/MissionHuman.h"
#include "game/missions/jobs/JobRandom.h"
#include "game/vehicles/HitchPoints.h"

namespace engine {
class VehicleController;
}

namespace game {

class GirlPosition : public engine::Component {
public:
    std::string TypeName() const override { return "GirlPosition"; }
    engine::Ref<engine::Transform> girl;     // where a passenger stands
    engine::Ref<engine::Transform> trigger;  // where the start (or finish) circle goes
};

// Where a person walks to get into the current car: 0.5 m right of its front passenger door
// (along the door's right), else the car itself; none without a car.
bool DoorSpot(engine::Vector3& out);
// The passenger seat of the current car, or null.
engine::Transform* CurrentCarSeat();

class GirlMission : public Mission {
public:
    std::string TypeName() const override { return "GirlMission"; }

    int costPerKM = 100;
    std::vector<engine::TemplateRef> girlTemplates;
    engine::Ref<engine::Transform> girlStart, girlEnd;
    engine::Ref<engine::Transform> startTrigger, endTrigger;
    engine::LayerMask carLayer;
    std::string destinationTargetTextId;
    std::vector<TemplatePool> templatePools;
    engine::Ref<MissionHuman> girl;
    int Reward = 0;
    std::vector<engine::Ref<GirlPosition>> positions;
    // The HUD texts.
    std::string title;
    std::string objective;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> objectiveText;

    // She is in the car at the latest this long after the horn, walked there or not (a path
    // along a kerb can leave her creeping).
    static constexpr float kBoardingSeconds = 8.0f;

    void InitializeGirl(bool isFirst);

    void Awake() override;
    void OnDisable() override;
    void OnPlayerInMissionTrigger(MissionTriggerType type, bool inTrigger) override;
    void OnMissionStart() override;
    void OnMissionEnd(bool success) override;
    void OnReward() override;
    void OnMissionReset() override;
    void OnMissionDisable() override;

private:
    void OnHorn(engine::VehicleController* car);
    void ListenToHorn(bool on);
    void OnGirlReached(MissionHuman* human);
    void SetGirlColliders(bool on);
    void Place(engine::Transform* under);
    engine::Routine BoardAtTheLatest();
    bool seated_ = false;
    bool listeningToHorn_ = false;
    JobRandom random_;
    engine::Ref<MissionHuman> listenedGirl_;
};

}  // namespace game
