// A police post judges the car in its check zone once per pass: over the limit it stops the car,
// raises the arrest event and shows the stop dialog; paying releases it for the rest of the
// pass; without the money the money shop opens; striking the officer costs its own fine.
#include "LifeFixture.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h"
#include "engine/vehicle/VehicleChassis.h"
#include "engine/vehicle/VehicleController.h"
#include "game/citylife/PolicePost.h"
#include "game/citylife/PoliceUI.h"
#include "game/core/GlobalEvents.h"
#include "game/core/PlayerMoney.h"
#include "game/vehicles/EnterExitCar.h"

namespace game::test {
namespace {

using engine::Vector3;

// A body moving at the velocity the test gives it.
class MovingBody : public engine::VehicleChassis {
public:
    // These fields are the whole physics state. Nothing integrates them, so pos stays put however
    // high vel is, and it changes only through SetPose() or a direct write.
    Vector3 vel, pos;
    void ConfigureWheel(engine::WheelRole, const engine::WheelSetup&) override {}
    void SetWheelInputs(engine::WheelRole, float, float, float) override {}
    // No wheel touches the ground. The hit is left unwritten, so a caller may not read it after
    // false.
    bool GetGroundHit(engine::WheelRole, engine::WheelHit&) const override { return false; }
    float WheelRpm(engine::WheelRole) const override { return 0; }
    void GetWheelPose(engine::WheelRole, Vector3& p, engine::Quaternion& q) const override {
        p = pos;
        q = engine::Quaternion::identity();
    }
    float mass() const override { return 1200; }
    Vector3 position() const override { return pos; }
    engine::Quaternion rotation() const override { return engine::Quaternion::identity(); }
    Vector3 velocity() const override { return vel; }
    Vector3 angularVelocity() const override { return {}; }
    void SetPose(Vector3 p, engine::Quaternion) override { pos = p; }
    void SetVelocity(Vector3 v) override { vel = v; }
    // Forces are dropped, so the slowing that the tests measure has to arrive through
    // SetVelocity().
    void AddForce(Vector3) override {}
    void AddForceAtPosition(Vector3, Vector3) override {}
    void AddAngularAcceleration(Vector3) override {}
};

// The returned object carries the GUIGroup itself, so the tests read its activeSelf() as the sign
// that the panel or dialog is shown.
engine::GameObject* Group(const char* name, engine::Transform* parent) {
    auto* go = engine::GameObject::Create(name, parent);
    go->AddComponent<GUIGroup>()->fade = false;
    return go;
}

// Shared scene: a player with 1000 in money, a police screen with a speed panel and a stop dialog,
// a post with its check trigger and officer, and a car on a MovingBody. Tests set the velocity and
// call the trigger callbacks themselves, so no real collision is needed, and Frames() gives the
// post time to judge. Results come back through the arrests list, the shopOpened counter, the
// officer's stage and the state of the UI objects.
class Police : public LifeTest {
protected:
    void SetUp() override {
        LifeTest::SetUp();
        // This hook and the arrest listener capture the fixture, so TearDown() has to drop both
        // before the fixture goes away.
        PlayerMoney::showMoneyShop = [this] { ++shopOpened; };
        // The tag built from the fixture pointer and 1 identifies the listener. TearDown() builds
        // the same key to remove exactly this one.
        GlobalEvents::onPlayerArrested.Add(engine::DelegateKey::Tag(this, 1),
                                           [this](std::string r) { arrests.push_back(r); });
        money = engine::GameObject::Create("Money")->AddComponent<PlayerMoney>();
        money->withSound = false;
        money->SetMoney(1000);

        auto* screen = engine::GameObject::Create("Police Canvas");
        ui = screen->AddComponent<PoliceUI>();
        panel = Group("Speed Panel", screen->transform());
        warning =
            engine::GameObject::Create("Warning", panel->transform())->AddComponent<engine::Text>();
        dialog = Group("Stop Dialog", screen->transform());
        price =
            engine::GameObject::Create("Price", dialog->transform())->AddComponent<engine::Text>();
        ui->ui.Reset(panel->GetComponent<GUIGroup>());
        ui->stopUI.Reset(dialog->GetComponent<GUIGroup>());
        ui->speedLimitText.Reset(warning);
        ui->priceText.Reset(price);

        // Built inactive and woken whole, as a scene load does.
        auto* postObject = engine::GameObject::Create("Post");
        postObject->SetActive(false);
        postObject->SetLayer(Layer("Trigger"));
        postObject->AddComponent<engine::BoxCollider>()->isTrigger = true;
        post = postObject->AddComponent<PolicePost>();
        // The mask holds one bit per layer. The bit set here matches the layer given to the car
        // object below.
        post->mask.value = 1 << Layer("Car");
        // The check trigger and the officer become children while the post is still inactive, so
        // all three wake together.
        inner = engine::GameObject::Create("Check", postObject->transform())
                    ->AddComponent<PolicePostTrigger>();
        auto* officerObject = engine::GameObject::Create("Officer", postObject->transform());
        officer = officerObject->AddComponent<Policeman>();
        postObject->SetActive(true);

        auto* carObject = engine::GameObject::Create("Car");
        carObject->SetLayer(Layer("Car"));
        carCollider = carObject->AddComponent<engine::BoxCollider>();
        car = carObject->AddComponent<engine::VehicleController>();
        auto chassis = std::make_unique<MovingBody>();
        // The raw pointer is taken before the unique_ptr moves into the controller, which owns the
        // chassis from then on. The fixture must not delete body.
        body = chassis.get();
        car->Setup(engine::VehicleHandling{}, std::move(chassis));
        Frames(1);
    }
    void TearDown() override {
        GlobalEvents::onPlayerArrested.Remove(engine::DelegateKey::Tag(this, 1));
        PlayerMoney::showMoneyShop = nullptr;
        LifeTest::TearDown();
    }
    // The chassis works in metres per second: 95 km/h becomes about 26.4 m/s along z.
    void Drive(float kmh) { body->vel = {0, 0, kmh / 3.6f}; }
    // The approach zone belongs to the post and the check zone to its inner trigger. Tests enter
    // approach first and leave it last, as a car crossing nested zones would.
    void EnterApproach() { post->OnTriggerEnter(*carCollider); }
    void LeaveApproach() { post->OnTriggerExit(*carCollider); }
    void EnterCheck() { inner->OnTriggerEnter(*carCollider); }
    void LeaveCheck() { inner->OnTriggerExit(*carCollider); }
    bool DialogShown() const { return dialog->activeSelf(); }

