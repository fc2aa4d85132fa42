#pragma once
// Jobs that load objects from the scene into the trunk of the player's car and drive them to a
// destination, paid per object:
//   TransportableObject — an object the player loads with its world button; its `model` goes
//     into the trunk.
//   TransportableObjectsGroup — objects that belong together (the jewels behind one display).
//   ObjectTransportationMission — the timed job: the trunk must be open and have room; the
//     destination is marked once the first object is loaded; every end puts the objects back.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "game/missions/TimedMission.h"
#include "game/ui/InteractiveObject.h"
#include "game/vehicles/Trunk.h"

namespace game {

class ObjectTransportationMission;

class TransportableObject : public InteractiveObject {
public:
    std::string TypeName() const override { return "TransportableObject"; }

    engine::Ref<engine::Transform> model;  // its first child when not set
    engine::Ref<ObjectTransportationMission> mission;

    void Interact() override;
    bool IsAvailable() override { return true; }
    void Awake() override;

    // The model's pose under this object, so it goes back exactly where it was.
    engine::Vector3 modelLocalPosition;
    engine::Quaternion modelLocalRotation;
};

class TransportableObjectsGroup : public engine::Component {
public:
    std::string TypeName() const override { return "TransportableObjectsGroup"; }

    std::vector<engine::Ref<TransportableObject>> objects;
};

class ObjectTransportationMission : public TimedMission {
public:
    std::string TypeName() const override { return "ObjectTransportationMission"; }

    int rewardPerObject = 500;
    engine::Ref<engine::Transform> endTrigger;
    bool applyTargetsAtStart = true;
    std::string titleTextId;
    std::string messageTrunkClosedId;
    std::string messageTrunkFullId;
    std::string objectTargetTextId;
    std::string destinationTargetTextId;
    // The HUD texts: the mission's name in the start dialog, what to do while it runs.
    std::string objective;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> objectiveText;

    std::vector<engine::Ref<TransportableObject>> objects;
    // Trunk slot -> the object whose model lies in it, for this run (weak on both sides: a car
    // may go away with its trunk).
    struct Loaded {
        engine::Ref<TrunkItem> slot;
        engine::Ref<TransportableObject> object;
    };
    std::vector<Loaded> objectsInTrunk;
    int CapturedObjects() const { return static_cast<int>(objectsInTrunk.size()); }

    static constexpr float kPopupSeconds = 8.0f;
    static constexpr float kPopupFade = 0.2f;

    virtual void OnObjectCaptured(TransportableObject* transportable);
    virtual void OnObjectPlacedInTrunk(TransportableObject* transportable);

    void OnEnable() override;
    void OnPlayerInMissionTrigger(MissionTriggerType type, bool inTrigger) override;
    void OnMissionStart() override;
    void OnMissionEnd(bool success) override;
    void OnReward() override;
    void OnMissionReset() override {}
    void OnMissionDisable() override {}
    // Opening the trunk takes away the "open the trunk first" popup it answers.
    void OnPlayerCarPartStateChanged(CarPart* part, bool isOpened) override;

protected:
    void Popup(const std::string& messageKey) const;
    mutable bool trunkClosedShown_ = false;  // the last popup asked to open the trunk
    bool CurrentTrunkOpen() const;
    // The thumb of an object: the first interaction thumb among its children (inactive ones
    // too); showing or hiding it switches its object.
    static void ShowThumb(TransportableObject* o, bool shown);
};

}  // namespace game
