// Body parts, the trunk's cargo slots, the wipers and the in-car screen that mirrors them.
#include "VehiclesFixture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "game/ui/InteractiveTransform.h"
#include "game/vehicles/CarBehaviour.h"
#include "game/vehicles/CarCanvas.h"
#include "game/vehicles/CarWiper.h"
#include "game/vehicles/EnterExitCar.h"
#include "game/vehicles/Gasoline.h"
#include "game/vehicles/Trunk.h"

namespace game::test {
namespace {

using Parts = VehiclesTest;

// Builds a car with two doors and a hood. Each part gets its type before CarBehaviour is added, so
// the behaviour finds them complete when it wakes. There is deliberately no TRUNK part: the relay
// test uses that gap for its missing-part case.
engine::GameObject* CarWithDoors() {
    engine::GameObject* car = engine::GameObject::Create("Car");
    for (auto [name, type] :
         {std::pair{"Door FL", CarPartType::DOOR_FL}, std::pair{"Door RR", CarPartType::DOOR_RR},
          std::pair{"Hood", CarPartType::HOOD}}) {
        engine::GameObject* part = engine::GameObject::Create(name, car->transform());
        part->AddComponent<CarPart>()->type = type;
    }
    car->AddComponent<CarBehaviour>();
    return car;
}

TEST_F(Parts, PartChangeIsRelayedOnceWhenTheAnimationEnds) {
    auto* behaviour = CarWithDoors()->GetComponent<CarBehaviour>();
    std::vector<std::pair<CarPartType, bool>> seen;
    behaviour->onCarPartStateChanged.Subscribe(nullptr, [&](CarPart* p, bool open) {
        seen.push_back({p->type, open});
    });
    CarPart* door = behaviour->Get(CarPartType::DOOR_FL);
    // The first flag says whether the part is still moving, the second whether it is open. While
    // the first is true nothing is relayed and the door still counts as closed, even though it is
    // on its way open.
    door->OnInteractionStateChanged(true, true);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(behaviour->IsCarPartOpened(CarPartType::DOOR_FL));
    door->OnInteractionStateChanged(false, true);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (std::pair{CarPartType::DOOR_FL, true}));
    EXPECT_TRUE(behaviour->IsCarPartOpened(CarPartType::DOOR_FL));
    EXPECT_FALSE(behaviour->IsCarPartOpened(CarPartType::TRUNK));  // no trunk on this car
    EXPECT_EQ(behaviour->Get(CarPartType::TRUNK), nullptr);
    // The door was left open above, so it is closed again here. That leaves the hood as the only
    // open part, and AnyDoorOpened would return true if it counted every part instead of doors
    // alone.
    behaviour->Get(CarPartType::HOOD)->OnInteractionStateChanged(false, true);
    door->OnInteractionStateChanged(false, false);
    EXPECT_FALSE(behaviour->AnyDoorOpened());  // the hood is no door
}

// Fixture with a trunk at (0, 1, -2) and three slots one unit apart along x. The third slot is
// inactive, so indexes 0 to 2 exist but only two of them can take cargo. The ground transform is
// the parent handed to GetCargo when something is unloaded.
class Trunk : public VehiclesTest {
protected:
    void SetUp() override {
        VehiclesTest::SetUp();
        engine::GameObject* trunkObject = engine::GameObject::Create("Trunk");
        trunkObject->transform()->SetPosition({0, 1, -2});
        trunk = trunkObject->AddComponent<TrunkController>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* slot =
                engine::GameObject::Create("Slot " + std::to_string(i), trunkObject->transform());
            slot->transform()->SetLocalPosition({static_cast<float>(i), 0, 0});
            slot->AddComponent<TrunkItem>();
        }
        trunkObject->transform()->GetChild(2)->gameObject()->SetActive(false);  // a slot not in use
        ground = engine::GameObject::Create("Ground")->transform();
    }
    // The box starts at (5, 0, 5), away from every slot, so a test can tell a box that was moved
    // from one that was left alone. Its collider starts enabled, which lets the tests see the
    // trunk switch it off.
    static engine::GameObject* Cargo(const char* name) {
        engine::GameObject* box = engine::GameObject::Create(name);
        box->transform()->SetPosition({5, 0, 5});
        box->AddComponent<engine::BoxCollider>();
        return box;
    }
    TrunkController* trunk = nullptr;
    engine::Transform* ground = nullptr;
};

