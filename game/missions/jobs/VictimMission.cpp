/*
 * Runs a job with two outcomes, settled by whose death is reported first. The stage holds that
 * choice, and the hittable flags, markers, drop-off circles and pay are worked out from it, so it
 * must be set before UpdatePeople and UpdateDropOffs are called. A dead bandit sends the victim
 * walking to the car, with a time limit; a dead victim leaves a body to load into the trunk.
 * Deaths are listened to while the component is enabled, arrival and car changes only during a
 * run.
 */
#include "game/missions/jobs/VictimMission.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/camera/CameraTarget.h"
#include "game/core/GlobalEvents.h"
#include "game/missions/MissionUI.h"
#include "game/missions/RewardMissions.h"
#include "game/missions/jobs/PassengerMissions.h"
#include "game/ui/UIPopup.h"
#include "game/vehicles/CarBehaviour.h"
#include "game/vehicles/EnterExitCar.h"
#include "game/vehicles/GameController.h"
#include "game/vehicles/Weapon.h"

namespace game {

void VictimMission::Awake() {
    Mission::Awake();
    if (victim) victimThumb.Reset(victim->GetComponentInChildren<InteractiveThumb>(true));
}

void VictimMission::OnEnable() {
    Mission::OnEnable();
    auto listen = [this](MissionHuman* h, bool isVictim) {
        if (!h) return;
        // Remembers who was subscribed to, so OnDisable unsubscribes the same people even if the
        // victim or the bandit list has changed since.
        listenedDead_.emplace_back(h);
        h->onDead.Subscribe(this, [this, isVictim](MissionHuman* who) {
            if (isVictim)
                OnVictimDead();
            else
                OnBanditDead(who);
        });
    };
    listen(victim.Get(), true);
    for (auto& b : bandits) listen(b.Get(), false);
}

void VictimMission::OnDisable() {
    for (auto& h : listenedDead_)
        if (h) h->onDead.UnsubscribeAll(this);
    listenedDead_.clear();
    // Also here, not only at the end: a scene that unloads mid-run leaves nothing behind.
    ListenToBus(false);
    StopListeningToArrival();
    Mission::OnDisable();
}

void VictimMission::ListenToBus(bool on) {
    // The flag keeps it to one subscription and lets the end and OnDisable both switch it off.
    if (on == listeningToBus_) return;
    listeningToBus_ = on;
    if (on)
        GlobalEvents::onPlayerInCarStateChanged.Add(this, &VictimMission::OnPlayerInCar);
    else
        GlobalEvents::onPlayerInCarStateChanged.Remove(this, &VictimMission::OnPlayerInCar);
}

void VictimMission::StopListeningToArrival() {
    if (listenedArrival_) listenedArrival_->onReachDestination.UnsubscribeAll(this);
    listenedArrival_.Reset();
}

// Keeps playerTransform on what the angry bandits face: the car while the player sits in one, else
// the player on foot.
void VictimMission::OnPlayerInCar(bool inCar, EnterExitCar* car) {
    GameController* gc = GameController::Instance();
    if (inCar && car)
        playerTransform.Reset(car->transform());
    else if (gc && gc->player)
        playerTransform.Reset(gc->player->transform());
}

// Nobody can be hit outside a run. While undecided, everyone can; after helping the victim, the
// remaining bandits still can but she cannot; after helping the mafia nobody is hittable, which
// keeps a later bandit death from switching the side.
void VictimMission::UpdatePeople() {
    const bool running = Running();
    auto markerOf = [](MissionHuman* h) -> engine::GameObject* {
        auto* t = h ? h->GetComponentInChildren<CameraTarget>(true) : nullptr;
        return t ? t->gameObject() : nullptr;
    };
    const bool undecided = running && stage == MissionState::UNDEFINED;
    if (victim) {
        victim->hittable = undecided;
        // The marker found may sit on the person's own object; switching that off would hide the
        // whole person, so it is left alone.
        if (auto* m = markerOf(victim.Get()); m && m != victim->gameObject())
            m->SetActive(undecided);
    }
    if (victimThumb) victimThumb->gameObject()->SetActive(running && victim && victim->IsDead);
    for (auto& b : bandits) {
        if (!b) continue;
        b->hittable = running && stage != MissionState::HELP_MAFIA;
        if (auto* m = markerOf(b.Get()); m && m != b->gameObject()) m->SetActive(undecided);
    }
}

// Goes by the stage, not by whether a run is on, so a chosen side keeps its circle lit until the
// reset puts the stage back and calls this again.
void VictimMission::UpdateDropOffs() {
    if (airportEndTrigger)
        airportEndTrigger->gameObject()->SetActive(stage == MissionState::HELP_VICTIM);
    if (hucksterEndTrigger)
        hucksterEndTrigger->gameObject()->SetActive(stage == MissionState::HELP_MAFIA);
}

void VictimMission::OnPlayerInMissionTrigger(MissionTriggerType t, bool inTrigger) {
    Mission::OnPlayerInMissionTrigger(t, inTrigger);
    if (inTrigger) ShowOffer(*this, titleText.Get(), title, victimReward);
}

void VictimMission::OnMissionStart() {
    ShowObjective(objectiveText.Get(), objective);
    stage = MissionState::UNDEFINED;
    seated_ = false;
    UpdatePeople();
    UpdateDropOffs();
    StopListeningToArrival();
    if (victim) {
        listenedArrival_ = victim;
        victim->onReachDestination.Subscribe(this, [this](MissionHuman* h) { OnVictimReached(h); });
    }
    // The bus reports only changes, so a player who is already in a car when the run starts has to
    // be looked up here.
    GameController* gc = gameController ? gameController.Get() : GameController::Instance();
    if (gc && gc->IsPlayerInCar && gc->CurrentCar.gameObject)
        playerTransform.Reset(gc->CurrentCar.gameObject->transform());
    else if (gc && gc->player)
        playerTransform.Reset(gc->player->transform());
    ListenToBus(true);
}

void VictimMission::OnBanditDead(MissionHuman*) {
    if (!Running()) return;
    // Only the first bandit's death chooses the side and starts the anger and the boarding. With
    // three bandits, the second and third deaths just refresh the circles and markers.
    if (stage != MissionState::HELP_VICTIM) {
        stage = MissionState::HELP_VICTIM;
        ShowObjective(objectiveText.Get(), victimObjective);
        StopRoutine(anger_);
        anger_ = StartRoutine(Anger());
        engine::Vector3 spot;
        // No way for her to walk to the car (no car, no path): she gets in at once.
        if (victim && (!DoorSpot(spot) || !victim->MoveTo(spot)))
            OnVictimReached(victim.Get());
        else
            StartRoutine(BoardAtTheLatest());
    }
    UpdateDropOffs();
    UpdatePeople();
}

engine::Routine VictimMission::Anger() {
    for (auto& b : bandits)
        if (b && !b->IsDead) b->SetStage(kAngry);
    while (Running()) {
        if (playerTransform)
            for (auto& b : bandits) {
                if (!b || b->IsDead) continue;
                engine::Vector3 d = playerTransform->position() - b->transform()->position();
                // Closer than 0.001 on the ground (1e-6 squared) there is no useful direction, so
                // the bandit keeps his heading.
                if (d.x * d.x + d.z * d.z < 1e-6f) continue;
                // Yaw 0 faces +z, hence x before z: d = (3, 0, 0) gives atan2(3, 0) = 1.5708,
                // times 57.29578 = 90 degrees. Height is left out, so nobody tilts.
                float yaw = std::atan2(d.x, d.z) * 57.29578f;
                b->transform()->SetRotation(engine::Quaternion::Euler({0, yaw, 0}));
            }
        co_await engine::Wait(kAngerStep);
    }
    for (auto& b : bandits)
        if (b && !b->IsDead) b->SetStage(kStanding);
    // The routine is over, so a later StopRoutine in OnBanditDead is not handed its old id.
    anger_ = 0;
}

engine::Routine VictimMission::BoardAtTheLatest() {
    co_await engine::Wait(kBoardingSeconds);
    // If she arrived after 3 seconds, seated_ is already set and nothing happens at 8.
    if (!seated_ && victim) OnVictimReached(victim.Get());
}

void VictimMission::OnVictimReached(MissionHuman* human) {
    // Reached from the arrival event, straight from OnBanditDead and from the time limit; seated_
    // lets only the first of them through.
    if (!Running() || seated_ || !human || human != victim.Get()) return;
    seated_ = true;
    victim->SetStage(kSeated);
    // Seated, she rides as part of the car: her colliders off, or the car would be a person to
    // the triggers it drives into.
    SetColliders(victim.Get(), false);
    engine::Transform* seat = CurrentCarSeat();
    GameController* gc = GameController::Instance();
    // The seat if there is one, else the car itself; with neither she is not attached to anything,
    // but the marker still moves to the airport.
    engine::Transform* under = seat ? seat
                               : gc && gc->CurrentCar.gameObject
                                   ? gc->CurrentCar.gameObject->transform()
                                   : nullptr;
    if (under) victim->SetSeated(under);
    if (airportEndTrigger)
        ApplyTarget(airportEndTrigger.Get(), destinationTargetTextId, true, false);
}

void VictimMission::OnVictimDead() {
    if (!Running()) return;
    stage = MissionState::HELP_MAFIA;
    ShowObjective(objectiveText.Get(), mafiaObjective);
    UpdateDropOffs();
    UpdatePeople();
    for (auto& b : bandits)
        if (b) b->SetStage(kStanding);
    if (victim) ApplyTarget(victim->transform(), objectTargetTextId, true, false);
}

void VictimMission::OnVictimCaptured() {
    // victimInTrunk doubles as the sign that the body is loaded, so a second press does nothing.
    if (!Running() || stage != MissionState::HELP_MAFIA || victimInTrunk) return;
    GameController* gc = gameController ? gameController.Get() : GameController::Instance();
    CarBehaviour* car = gc ? gc->CurrentCar.behaviour.Get() : nullptr;
    if (!car || !car->IsCarPartOpened(CarPartType::TRUNK)) {
        UIPopup::ShowPopup(titleTextId, messageTrunkClosedId, true, 8.0f, 0.2f);
        return;
    }
    // A car without a trunk, or a full one: the body stays where it lies.
    TrunkItem* slot =
        CarTrunk && deadVictim ? CarTrunk->PutNext(deadVictim->gameObject()) : nullptr;
    if (!slot) {
        UIPopup::ShowPopup(titleTextId, messageTrunkFullId, true, 8.0f, 0.2f);
        return;
    }
    victimInTrunk.Reset(slot);
    if (hucksterEndTrigger)
        ApplyTarget(hucksterEndTrigger.Get(), destinationTargetTextId, true, false);
    // The victim is swapped for deadVictim, the body just put in the slot. That cannot be null
    // here, as a slot is only asked for when it is set.
    if (victim) victim->gameObject()->SetActive(false);
    deadVictim->gameObject()->SetActive(true);
}

// Pays by the stage, so the stage has to outlive OnMissionEnd: with the default amounts, breaking
// off after helping the mafia pays 500, after helping the victim 1000, and undecided 0.
void VictimMission::OnReward() {
    PayReward(*this, Reward());
}

void VictimMission::OnMissionEnd(bool success) {
    if (!success) OnReward();  // leaving after choosing a side still pays that side
    StopListeningToArrival();
    ListenToBus(false);
    if (deadVictim) deadVictim->gameObject()->SetActive(false);
    if (victimInTrunk) {
        victimInTrunk->Get(transform());
        // Cleared for the next run, where OnVictimCaptured would otherwise take the body as loaded
        // already.
        victimInTrunk.Reset();
    }
    UpdatePeople();
}

void VictimMission::SetColliders(MissionHuman* human, bool on) {
    if (!human) return;
    for (auto* c : human->GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(on);
}

void VictimMission::OnMissionReset() {
    if (victim) {
        // Undoes either outcome: the ride left her colliders off and her transform under the car,
        // and loading the body left her object inactive.
        SetColliders(victim.Get(), true);
        victim->transform()->SetParent(transform(), true);
        victim->gameObject()->SetActive(true);
        victim->Reset();
    }
    for (auto& b : bandits)
        if (b) b->Reset();
    stage = MissionState::UNDEFINED;
    if (deadVictim) deadVictim->gameObject()->SetActive(false);
    if (victimThumb) victimThumb->gameObject()->SetActive(false);
    UpdateDropOffs();
    UpdatePeople();
}

void VictimMission::OnMissionDisable() {
    for (auto& b : bandits)
        if (b) b->SetStage(kStanding);
    if (deadVictim) deadVictim->gameObject()->SetActive(false);
    if (victim) victim->gameObject()->SetActive(false);
    UpdatePeople();
}

CD_REGISTER_COMPONENT(VictimMission) {
    using T = VictimMission;
    // Names and numbers here must match the enum in the header; a new state needs an entry in
    // both.
    engine::RegisterEnum<T::MissionState>(
        "VictimMission.MissionState", {{"UNDEFINED", 0}, {"HELP_VICTIM", 1}, {"HELP_MAFIA", 2}});
    type.Base<Mission>()
        .Field("victim", &T::victim)
        .Field("bandits", &T::bandits)
        .Field("deadVictim", &T::deadVictim)
        .Field("hucksterEndTrigger", &T::hucksterEndTrigger)
        .Field("airportEndTrigger", &T::airportEndTrigger)
        .Field("titleTextId", &T::titleTextId)
        .Field("messageTrunkClosedId", &T::messageTrunkClosedId)
        .Field("messageTrunkFullId", &T::messageTrunkFullId)
        .Field("objectTargetTextId", &T::objectTargetTextId)
        .Field("destinationTargetTextId", &T::destinationTargetTextId)
        .Field("mafiaReward", &T::mafiaReward)
        .Field("victimReward", &T::victimReward)
        .Field("playerTransform", &T::playerTransform)
        .Field("victimThumb", &T::victimThumb)
        .Field("victimInTrunk", &T::victimInTrunk)
        .Field("stage", &T::stage)
        .Field("title", &T::title)
        .Field("titleText", &T::titleText)
        .Field("objective", &T::objective)
        .Field("victimObjective", &T::victimObjective)
        .Field("mafiaObjective", &T::mafiaObjective)
        .Field("objectiveText", &T::objectiveText)
        .Operation("OnVictimCaptured", &T::OnVictimCaptured);
}

}  // namespace game
