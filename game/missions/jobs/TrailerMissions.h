#pragma once
// Jobs around a trailer the player hitches to his car:
//   TrailerTransportation — hitch the mission's parked trailer and tow it to the destination.
//   StealingATM — hitch the trailer, load a cash machine onto it (the clock starts) and tow it
//     to the destination.
// At every end the trailer is unhitched and parked back where it stood. Markers follow the next
// goal only while the mission runs: the unhitch at the end adds none.
#include <string>

#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"
#include "game/missions/TimedMission.h"
#include "game/ui/InteractiveObject.h"
#include "game/ui/InteractiveThumb.h"
#include "game/vehicles/Trailer.h"

namespace game {

// The HUD texts both show: the mission's name in the start dialog and what to do while it runs.
struct TrailerJobTexts {
    std::string title;
    std::string objective;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> objectiveText;
};

class TrailerTransportation : public TimedMission, public TrailerJobTexts {
public:
    std::string TypeName() const override { return "TrailerTransportation"; }

    engine::Ref<Trailer> trailer;
    int reward = 1000;
    engine::Ref<engine::Transform> endTrigger;
    std::string trailerTargetTextId;
    std::string destinationTargetTextId;
    engine::Vector3 originTrailerPos;
    engine::Quaternion originTrailerRot;
    engine::Ref<InteractiveThumb> thumb;
    engine::Ref<engine::Rigidbody> trailerRIg;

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
    void OnConnectionChanged(bool connected);
    engine::Ref<Trailer> listened_;
    engine::ListenerId listener_ = 0;
};

class StealingATM : public TimedMission, public TrailerJobTexts {
public:
    std::string TypeName() const override { return "StealingATM"; }

    StealingATM() {
        missionTime = 300;
        startTimerAtStart = true;
    }

    int reward = 4000;
    engine::Ref<Trailer> trailer;
    engine::Ref<InteractiveObject> atm;
    engine::Ref<engine::Transform> stealedAtmContainer;
    engine::Ref<engine::Transform> endTrigger;
    std::string atmTargetTextId;
    std::string trailerTargetTextId;
    std::string destinationTargetTextId;
    bool IsAtmInTrailer = false;
    engine::Ref<InteractiveThumb> trailerThumb;
    engine::Ref<InteractiveThumb> atmThumb;
    engine::Vector3 trailerPos, atmPos;
    engine::Quaternion trailerRot, atmRot;

    void Awake() override;
    void OnDisable() override;
    void OnPlayerInMissionTrigger(MissionTriggerType type, bool inTrigger) override;
    void OnMissionStart() override;
    void OnMissionEnd(bool success) override;
    void OnReward() override;
    void OnMissionReset() override;
    void OnMissionDisable() override;

    void OnAtmInteract();
    void UpdateObjects();

private:
    bool Hitched() const { return trailer && trailer->IsConnected(); }
    void OnConnectionChanged(bool connected);
    void StopListening();
    engine::Ref<Trailer> listened_;
    engine::ListenerId listener_ = 0;
};

}  // namespace game