TEST_F(Trunk, PutNextFillsActiveSlotsInOrderAndRefusesWhenFull) {
    engine::GameObject* a = Cargo("A");
    engine::GameObject* b = Cargo("B");
    engine::GameObject* c = Cargo("C");
    EXPECT_EQ(trunk->PutNext(a), trunk->Items()[0]);
    EXPECT_EQ(trunk->PutNext(b), trunk->Items()[1]);
    EXPECT_EQ(a->transform()->parent(), trunk->Items()[0]->transform());
    // Slot 1 is at local (1, 0, 0) under a trunk at (0, 1, -2), which gives (1, 1, -2) in the
    // world. Parenting alone would pass the check above while leaving the box at its old place, so
    // the position is checked too.
    EXPECT_LT(engine::Vector3::Distance(b->transform()->position(), {1, 1, -2}), 1e-4f);
    EXPECT_FALSE(a->GetComponent<engine::Collider>()->enabled());
    EXPECT_EQ(trunk->PutNext(c), nullptr);  // the inactive slot does not count
    // A refusal must leave the cargo as it was: still at its starting point, and with no parent.
    EXPECT_LT(engine::Vector3::Distance(c->transform()->position(), {5, 0, 5}), 1e-4f);
    EXPECT_EQ(c->transform()->parent(), nullptr);
}

TEST_F(Trunk, GetCargoRestoresOnlyTheCollidersItSwitchedOffAndRefusesBadSlots) {
    engine::GameObject* a = Cargo("A");
    engine::GameObject* handle = engine::GameObject::Create("Handle", a->transform());
    // A second collider below the cargo, disabled before loading. If unloading simply enabled
    // every collider in the hierarchy, this one would come on as well, so the trunk has to
    // remember which ones it disabled itself.
    auto* offBefore = handle->AddComponent<engine::BoxCollider>();
    offBefore->SetEnabled(false);  // switched off by its owner, not by the trunk
    trunk->PutNext(a);
    // With three slots the valid indexes are 0 to 2. The values tried are one below the range, one
    // just past it and one far outside.
    for (int bad : {-1, 3, 99}) EXPECT_EQ(trunk->GetCargo(bad, ground), nullptr) << bad;
    EXPECT_EQ(trunk->GetCargo(2, ground), nullptr);  // inactive slot
    EXPECT_EQ(trunk->GetCargo(1, ground), nullptr);  // empty slot
    // Slot 0 is asked last, so this also shows that the refused calls before it did not disturb
    // the cargo already loaded.
    EXPECT_EQ(trunk->GetCargo(0, ground), a);
    EXPECT_EQ(a->transform()->parent(), ground);
    EXPECT_TRUE(a->GetComponent<engine::Collider>()->enabled());
    EXPECT_FALSE(offBefore->enabled());
    EXPECT_TRUE(trunk->Items()[0]->Empty());
}

// Follows the arm through one full cycle by sampling its z angle at chosen moments, then switches
// it off in the middle of a sweep and checks that it returns to 0 and stays there.
TEST_F(Parts, WiperSweepsPausesAndComesToRestWhenSwitchedOff) {
    engine::GameObject* wiperObject = engine::GameObject::Create("Wiper");
    auto* wiper = wiperObject->AddComponent<CarWiper>();
    // The waits below are built on this value: the arm takes 0.2 s to reach 90 degrees and 0.2 s
    // to come back. The first sample is taken at 0.21 s, just after the turn, when the arm has
    // barely left the far end.
    wiper->sweepTime = 0.2f;
    auto angle = [&] { return wiperObject->transform()->localEulerAngles().z; };
    wiper->Interact();
    EXPECT_TRUE(wiper->IsActive());
    Seconds(0.21f);
    EXPECT_NEAR(angle(), 90.0f, 0.5f);  // out
    Seconds(0.2f);
    EXPECT_NEAR(angle(), 0.0f, 0.5f);  // back, pausing
    // Now at 0.51 s, well after the return at 0.4 s. The arm is still at rest, so there is a pause
    // between sweeps and not an immediate restart.
    Seconds(0.1f);
    EXPECT_NEAR(angle(), 0.0f, 0.5f);
    // At 0.71 s the pause must be over and the arm clearly on its way out again. Switching off at
    // this point catches it away from rest.
    Seconds(0.2f);
    EXPECT_GT(angle(), 10.0f);  // the next sweep is under way
    wiper->Interact();          // off mid-sweep
    EXPECT_FALSE(wiper->IsActive());
    // IsActive drops at once, but the arm still has to travel home, so its angle is checked after
    // a wait. The second wait, longer than a whole cycle, shows that no further sweep begins.
    Seconds(1.0f);
    EXPECT_NEAR(angle(), 0.0f, 0.5f);
    EXPECT_FALSE(wiper->IsSweeping());
    Seconds(1.0f);
    EXPECT_NEAR(angle(), 0.0f, 0.5f);
}

