/*
 * Runs two towing jobs: one takes a parked trailer to a destination, the other first loads a cash
 * machine onto it. Both remember world poses in Awake, make their offer in the start circle, and
 * then let the trailer's onConnectionStateChanged event move the marker to the next goal. The end
 * unhitches, and disable and reset hide and show the props between runs. The trailer subscribed to
 * is kept with its listener id, as both are needed to unsubscribe.
 */
#include "game/missions/jobs/TrailerMissions.h"

#include "engine/runtime/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/missions/RewardMissions.h"
#include "game/vehicles/TrailerConnection.h"
#include "game/vehicles/TrailerInteractiveThumb.h"

namespace game {

namespace {

void SetActive(const engine::Ref<engine::Transform>& t, bool on) {
    if (t) t->gameObject()->SetActive(on);
}
void SetActive(const engine::Ref<InteractiveThumb>& t, bool on) {
    if (t) t->gameObject()->SetActive(on);
}

}  // namespace

// --- TrailerTransportation

void TrailerTransportation::Awake() {
    TimedMission::Awake();
    if (!trailer) return;
    originTrailerPos = trailer->transform()->position();
    originTrailerRot = trailer->transform()->rotation();
    thumb.Reset(trailer->GetComponentInChildren<TrailerInteractiveThumb>(true));
    trailerRIg.Reset(trailer->GetComponent<engine::Rigidbody>());
}

void TrailerTransportation::OnEnable() {
    TimedMission::OnEnable();
    if (!trailer) return;
    // Kept apart from the public trailer field: if that changes while enabled, OnDisable still
    // removes the listener from the trailer it was added to.
    listened_ = trailer;
    listener_ = trailer->onConnectionStateChanged.AddListener(
        this, [this](Trailer*, bool connected) { OnConnectionChanged(connected); });
}

void TrailerTransportation::OnDisable() {
    if (listened_) listened_->onConnectionStateChanged.RemoveListener(listener_);
    listened_.Reset();
    listener_ = 0;
    TimedMission::OnDisable();
}

void TrailerTransportation::OnConnectionChanged(bool connected) {
    // The circle follows the hitch even outside a run, so the unhitch in OnMissionEnd turns it off
    // too; only the markers below depend on the run.
    SetActive(endTrigger, connected);
    // Markers are for a run: the unhitch at its end must not leave one behind.
    if (!Started || Finished) return;
    ClearTargets();
    if (connected)
        ApplyTarget(endTrigger.Get(), destinationTargetTextId, true, false);
    else if (thumb)
        ApplyTarget(thumb->transform(), trailerTargetTextId, true, false);
}

void TrailerTransportation::OnPlayerInMissionTrigger(MissionTriggerType t, bool inTrigger) {
    Mission::OnPlayerInMissionTrigger(t, inTrigger);
    if (inTrigger && t == MissionTriggerType::START)
        ShowOffer(*this, titleText.Get(), title, reward);
}

void TrailerTransportation::OnMissionStart() {
    TimedMission::OnMissionStart();
    ShowObjective(objectiveText.Get(), objective);
    // Parked, the trailer is kinematic so that physics cannot push it; it must be dynamic before
    // it can be towed. OnMissionReset turns this back.
    if (trailerRIg) trailerRIg->isKinematic = false;
    SetActive(endTrigger, false);
    SetActive(thumb, true);
    if (thumb) ApplyTarget(thumb->transform(), trailerTargetTextId, true, false);
}

void TrailerTransportation::OnMissionEnd(bool success) {
    TimedMission::OnMissionEnd(success);
    if (trailer && trailer->IsConnected() && trailer->Connection)
        trailer->Connection->Disconnect(transform());
}

void TrailerTransportation::OnReward() {
    PayReward(*this, reward);
}

void TrailerTransportation::OnMissionReset() {
    SetActive(thumb, false);
    if (trailer) trailer->gameObject()->SetActive(true);
    if (trailerRIg) trailerRIg->isKinematic = true;
}

void TrailerTransportation::OnMissionDisable() {
    if (!trailer) return;
    // Hidden before it jumps back to its parking pose. OnMissionReset only shows it and makes it
    // kinematic, so the pose has to be restored here.
    trailer->gameObject()->SetActive(false);
    trailer->transform()->SetPositionAndRotation(originTrailerPos, originTrailerRot);
}

// --- StealingATM

void StealingATM::Awake() {
    TimedMission::Awake();
    if (trailer) {
        trailerThumb.Reset(trailer->GetComponentInChildren<InteractiveThumb>(true));
        trailerPos = trailer->transform()->position();
        trailerRot = trailer->transform()->rotation();
    }
    if (atm) {
        atmThumb.Reset(atm->GetComponentInChildren<InteractiveThumb>(true));
        atmPos = atm->transform()->position();
        atmRot = atm->transform()->rotation();
        // Added once and left in place when the component is disabled, so OnAtmInteract itself has
        // to refuse presses outside a run.
        atm->onInteract.AddListener(this, [this] { OnAtmInteract(); });
    }
}

void StealingATM::OnDisable() {
    StopListening();
    TimedMission::OnDisable();
}

// Can be called with nothing subscribed: the start, the end and OnDisable each call it, and an
// empty listened_ skips the removal.
void StealingATM::StopListening() {
    if (listened_) listened_->onConnectionStateChanged.RemoveListener(listener_);
    listened_.Reset();
    listener_ = 0;
}

// Works from three facts: run on, trailer hitched, machine loaded. Running and hitched but not
// loaded shows both buttons and no circle; loading swaps the machine's button for the circle; if
// the trailer then comes loose, the circle goes until it is hitched again. Call it after any of
// the three changes.
void StealingATM::UpdateObjects() {
    bool running = Running();
    SetActive(atmThumb, running && !IsAtmInTrailer && Hitched());
    SetActive(trailerThumb, running);
    SetActive(endTrigger, Hitched() && IsAtmInTrailer);
}

void StealingATM::OnPlayerInMissionTrigger(MissionTriggerType t, bool inTrigger) {
    Mission::OnPlayerInMissionTrigger(t, inTrigger);
    if (inTrigger && t == MissionTriggerType::START)
        ShowOffer(*this, titleText.Get(), title, reward);
}

void StealingATM::OnMissionStart() {
    TimedMission::OnMissionStart();
    ShowObjective(objectiveText.Get(), objective);
    // Cleared before UpdateObjects, which would otherwise count the machine of the last run as
    // loaded.
    IsAtmInTrailer = false;
    UpdateObjects();
    StopListening();
    if (trailer) {
        listened_ = trailer;
        listener_ = trailer->onConnectionStateChanged.AddListener(
            this, [this](Trailer*, bool connected) { OnConnectionChanged(connected); });
        ApplyTarget(trailer->transform(), trailerTargetTextId, true, false);
    }
}

// IsAtmInTrailer survives an unhitch: a trailer lost with the machine aboard brings the marker
// back to the trailer, and hitching it again leads straight to the destination, not to the
// machine.
void StealingATM::OnConnectionChanged(bool connected) {
    if (!Started || Finished) return;
    if (!connected && trailer)
        ApplyTarget(trailer->transform(), trailerTargetTextId, true, false);
    else if (connected && IsAtmInTrailer)
        ApplyTarget(endTrigger.Get(), destinationTargetTextId, true, false);
    else if (connected && atm)
        ApplyTarget(atm->transform(), atmTargetTextId, true, false);
    UpdateObjects();
}

void StealingATM::OnAtmInteract() {
    if (!Started || Finished || !Hitched() || IsAtmInTrailer || !atm) return;
    IsAtmInTrailer = true;
    if (stealedAtmContainer) {
        // Parented first, then set to the container's world pose, so that it sits exactly there
        // and moves with it. Without a container it counts as loaded but stays where it is.
        atm->transform()->SetParent(stealedAtmContainer.Get(), false);
        atm->transform()->SetPositionAndRotation(stealedAtmContainer->position(),
                                                 stealedAtmContainer->rotation());
    }
    UpdateObjects();
    StartMissionTimer();
    ApplyTarget(endTrigger.Get(), destinationTargetTextId, true, false);
}

void StealingATM::OnMissionEnd(bool success) {
    // First of all: the unhitch below must not move the markers any more.
    StopListening();
    StopMissionTimer();
    TimedMission::OnMissionEnd(success);
    // Unhitched before the trailer is moved, or the car would still be joined to it when it jumps
    // back to its parking pose.
    if (Hitched() && trailer->Connection) trailer->Connection->Disconnect(transform());
    if (trailer) trailer->transform()->SetPositionAndRotation(trailerPos, trailerRot);
    // IsAtmInTrailer is still true here; the circle goes off because the trailer is no longer
    // hitched, so this has to follow the unhitch.
    UpdateObjects();
    if (atm) {
        // Back under the mission before the pose is set: atmPos and atmRot are world values, and a
        // machine left under the container would go on moving with it.
        atm->transform()->SetParent(transform(), false);
        atm->transform()->SetPositionAndRotation(atmPos, atmRot);
    }
}

void StealingATM::OnReward() {
    PayReward(*this, reward);
}

void StealingATM::OnMissionReset() {
    if (atm) atm->gameObject()->SetActive(true);
    UpdateObjects();
}

void StealingATM::OnMissionDisable() {
    if (atm) atm->gameObject()->SetActive(false);
}

CD_REGISTER_COMPONENT(TrailerTransportation) {
    using T = TrailerTransportation;
    // The last four text fields belong to TrailerJobTexts, which is not named as a base here, so
    // each job lists them itself.
    type.Base<TimedMission>()
        .Field("trailer", &T::trailer)
        .Field("reward", &T::reward)
        .Field("endTrigger", &T::endTrigger)
        .Field("trailerTargetTextId", &T::trailerTargetTextId)
        .Field("destinationTargetTextId", &T::destinationTargetTextId)
        .Field("originTrailerPos", &T::originTrailerPos)
        .Field("originTrailerRot", &T::originTrailerRot)
        .Field("thumb", &T::thumb)
        .Field("trailerRIg", &T::trailerRIg)
        .Field("title", &T::title)
        .Field("objective", &T::objective)
        .Field("titleText", &T::titleText)
        .Field("objectiveText", &T::objectiveText);
}

CD_REGISTER_COMPONENT(StealingATM) {
    using T = StealingATM;
    type.Base<TimedMission>()
        .Field("reward", &T::reward)
        .Field("trailer", &T::trailer)
        .Field("atm", &T::atm)
        .Field("stealedAtmContainer", &T::stealedAtmContainer)
        .Field("endTrigger", &T::endTrigger)
        .Field("atmTargetTextId", &T::atmTargetTextId)
        .Field("trailerTargetTextId", &T::trailerTargetTextId)
        .Field("destinationTargetTextId", &T::destinationTargetTextId)
        .Field("IsAtmInTrailer", &T::IsAtmInTrailer)
        .Field("trailerThumb", &T::trailerThumb)
        .Field("atmThumb", &T::atmThumb)
        .Field("trailerPos", &T::trailerPos)
        .Field("atmPos", &T::atmPos)
        .Field("trailerRot", &T::trailerRot)
        .Field("atmRot", &T::atmRot)
        .Field("title", &T::title)
        .Field("objective", &T::objective)
        .Field("titleText", &T::titleText)
        .Field("objectiveText", &T::objectiveText)
        .Operation("OnAtmInteract", &T::OnAtmInteract);
}

}  // namespace game
