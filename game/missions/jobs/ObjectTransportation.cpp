/*
 * Lets the player load scene objects into the current car's trunk and pays for each one aboard. An
 * object's button calls the mission, which checks the trunk, moves the model into a free slot and
 * records the pair in objectsInTrunk. That list is the run's shared state: its size sets the pay,
 * its first entry brings up the destination marker, and the end of the mission walks it to bring
 * the models home. The reward must therefore be paid before OnMissionEnd empties it.
 */
#include "game/missions/jobs/ObjectTransportation.h"

#include "engine/runtime/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/missions/MissionUI.h"
#include "game/missions/RewardMissions.h"
#include "game/ui/InteractiveThumb.h"
#include "game/ui/UIPopup.h"
#include "game/vehicles/CarBehaviour.h"
#include "game/vehicles/GameController.h"

namespace game {

// The rest pose is saved before any loading can disturb it; OnMissionEnd puts the model back with
// it.
void TransportableObject::Awake() {
    if (!model && transform()->childCount() > 0) model.Reset(transform()->GetChild(0));
    if (model) {
        modelLocalPosition = model->localPosition();
        modelLocalRotation = model->localRotation();
    }
    if (!mission) mission.Reset(GetComponentInParent<ObjectTransportationMission>(true));
}

void TransportableObject::Interact() {
    InteractiveObject::Interact();
    // The call is virtual, so a derived job can add its own reaction, such as an alarm.
    if (mission) mission->OnObjectCaptured(this);
}

// The list is rebuilt on each enable, replacing configured entries. Inactive objects count too.
void ObjectTransportationMission::OnEnable() {
    objects.clear();
    for (auto* o : GetComponentsInChildren<TransportableObject>(true)) objects.emplace_back(o);
    TimedMission::OnEnable();
}

void ObjectTransportationMission::OnPlayerInMissionTrigger(MissionTriggerType t, bool inTrigger) {
    Mission::OnPlayerInMissionTrigger(t, inTrigger);
    if (inTrigger)
        ShowOffer(*this, titleText.Get(), titleTextId, rewardPerObject, "mission_reward_each");
}

void ObjectTransportationMission::OnMissionStart() {
    TimedMission::OnMissionStart();
    ShowObjective(objectiveText.Get(), objective);
    if (!applyTargetsAtStart) return;
    for (auto& o : objects)
        if (o) ApplyTarget(o->transform(), objectTargetTextId, true, true);
}

void ObjectTransportationMission::Popup(const std::string& messageKey) const {
    UIPopup::ShowPopup(titleTextId, messageKey, true, kPopupSeconds, kPopupFade);
    // Another message clears the flag, so opening the trunk does not dismiss a "trunk full" popup.
    // This relies on the two message ids being different.
    trunkClosedShown_ = messageKey == messageTrunkClosedId;
}

void ObjectTransportationMission::OnPlayerCarPartStateChanged(CarPart* part, bool isOpened) {
    TimedMission::OnPlayerCarPartStateChanged(part, isOpened);
    if (!isOpened || !part || part->type != CarPartType::TRUNK || !trunkClosedShown_) return;
    // Cleared before the popup is looked up, so one request is answered at most once, even if its
    // popup has already gone.
    trunkClosedShown_ = false;
    UIPopup* popup = UIPopup::Instance();
    if (popup && popup->timedPopup && popup->timedPopup->gameObject()->activeSelf())
        popup->timedPopup->OnPopupHide();
}

// Having no current car counts as a closed trunk, so the player gets the same message in both
// cases.
bool ObjectTransportationMission::CurrentTrunkOpen() const {
    GameController* gc = gameController ? gameController.Get() : GameController::Instance();
    CarBehaviour* car = gc ? gc->CurrentCar.behaviour.Get() : nullptr;
    return car && car->IsCarPartOpened(CarPartType::TRUNK);
}

void ObjectTransportationMission::OnObjectCaptured(TransportableObject* o) {
    if (!o || !Started || Finished) return;
    if (!CurrentTrunkOpen()) {
        Popup(messageTrunkClosedId);
        return;
    }
    if (!CarTrunk) return;
    engine::GameObject* cargo = o->model ? o->model->gameObject() : o->gameObject();
    TrunkItem* slot = CarTrunk->PutNext(cargo);
    // No slot means no room: nothing has been recorded yet, and the object stays where it is.
    if (!slot) {
        Popup(messageTrunkFullId);
        return;
    }
    // Must be tested before the push below, since the empty list is what identifies the first
    // object.
    if (objectsInTrunk.empty() && endTrigger)
        ApplyTarget(endTrigger.Get(), destinationTargetTextId, true, true);
    objectsInTrunk.push_back({engine::Ref<TrunkItem>(slot), engine::Ref<TransportableObject>(o)});
    // Called after the push, so an override already sees this object in CapturedObjects().
    OnObjectPlacedInTrunk(o);
}

void ObjectTransportationMission::OnObjectPlacedInTrunk(TransportableObject* o) {
    o->gameObject()->SetActive(false);  // its model now lies in the trunk
}

void ObjectTransportationMission::OnReward() {
    // With 500 per object, three loaded objects pay 1500, and none pays 0.
    PayReward(*this, CapturedObjects() * rewardPerObject);
}

// Runs the same way on success and failure. Objects or slots that have since disappeared are
// tolerated, as both refs may be empty.
void ObjectTransportationMission::OnMissionEnd(bool success) {
    TimedMission::OnMissionEnd(success);
    for (auto& loaded : objectsInTrunk) {
        TransportableObject* o = loaded.object.Get();
        if (!o) continue;
        engine::GameObject* back = loaded.slot ? loaded.slot->Get(o->transform()) : nullptr;
        // Without its slot (the car is gone) the model still comes home.
        if (!back && o->model) o->model->SetParent(o->transform(), false);
        if (o->model) {
            // The slot or a derived job may have turned the model, so the pose saved in Awake is
            // written back in full.
            o->model->SetLocalPosition(o->modelLocalPosition);
            o->model->SetLocalRotation(o->modelLocalRotation);
        }
    }
    // Covers objects that were never loaded as well, so the next run starts with the complete set.
    for (auto& o : objects)
        if (o) o->gameObject()->SetActive(true);
    objectsInTrunk.clear();
}

void ObjectTransportationMission::ShowThumb(TransportableObject* o, bool shown) {
    if (!o) return;
    // The return inside the loop makes it act on the first thumb only; an object without one is
    // left alone.
    for (auto* thumb : o->GetComponentsInChildren<InteractiveThumb>(true)) {
        thumb->gameObject()->SetActive(shown);
        return;
    }
}

CD_REGISTER_COMPONENT(TransportableObject) {
    type.Base<InteractiveObject>()
        .Field("model", &TransportableObject::model)
        .Field("mission", &TransportableObject::mission);
}

CD_REGISTER_COMPONENT(TransportableObjectsGroup) {
    type.Field("objects", &TransportableObjectsGroup::objects);
}

// objectsInTrunk is left out because it belongs to a single run, and a configured objects list
// lasts only until OnEnable.
CD_REGISTER_COMPONENT(ObjectTransportationMission) {
    using T = ObjectTransportationMission;
    type.Base<TimedMission>()
        .Field("rewardPerObject", &T::rewardPerObject)
        .Field("endTrigger", &T::endTrigger)
        .Field("applyTargetsAtStart", &T::applyTargetsAtStart)
        .Field("titleTextId", &T::titleTextId)
        .Field("messageTrunkClosedId", &T::messageTrunkClosedId)
        .Field("messageTrunkFullId", &T::messageTrunkFullId)
        .Field("objectTargetTextId", &T::objectTargetTextId)
        .Field("destinationTargetTextId", &T::destinationTargetTextId)
        .Field("objective", &T::objective)
        .Field("titleText", &T::titleText)
        .Field("objectiveText", &T::objectiveText)
        .Field("objects", &T::objects);
}

}  // namespace game