// Fixture with two cars and an in-car screen wired to toggles, an odometer text and a door
// warning. The canvas object stays inactive after SetUp: each test adds what else it needs and
// then activates it, which is when the screen attaches to the current car.
class Screen : public VehiclesTest {
protected:
    void SetUp() override {
        VehiclesTest::SetUp();
        first = MakeCar("First");
        second = MakeCar("Second");
        current = first;
        // The lambda reads the member on each call, so a test changes the player's car just by
        // assigning current.
        CarCanvas::currentCar = [this] { return CarManager::Car(current); };
        engine::GameObject* canvasObject = engine::GameObject::Create("Car Canvas");
        // Deactivated before CarCanvas is added, so that the component is not enabled until its
        // toggles, text and indicator have been assigned.
        canvasObject->SetActive(false);
        canvas = canvasObject->AddComponent<CarCanvas>();
        auto toggle = [&](const char* name) {
            return engine::Ref<engine::Toggle>(
                engine::GameObject::Create(name, canvasObject->transform())
                    ->AddComponent<engine::Toggle>());
        };
        canvas->leftToggle = toggle("Left");
        canvas->rightToggle = toggle("Right");
        canvas->lightsToggle = toggle("Lights");
        canvas->odometerText.Reset(engine::GameObject::Create("Odo", canvasObject->transform())
                                       ->AddComponent<engine::Text>());
        canvas->openedDoorIndicator.Reset(
            engine::GameObject::Create("Door Warning", canvasObject->transform()));
        // Counts each change that reaches the toggles' listeners. Mirroring the car must leave the
        // count at 0, because a listener that reacted would send the car's own state back to it as
        // if the player had pressed.
        for (auto* t :
             {canvas->leftToggle.Get(), canvas->rightToggle.Get(), canvas->lightsToggle.Get()})
            t->onValueChanged.AddListener([this](bool) { ++notified; });
    }
    void TearDown() override {
        // The hook is static and its lambda holds this fixture's pointer. It has to be cleared
        // before the fixture is destroyed, or the next call through it would use a dead object.
        CarCanvas::currentCar = nullptr;
        VehiclesTest::TearDown();
    }
    engine::GameObject* MakeCar(const char* name) {
        engine::GameObject* car = CarWithDoors();
        car->SetName(name);
        AddController(car);
        // The car is inactive while the odometer is added, so carId is set before the component
        // wakes. Added to an active car, it would wake with no id.
        car->SetActive(false);
        car->AddComponent<Odometer>()->carId = name;
        car->SetActive(true);
        return car;
    }
    engine::GameObject* first = nullptr;
    engine::GameObject* second = nullptr;
    engine::GameObject* current = nullptr;
    CarCanvas* canvas = nullptr;
    int notified = 0;
};

TEST_F(Screen, MirrorsTheCarWithoutNotifyingAndLeavesTheCarItListenedTo) {
    auto* firstController = first->GetComponent<engine::VehicleController>();
    // Set before the screen is shown, so the lights toggle can only be right if the screen reads
    // the car's present state when it is enabled, and does not merely wait for the next change.
    firstController->signals().highBeamHeadlightsOn = true;
    canvas->gameObject()->SetActive(true);
    EXPECT_TRUE(canvas->lightsToggle->isOn);
    firstController->SetIndicators(engine::Indicators::Left);
    EXPECT_TRUE(canvas->leftToggle->isOn);
    EXPECT_FALSE(canvas->rightToggle->isOn);
    firstController->SetIndicators(engine::Indicators::All);  // hazard clears both
    EXPECT_FALSE(canvas->leftToggle->isOn);
    EXPECT_EQ(notified, 0);  // mirroring never echoes back into the controls' listeners

    Frames(1);
    EXPECT_FALSE(canvas->openedDoorIndicator->activeSelf());
    // No frame runs between this change and the check below, so the warning has to react to the
    // part's event itself rather than to a per-frame poll.
    first->GetComponent<CarBehaviour>()
        ->Get(CarPartType::DOOR_RR)
        ->OnInteractionStateChanged(false, true);
    EXPECT_TRUE(canvas->openedDoorIndicator->activeSelf());

    current = second;  // the player switched cars while the screen was up
    // The hook already returns the second car when the screen is disabled. Unsubscribing from
    // whatever it returns now would leave the handlers on the first car, so the screen must keep
    // hold of the car it subscribed to. The two counts of 0 show that it does.
    canvas->gameObject()->SetActive(false);
    EXPECT_EQ(firstController->signals().onIndicatorsChanged.Count(), 0u);
    EXPECT_EQ(first->GetComponent<CarBehaviour>()->onCarPartStateChanged.Count(), 0u);
    canvas->gameObject()->SetActive(true);
    firstController->SetIndicators(engine::Indicators::Right);  // the old car no longer reaches it
    EXPECT_FALSE(canvas->rightToggle->isOn);
}

