#pragma once
// The jewellery store robbery: smash the shop window (the alarm goes off and the clock starts),
// smash the display cases, load the jewels into the trunk (a loot bag shows in it) and drive to
// the drop. Before the mission starts the glass cannot be broken.
#include <string>
#include <vector>

#include "game/missions/jobs/ObjectTransportation.h"
#include "game/vehicles/Breakable.h"
#include "game/vehicles/CarAlarm.h"

namespace game {

class JewelryStoreRobbery : public ObjectTransportationMission {
public:
    std::string TypeName() const override { return "JewelryStoreRobbery"; }

    static constexpr float kHelpDelay = 30.0f;

    engine::Ref<engine::Transform> jewelryStore;
    engine::Ref<Brokable> mainGlass;
    std::string helpMessageTextId;
    std::string smashTargetTextId;
    std::string caseTargetTextId;  // the display cases' marker ("" : the window's text)
    engine::Ref<engine::Transform> bagTransform;
    engine::Ref<AlarmSystem> alarm;
    std::vector<engine::Ref<BrokableGlassGroup>> brokables;
    engine::Ref<engine::Transform> bagOriginRoot;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnMissionStart() override;
    void OnMissionEnd(bool success) override;
    void OnMissionReset() override;
    void OnMissionDisable() override;
    void OnObjectPlacedInTrunk(TransportableObject* transportable) override;

    // The objects a glass group protects (none when its group is missing).
    static std::vector<TransportableObject*> GroupObjects(const BrokableGlassGroup& glass);

private:
    void OnMainGlassBroken(bool broken);
    void OnGroupBroken(BrokableGlassGroup* glass, bool broken);
    void SetBreakablesEnabled(bool enabled);
    void HideBag();
    engine::Routine Help();

    engine::RoutineId help_ = 0;
    engine::Ref<Brokable> listenedGlass_;
    std::vector<engine::Ref<BrokableGlassGroup>> listenedGroups_;
};

class StealingWheelsMission : public ObjectTransportationMission {
public:
    std::string TypeName() const override { return "StealingWheelsMission"; }

    engine::Ref<engine::GameObject> car;  // the parked car the wheels come off
    engine::Ref<AlarmSystem> alarm;       // its alarm, found when enabled

    void OnEnable() override;
    void OnMissionReset() override;
    void OnMissionDisable() override;
    void OnObjectCaptured(TransportableObject* transportable) override;
    void OnObjectPlacedInTrunk(TransportableObject* transportable) override;

private:
    void SetAlarm(bool on) {
        if (alarm) alarm->IsOn = on;
    }
};

}  // namespace game
