#pragma once
// Bandits harass a victim; the player picks a side by whom he strikes first:
//   a bandit — the others turn on him, the victim gets into his car and is driven to the
//     airport (victimReward);
//   the victim — the bandits calm down, the body goes into the trunk and to the dealer's
//     drop-off (mafiaReward).
// Every finish pays the chosen side once (nothing when no side was chosen).
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "game/missions/Mission.h"
#include "game/missions/MissionHuman.h"
#include "game/ui/InteractiveThumb.h"
#include "game/vehicles/Trunk.h"

namespace game {

class EnterExitCar;

class VictimMission : public Mission {
public:
    std::string TypeName() const override { return "VictimMission"; }

    enum class MissionState : int { UNDEFINED = 0, HELP_VICTIM = 1, HELP_MAFIA = 2 };
    static constexpr float kAngerStep = 0.1f;
    static constexpr int kStanding = 0, kSeated = 2, kAngry = 3;
    static constexpr float kBoardingSeconds = 8.0f;  // in the car at the latest this long after

    engine::Ref<MissionHuman> victim;
    std::vector<engine::Ref<MissionHuman>> bandits;
    engine::Ref<engine::Transform> deadVictim;
    engine::Ref<engine::Transform> hucksterEndTrigger, airportEndTrigger;
    std::string titleTextId, messageTrunkClosedId, messageTrunkFullId, objectTargetTextId,
        destinationTargetTextId;
    int mafiaReward = 500;
    int victimReward = 1000;
    engine::Ref<engine::Transform> playerTransform;
    engine::Ref<InteractiveThumb> victimThumb;
    engine::Ref<TrunkItem> victimInTrunk;
    MissionState stage = MissionState::UNDEFINED;
    // The HUD texts; the objective follows the side chosen.
    std::string title;
    engine::Ref<engine::Text> titleText;
    std::string objective, victimObjective, mafiaObjective;
    engine::Ref<engine::Text> objectiveText;

    int Reward() const {
        return stage == MissionState::HELP_VICTIM  ? victimReward
               : stage == MissionState::HELP_MAFIA ? mafiaReward
                                                   : 0;
    }

    void OnVictimCaptured();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPlayerInMissionTrigger(MissionTriggerType type, bool inTrigger) override;
    void OnMissionStart() override;
    void OnMissionEnd(bool success) override;
    void OnReward() override;
    void OnMissionReset() override;
    void OnMissionDisable() override;

private:
    void UpdatePeople();
    void UpdateDropOffs();
    void OnBanditDead(MissionHuman* bandit);
    void OnVictimDead();
    void OnVictimReached(MissionHuman* human);
    void OnPlayerInCar(bool inCar, EnterExitCar* car);
    void ListenToBus(bool on);
    void StopListeningToArrival();
    engine::Routine Anger();
    engine::Routine BoardAtTheLatest();
    static void SetColliders(MissionHuman* human, bool on);
    bool seated_ = false;
    std::vector<engine::Ref<MissionHuman>> listenedDead_;
    engine::Ref<MissionHuman> listenedArrival_;
    bool listeningToBus_ = false;
    engine::RoutineId anger_ = 0;
};

}  // namespace game