TEST_F(Screen, OdometerTextShowsTenthsOfAKilometreWithAtLeastFiveWholeDigits) {
    canvas->gameObject()->SetActive(true);
    auto* odometer = first->GetComponent<Odometer>();
    // Tenths count down, never up: 0.37 km driven is 0.3 on the dial.
    const std::pair<float, const char*> cases[] = {
        {0, "00000.0"}, {0.37f, "00000.3"}, {1234.96f, "01234.9"}, {1234567.0f, "1234567.0"}};
    // 1234.96 km would round to 01235.0 but has to be cut to 01234.9. The last case has seven
    // whole digits, which shows that five is a minimum for padding and not a limit on the display.
    for (auto [km, text] : cases) {
        odometer->SetPassedDistance(km);
        Frames(1);
        EXPECT_EQ(canvas->odometerText->text, text);
    }
}

TEST_F(Screen, DoorButtonSwingsTheDriversDoorAndTheExitButtonFollowsIt) {
    engine::GameObject* doorObject =
        first->GetComponent<CarBehaviour>()->Get(CarPartType::DOOR_FL)->gameObject();
    auto* swing = doorObject->AddComponent<InteractiveCarPart>();
    // A swing takes half a second, so the one-second waits below cover a whole swing with room to
    // spare.
    swing->time = 0.5f;
    swing->rotateOnInteract = true;
    doorObject->GetComponent<CarPart>()->Awake();  // listen to the swing added after it woke
    canvas->doorButton.Reset(engine::GameObject::Create("Door Button", canvas->transform())
                                 ->AddComponent<engine::Button>());
    canvas->carExitButton.Reset(
        engine::GameObject::Create("Exit", canvas->transform())->AddComponent<engine::Button>());
    canvas->gameObject()->SetActive(true);
    CarPart* door = doorObject->GetComponent<CarPart>();
    Frames(1);
    EXPECT_FALSE(canvas->carExitButton->gameObject()->activeSelf()) << "closed: no way out";
    canvas->OnDoorButtonPressed();
    // The button's state is refreshed with the frame, so one has to pass before it is checked.
    // During the swing the lock holds twice over: the button is not interactable, and a direct
    // Toggle on the door is refused with false.
    Frames(1);
    EXPECT_TRUE(door->IsMoving());
    EXPECT_FALSE(canvas->doorButton->IsInteractable()) << "no second press during the swing";
    EXPECT_FALSE(door->Toggle());
    Seconds(1);
    EXPECT_TRUE(door->IsOpened());
    EXPECT_TRUE(canvas->carExitButton->gameObject()->activeSelf());
    EXPECT_TRUE(canvas->doorButton->IsInteractable());
    canvas->OnDoorButtonPressed();
    Seconds(1);
    EXPECT_FALSE(door->IsOpened()) << "the same button closes it: driving with it open is a choice";
    EXPECT_FALSE(canvas->carExitButton->gameObject()->activeSelf());
}

TEST_F(Screen, DamageShowsWithTheEnginePowerLeft) {
    engine::GameObject* indicator = engine::GameObject::Create("Damage", canvas->transform());
    canvas->damageIndicator.Reset(indicator);
    canvas->damageText.Reset(
        engine::GameObject::Create("Value", indicator->transform())->AddComponent<engine::Text>());
    canvas->damageBar.Reset(
        engine::GameObject::Create("Bar", indicator->transform())->AddComponent<engine::Image>());
    canvas->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_FALSE(indicator->activeSelf()) << "a sound car shows nothing";
    auto* car = first->GetComponent<engine::VehicleController>();
    car->damage().ApplyImpact(30, 5, 0.2f);  // a hard crash: half the damage there is
    Frames(1);
    ASSERT_TRUE(indicator->activeSelf());
    EXPECT_EQ(canvas->damageText->text, CarCanvas::DamageText(*car));
    // Adding 0.5 before the cast rounds to the nearest whole percent: a factor of 0.756 gives 76.1
    // and so 76. The figure is worked out here independently, so the text is not only compared
    // with its own formatter.
    const int power = static_cast<int>(car->damage().powerFactor() * 100 + 0.5f);
    EXPECT_LT(power, 100);
    EXPECT_NE(canvas->damageText->text.find(std::to_string(power) + "%"), std::string::npos)
        << canvas->damageText->text;
    // The bar shows damage as a share of the maximum, so a fill of 1 would mean fully damaged. It
    // grows as the power percentage in the text falls.
    EXPECT_NEAR(canvas->damageBar->fillAmount,
                car->damage().damage() / engine::VehicleDamage::kMaxDamage, 1e-5f);
    car->Repair();
    Frames(1);
    EXPECT_FALSE(indicator->activeSelf());
}

}  // namespace
}  // namespace game::test
