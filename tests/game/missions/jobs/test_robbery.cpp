// The robbery's two phases: nothing happens before the start, the window's break sets off the
// alarm and the clock, a jewel's button waits for its case, and the trunk must be open with room.
#include "JobsFixture.h"
#include "engine/physics/Collider.h"
#include "game/missions/jobs/JewelryStoreRobbery.h"
#include "game/ui/ButtonThumbs.h"
#include "game/vehicles/CarBehaviour.h"
#include "game/vehicles/GameController.h"

namespace game::testing {
namespace {

using engine::GameObject;

class Robbery : public JobsFixture {
protected:
    static Brokable* Glass(engine::Transform* parent, const char* name, bool group) {
        GameObject* go = GameObject::Create(name, parent);
        // Inactive until the fragments container is assigned, so the glass does not start without
        // its pieces.
        go->SetActive(false);
        GameObject::Create("Pane", go->transform())->AddComponent<engine::BoxCollider>();
        GameObject* pieces = GameObject::Create("Pieces", go->transform());
        GameObject::Create("Piece", pieces->transform())->AddComponent<BrokenFragment>();
        // With `group` true the object is a BrokableGlassGroup returned as its base, which the
        // cast in SetUp relies on.
        Brokable* b = group ? go->AddComponent<BrokableGlassGroup>() : go->AddComponent<Brokable>();
        b->fragmentsContainer.Reset(pieces->transform());
        go->SetActive(true);
        return b;
    }
    void SetUp() override {
        JobsFixture::SetUp();
        robbery = AddJob<JewelryStoreRobbery>("robbery", [this](JewelryStoreRobbery& m,
                                                                GameObject* root) {
            // The clock must not run from the start of the mission; the tests check that breaking
            // the window starts it.
            m.startTimerAtStart = false;
            m.missionTime = 100;
            GameObject* store = GameObject::Create("Store", root->transform());
            GameObject::Create("Siren", store->transform());
            m.alarm.Reset(store->AddComponent<AlarmSystem>());
            m.jewelryStore.Reset(store->transform());
            m.mainGlass.Reset(Glass(root->transform(), "Window", false));
            // The cast is valid because `true` was passed, which makes Glass create the group
            // type.
            auto* glass = static_cast<BrokableGlassGroup*>(Glass(root->transform(), "Case", true));
            GameObject* jewels = GameObject::Create("Jewels", root->transform());
            auto* group = jewels->AddComponent<TransportableObjectsGroup>();
            // Two jewels against a trunk with one slot, so the second can be refused for lack of
            // room.
            for (const char* name : {"Ring", "Necklace"}) {
                GameObject* j = GameObject::Create(name, jewels->transform());
                GameObject::Create("Model", j->transform());
                GameObject::Create("Thumb", j->transform())->AddComponent<InteractiveButtonThumb>();
                group->objects.emplace_back(j->AddComponent<TransportableObject>());
            }
            // Ties the jewels to their case: breaking this glass, not the shop window, frees their
            // buttons.
            glass->group.Reset(jewels);
            m.endTrigger.Reset(root->transform()->Find("Finish"));
            GameObject* bag = GameObject::Create("Bag", root->transform());
            // Hidden at first, so a test can see that the first captured jewel brings it out.
            bag->SetActive(false);
            m.bagTransform.Reset(bag->transform());
            m.titleTextId = "title";
            m.messageTrunkClosedId = "closed";
            m.messageTrunkFullId = "full";
            caseGlass = glass;
        });
        // The player's car: a trunk with one slot, closed until the test opens it.
        GameObject* car = GameObject::Create("Car");
        GameObject* trunkPart = GameObject::Create("Trunk", car->transform());
        // The trunk carries both a CarPart and a TrunkController; OpenTrunk goes from the
        // controller to the part on the same object.
        trunkPart->AddComponent<CarPart>()->type = CarPartType::TRUNK;
        trunk = trunkPart->AddComponent<TrunkController>();
        GameObject::Create("Slot", trunkPart->transform())->AddComponent<TrunkItem>();
        auto* behaviour = car->AddComponent<CarBehaviour>();
        GameObject* gcObject = GameObject::Create("GameController");
        // Switched on only after the current car is set, so the controller never starts without
        // one.
        gcObject->SetActive(false);
        auto* gc = gcObject->AddComponent<GameController>();
        gc->CurrentCar.gameObject.Reset(car);
        gc->CurrentCar.behaviour.Reset(behaviour);
        gcObject->SetActive(true);
        // The robbery was already active when the controller was made, so the link is set
        // afterwards.
        robbery->gameController.Reset(gc);
    }
    bool ThumbShown(const char* jewel) {
        auto* o = robbery->transform()->Find(std::string("Jewels/") + jewel);
        // Reads the button's own switch, so the answer does not depend on whether the jewel above
        // it is active.
        return o->Find("Thumb")->gameObject()->activeSelf();
    }
    // Reports the state change on the part directly, so no player or animation is needed to open
    // the trunk.
    void OpenTrunk() { trunk->GetComponent<CarPart>()->OnInteractionStateChanged(false, true); }
    TransportableObject* Jewel(const char* name) {
        return robbery->transform()
            ->Find(std::string("Jewels/") + name)
            ->GetComponent<TransportableObject>();
    }