    PlayerMoney* money = nullptr;
    PoliceUI* ui = nullptr;
    engine::GameObject* panel = nullptr;
    engine::GameObject* dialog = nullptr;
    engine::Text* warning = nullptr;
    engine::Text* price = nullptr;
    PolicePost* post = nullptr;
    PolicePostTrigger* inner = nullptr;
    Policeman* officer = nullptr;
    engine::Collider* carCollider = nullptr;
    engine::VehicleController* car = nullptr;
    MovingBody* body = nullptr;
    std::vector<std::string> arrests;
    int shopOpened = 0;
};

TEST_F(Police, SpeedingThroughTheCheckZoneStopsTheCarOnceAndPayingReleasesIt) {
    // 95 lies just over the limit, since 90 still passes in the next test.
    Drive(95);
    EnterApproach();
    Frames(2);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(arrests.empty()) << "the approach zone alone judges nothing";
    EnterCheck();
    Frames(3);
    ASSERT_EQ(arrests, std::vector<std::string>{"speed_limit_reached"});
    EXPECT_TRUE(post->IsCarStopped);
    EXPECT_TRUE(DialogShown());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(officer->stage, officer->caughtStage);
    EXPECT_EQ(price->text, "100");
    EXPECT_FALSE(car->canControl) << "held: the throttle does not drive it away";
    Frames(100);  // braked to a halt, not judged again
    EXPECT_EQ(arrests.size(), 1u);
    // A fifth of the starting speed, 26.4 times 0.2, is about 5.3 m/s. The bound proves firm
    // braking without fixing the exact curve.
    EXPECT_LT(body->vel.magnitude(), 95 / 3.6f * 0.2f);

    // The payment goes through the screen, and one frame is enough for it to reach the post, the
    // car and the officer. 1000 minus the price of 100 leaves 900.
    ui->OnPayButtonPressed();
    Frames(1);
    EXPECT_EQ(money->Money(), 900);
    EXPECT_FALSE(post->IsCarStopped);
    EXPECT_TRUE(car->canControl);
    EXPECT_EQ(officer->stage, officer->defaultStage);
    // The dialog gets 30 frames to disappear, while the release of the car is checked after one.
    Frames(30);
    EXPECT_FALSE(DialogShown());
    // Well over the limit and still inside the check zone: if paying merely cleared the stop, the
    // car would be arrested a second time here.
    Drive(150);  // the same pass: any speed
    Frames(50);
    EXPECT_EQ(arrests.size(), 1u);
    EXPECT_EQ(shopOpened, 0);

    // Leaving both zones ends the pass. No new Drive() is needed, because the 150 km/h set above
    // makes the next entry speeding again.
    LeaveCheck();
    LeaveApproach();
    Frames(1);
    EnterApproach();
    EnterCheck();
    Frames(2);
    EXPECT_EQ(arrests.size(), 2u) << "a new pass is judged afresh";
}

TEST_F(Police, AtOrUnderTheLimitOrOutsideTheCheckZoneNobodyIsStopped) {
    struct Case {
        float kmh;
        // 90 is the limit itself and is allowed, 60 is clearly below it, and 95 without the check
        // zone shows that the approach zone warns but does not stop.
        bool inCheckZone;
    } cases[] = {{90, true}, {60, true}, {95, false}};
    for (const Case& c : cases) {
        Drive(c.kmh);
        EnterApproach();
        if (c.inCheckZone) EnterCheck();
        Frames(3);
        EXPECT_FALSE(post->IsCarStopped) << c.kmh << " km/h";
        // The warning shows exactly over the limit (the player counts as in a car here: the
        // scene has no game controller).
        EXPECT_EQ(warning->gameObject()->activeSelf(), c.kmh > 90) << c.kmh << " km/h";
        // The last case never entered the check zone, so the trigger also has to accept an exit
        // without an enter. Leaving both zones keeps one case from affecting the next.
        LeaveCheck();
        LeaveApproach();
    }
    EXPECT_TRUE(arrests.empty());
}

TEST_F(Police, TooLittleMoneyOpensTheShopAndKeepsTheCar) {
    // One short of the price of 100. The payment has to fail as a whole, so the 99 stays
    // untouched.
    money->SetMoney(99);
    Drive(95);
    EnterApproach();
    EnterCheck();
    Frames(2);
    ui->OnPayButtonPressed();
    Frames(1);
    EXPECT_EQ(shopOpened, 1);
    EXPECT_EQ(money->Money(), 99);
    EXPECT_TRUE(post->IsCarStopped);
    EXPECT_TRUE(DialogShown());
    // Exactly the price is enough: 100 minus 100 leaves 0. The dialog is still open from the
    // failed try, so the same button works again.
    money->SetMoney(100);
    ui->OnPayButtonPressed();
    Frames(1);
    EXPECT_EQ(money->Money(), 0);
    EXPECT_FALSE(post->IsCarStopped);
}

TEST_F(Police, HittingTheOfficerWithNoCarAroundCostsFiveHundredThroughTheDialog) {
    // Both arguments are null and no car has entered a zone, so the officer has to reach the
    // dialog without either.
    officer->Hit(nullptr, nullptr);
    Frames(1);
    EXPECT_EQ(arrests, std::vector<std::string>{"hit_police"});
    EXPECT_TRUE(DialogShown());
    EXPECT_EQ(price->text, "500");
    EXPECT_EQ(officer->stage, officer->caughtStage);
    EXPECT_FALSE(post->IsCarStopped) << "a hit stops no car";
    ui->OnPayButtonPressed();  // the screen remembers which post reported
    Frames(1);
    // The fine for a hit is taken from the starting 1000, which leaves 500.
    EXPECT_EQ(money->Money(), 500);
    Frames(30);
    EXPECT_FALSE(DialogShown());
}

TEST_F(Police, LongFramesBrakeToAHaltWithoutTurningTheCarRound) {
    Drive(95);
    EnterApproach();
    EnterCheck();
    Frames(2);
    ASSERT_TRUE(post->IsCarStopped);
    // A 0.1 s frame now counts as 3 s of game time. Braking by rate times time would go far past
    // zero in such a step unless it is clamped.
    engine::Time::SetTimeScale(30);  // frames of up to 3 s of game time
    // The speed is set again because the frames since the stop may already have braked the car.
    Drive(95);
    Frames(1, 0.1f);
    // The two checks leave a band from 0 to 0.001 m/s, so a car pushed backwards fails as surely
    // as one still rolling.
    EXPECT_GE(body->vel.z, 0.0f);
    EXPECT_LT(body->vel.z, 1e-3f);
}

TEST_F(Police, ThePanelFollowsWhetherThePlayerSitsInACar) {
    EnterApproach();
    Frames(1);
    ASSERT_TRUE(panel->activeSelf());
    // The panel needs both a car in the approach zone and a player sitting in a car. The zone
    // stays occupied while the event turns the second condition off and on, so the panel returns
    // without a new trigger enter.
    GlobalEvents::OnPlayerInCarStateChanged(false, nullptr);
    Frames(30);
    EXPECT_FALSE(panel->activeSelf());
    GlobalEvents::OnPlayerInCarStateChanged(true, nullptr);
    Frames(1);
    EXPECT_TRUE(panel->activeSelf());
    // Now the other condition ends, while the player still counts as sitting in a car.
    LeaveApproach();
    Frames(30);
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
}  // namespace game::test
