/*
 * Runs two timed loading jobs on top of the shared trunk-loading mission: a shop robbery driven by
 * breaking glass, and a wheel theft where taking a wheel sets off the alarm. In the robbery the
 * broken window moves the mission to its playing stage and marks the cases, a broken case marks
 * its own jewels, and the loading hook swaps the loaded model for a bag. The window is listened to
 * while the component is enabled, the cases from mission start to its end. Ending puts the models
 * back under their objects, but they become visible again only on reset.
 */
#include "game/missions/jobs/JewelryStoreRobbery.h"

#include "engine/runtime/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/ui/UIPopup.h"

namespace game {

// The glass list is always rebuilt from the children, while an alarm that is already set is kept.
// The bag's parent has to be noted now, because loading a jewel moves the bag into the car.
void JewelryStoreRobbery::Awake() {
    ObjectTransportationMission::Awake();
    if (!alarm && jewelryStore)
        alarm.Reset(jewelryStore->gameObject()->GetComponentInChildren<AlarmSystem>(true));
    brokables.clear();
    for (auto* glass : GetComponentsInChildren<BrokableGlassGroup>(true))
        brokables.emplace_back(glass);
    if (bagTransform) bagOriginRoot.Reset(bagTransform->parent());
    if (alarm) alarm->IsOn = false;
}

void JewelryStoreRobbery::OnEnable() {
    ObjectTransportationMission::OnEnable();
    if (mainGlass) {
        // Remembered apart from mainGlass, so OnDisable unsubscribes from the glass that was
        // really subscribed to even if the field has changed since.
        listenedGlass_ = mainGlass;
        mainGlass->onBrokenStateChanged.Subscribe(
            this, [this](Brokable*, bool broken) { OnMainGlassBroken(broken); });
    }
}

// The callbacks capture this, so none may outlive the enabled component. The cases are covered
// too, for a disable that comes in mid-mission.
void JewelryStoreRobbery::OnDisable() {
    if (listenedGlass_) listenedGlass_->onBrokenStateChanged.UnsubscribeAll(this);
    listenedGlass_.Reset();
    for (auto& g : listenedGroups_)
        if (g) g->onBrokenStateChanged.UnsubscribeAll(this);
    listenedGroups_.clear();
    ObjectTransportationMission::OnDisable();
}

std::vector<TransportableObject*> JewelryStoreRobbery::GroupObjects(
    const BrokableGlassGroup& glass) {
    std::vector<TransportableObject*> out;
    auto* group = glass.group ? glass.group->GetComponent<TransportableObjectsGroup>() : nullptr;
    if (!group) return out;
    for (auto& o : group->objects)
        if (o) out.push_back(o.Get());
    return out;
}

// Reaches the breakables under this mission's own object, inactive ones included; glass placed
// elsewhere keeps its state.
void JewelryStoreRobbery::SetBreakablesEnabled(bool enabled) {
    for (auto* b : GetComponentsInChildren<Brokable>(true)) b->SetEnabled(enabled);
}

void JewelryStoreRobbery::OnMissionStart() {
    ObjectTransportationMission::OnMissionStart();
    SetBreakablesEnabled(true);
    StopRoutine(help_);
    help_ = StartRoutine(Help());
    if (mainGlass) ApplyTarget(mainGlass->transform(), smashTargetTextId, true, false);
    for (auto& glass : brokables) {
        if (!glass) continue;
        // Jewels cannot be picked up through intact glass: their thumbs stay hidden until
        // OnGroupBroken shows them.
        for (auto* o : GroupObjects(*glass)) ShowThumb(o, false);
        listenedGroups_.push_back(glass);
        glass->onBrokenStateChanged.Subscribe(this, [this](Brokable* b, bool broken) {
            OnGroupBroken(dynamic_cast<BrokableGlassGroup*>(b), broken);
        });
    }
}

engine::Routine JewelryStoreRobbery::Help() {
    co_await engine::Wait(kHelpDelay);
    // The wait is over, so the id is dropped before the popup; OnMainGlassBroken cancels the hint
    // if the window breaks within the 30 seconds.
    help_ = 0;
    UIPopup::ShowPopup(missionID, helpMessageTextId, true, kPopupSeconds, kPopupFade);
}

void JewelryStoreRobbery::OnMainGlassBroken(bool broken) {
    if (!broken || !Started || Finished) return;
    StopRoutine(help_);
    help_ = 0;
    // The timer is halted around the stage change and started again below, so a clock that was
    // already running is not started twice.
    if (IsTimerActive) StopMissionTimer();
    OnMissionStageChanged(Stage::PLAYING);
    if (alarm) alarm->IsOn = true;
    StartMissionTimer();  // continues from where it stood when it already ran
    // The window's marker has done its work: the display cases are next.
    ClearTargets();
    for (auto& glass : brokables)
        if (glass)
            ApplyTarget(glass->transform(),
                        caseTargetTextId.empty() ? smashTargetTextId : caseTargetTextId, true,
                        true);
}

void JewelryStoreRobbery::OnGroupBroken(BrokableGlassGroup* glass, bool broken) {
    // The dynamic_cast in the subscription gives null for another kind of breakable, which ends
    // here.
    if (!glass || !broken || !Started || Finished) return;
    RemoveTarget(glass->transform());  // smashed: its jewels are marked instead
    for (auto* o : GroupObjects(*glass)) {
        ApplyTarget(o->transform(), objectTargetTextId, true, true);
        ShowThumb(o, true);
    }
}

void JewelryStoreRobbery::OnObjectPlacedInTrunk(TransportableObject* o) {
    ObjectTransportationMission::OnObjectPlacedInTrunk(o);
    RemoveTarget(o->transform());
    ShowThumb(o, false);
    if (!o->model) return;
    o->model->gameObject()->SetActive(false);
    // Only the first loaded jewel brings out the bag. The model already hangs in its trunk slot,
    // so its parent is where the bag belongs; later jewels find the bag active and leave it there.
    if (bagTransform && !bagTransform->gameObject()->activeSelf()) {
        bagTransform->gameObject()->SetActive(true);
        bagTransform->SetParent(o->model->parent(), false);
        bagTransform->SetLocalPosition({});
        bagTransform->SetLocalRotation(engine::Quaternion::identity());
    }
}

// The base goes first because it reactivates the objects; their thumbs are then hidden for the
// next run.
void JewelryStoreRobbery::OnMissionEnd(bool success) {
    ObjectTransportationMission::OnMissionEnd(success);
    for (auto& glass : brokables)
        if (glass)
            for (auto* o : GroupObjects(*glass)) ShowThumb(o, false);
    for (auto& g : listenedGroups_)
        if (g) g->onBrokenStateChanged.UnsubscribeAll(this);
    listenedGroups_.clear();
}

void JewelryStoreRobbery::HideBag() {
    if (bagTransform) bagTransform->gameObject()->SetActive(false);
}

// Undoes what the base does not know about: the broken glass and the models hidden during loading.
void JewelryStoreRobbery::OnMissionReset() {
    if (mainGlass) mainGlass->Reset();
    for (auto& glass : brokables) {
        if (!glass) continue;
        glass->Reset();
        for (auto* o : GroupObjects(*glass))
            if (o->model) o->model->gameObject()->SetActive(true);
    }
    HideBag();
    SetBreakablesEnabled(false);
}

void JewelryStoreRobbery::OnMissionDisable() {
    if (alarm) alarm->IsOn = false;
    HideBag();
    // Takes the bag out of the car's trunk, where it stays parented after a mere reset.
    if (bagTransform) bagTransform->SetParent(bagOriginRoot.Get(), false);
    SetBreakablesEnabled(false);
}

void StealingWheelsMission::OnEnable() {
    if (!alarm) alarm.Reset(GetComponentInChildren<AlarmSystem>(true));
    ObjectTransportationMission::OnEnable();
}

void StealingWheelsMission::OnMissionReset() {
    if (car) car->SetActive(true);
    SetAlarm(false);
}

void StealingWheelsMission::OnMissionDisable() {
    if (car) car->SetActive(false);
    SetAlarm(false);
}

// The alarm and the clock start on the first attempt, even when the base refuses the wheel because
// the trunk is closed or full.
void StealingWheelsMission::OnObjectCaptured(TransportableObject* o) {
    ObjectTransportationMission::OnObjectCaptured(o);
    if (!Started || Finished) return;
    SetAlarm(true);
    if (!IsTimerActive) StartMissionTimer();
}

// The angle is absolute, and the base restores the saved rotation at the end, so it does not add
// up over runs.
void StealingWheelsMission::OnObjectPlacedInTrunk(TransportableObject* o) {
    ObjectTransportationMission::OnObjectPlacedInTrunk(o);
    if (o->model) o->model->SetLocalEulerAngles({0, 0, -90});  // lying flat in the trunk
}

CD_REGISTER_COMPONENT(JewelryStoreRobbery) {
    using T = JewelryStoreRobbery;
    type.Base<ObjectTransportationMission>()
        .Field("jewelryStore", &T::jewelryStore)
        .Field("mainGlass", &T::mainGlass)
        .Field("helpMessageTextId", &T::helpMessageTextId)
        .Field("smashTargetTextId", &T::smashTargetTextId)
        .Field("caseTargetTextId", &T::caseTargetTextId)
        .Field("bagTransform", &T::bagTransform)
        .Field("alarm", &T::alarm)
        .Field("brokables", &T::brokables)
        .Field("bagOriginRoot", &T::bagOriginRoot);
}

CD_REGISTER_COMPONENT(StealingWheelsMission) {
    using T = StealingWheelsMission;
    type.Base<ObjectTransportationMission>().Field("car", &T::car).Field("alarm", &T::alarm);
}

}  // namespace game