    JewelryStoreRobbery* robbery = nullptr;
    BrokableGlassGroup* caseGlass = nullptr;
    TrunkController* trunk = nullptr;
};

TEST_F(Robbery, BeforeTheStartTheGlassCannotBeBroken) {
    // A hit before the start is ignored altogether: the glass stays whole, and neither the alarm,
    // the mission nor the clock starts.
    robbery->mainGlass->Hit(nullptr, nullptr);
    EXPECT_FALSE(robbery->mainGlass->IsBroken);
    EXPECT_FALSE(robbery->alarm->IsOn);
    EXPECT_FALSE(robbery->Started);
    EXPECT_FALSE(robbery->IsTimerActive);
}

TEST_F(Robbery, TheWindowSetsOffTheAlarmAndTheClockAndACaseFreesItsJewels) {
    robbery->StartMission();
    // The mission has started, but its clock waits for the window.
    EXPECT_FALSE(robbery->IsTimerActive);
    EXPECT_FALSE(ThumbShown("Ring")) << "hidden until its case breaks";
    // One hit on the window does three things: it moves the mission to PLAYING, sets off the alarm
    // and starts the clock. The jewels stay locked behind their own case.
    robbery->mainGlass->Hit(nullptr, nullptr);
    EXPECT_EQ(robbery->CurrentStage, Mission::Stage::PLAYING);
    EXPECT_TRUE(robbery->alarm->IsOn);
    EXPECT_TRUE(robbery->IsTimerActive);
    EXPECT_FALSE(ThumbShown("Ring"));
    // One broken case frees the buttons of both jewels in its group.
    caseGlass->Hit(nullptr, nullptr);
    EXPECT_TRUE(ThumbShown("Ring"));
    EXPECT_TRUE(ThumbShown("Necklace"));
}

TEST_F(Robbery, AJewelNeedsAnOpenTrunkWithRoomAndTheFirstShowsTheBag) {
    robbery->StartMission();
    robbery->CarTrunk.Reset(trunk);  // the trunk of the car he came in (a real car finds its own)
    robbery->mainGlass->Hit(nullptr, nullptr);
    caseGlass->Hit(nullptr, nullptr);
    // Taken before any capture, so the final comparison covers what the whole run pays.
    const int before = money->Money();

    robbery->OnObjectCaptured(Jewel("Ring"));  // trunk shut
    // A refused capture leaves no trace: the count stays at 0 and the ring stays in place, so the
    // same ring can be taken once the trunk is open.
    EXPECT_EQ(robbery->CapturedObjects(), 0);
    EXPECT_TRUE(Jewel("Ring")->gameObject()->activeSelf());
    OpenTrunk();
    robbery->OnObjectCaptured(Jewel("Ring"));
    EXPECT_EQ(robbery->CapturedObjects(), 1);
    EXPECT_FALSE(Jewel("Ring")->gameObject()->activeSelf());
    EXPECT_TRUE(robbery->bagTransform->gameObject()->activeSelf());
    // The bag is moved under the trunk's slot, so it belongs to the car and no longer to the
    // robbery's root.
    EXPECT_EQ(robbery->bagTransform->parent()->gameObject()->name(), "Slot");
    robbery->OnObjectCaptured(Jewel("Necklace"));  // the one slot is taken
    EXPECT_EQ(robbery->CapturedObjects(), 1);
    EXPECT_TRUE(Jewel("Necklace")->gameObject()->activeSelf());

    robbery->FinishMission(true);
    // One captured jewel was enough for the full 500; the necklace stayed behind.
    EXPECT_EQ(money->Money(), before + 500);
    EXPECT_TRUE(Jewel("Ring")->gameObject()->activeSelf()) << "every end puts the jewels back";
    // Finishing also frees the slot and silences the alarm, so nothing of this run is left in the
    // car or the shop.
    EXPECT_TRUE(trunk->Items()[0]->Empty());
    EXPECT_FALSE(robbery->alarm->IsOn);
}

}  // namespace
}  // namespace game::testing
