// The city service prices repairs and tuning, charges only what the player can pay, keeps the
// saved look when a payment fails, and gives the walking player back the state he had.
#include <gtest/gtest.h>

#include "ServiceFixture.h"
#include "game/service/ServiceOptions.h"
#include "game/ui/InteractiveTransform.h"

namespace tuning_test {
namespace {

using game::CarService;
using game::ServiceOptions;

// The cost is max * damage / 3 with damage held between 0 and 3. Damage 1 of 1000 gives 333, and
// 2.999 of 7 gives 6.997, cut to 6; 4 costs no more than 3, and -2 costs nothing.
TEST(ServiceOptionsTest, RepairCostIsTruncatedShareOfMaximum) {
    struct Case {
        float damage;
        int max, cost;
    } cases[] = {{0, 1000, 0},    {1.5f, 1000, 500}, {1, 1000, 333}, {3, 1000, 1000},
                 {4, 1000, 1000}, {-2, 1000, 0},     {2.999f, 7, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(ServiceOptions::RepairCost(c.damage, c.max), c.cost) << "damage " << c.damage;
}

// With two colours, index 9 falls back to 1 and -3 to 0, so the price belongs to the option that
// is really fitted. An empty list has nothing to clamp to and yields null, which callers must
// check.
TEST(ServiceOptionsTest, PriceLookupClampsLikeTheController) {
    game::TuningConfig config;
    config.chasisColors.resize(2);
    config.chasisColors[0].price = 10;
    config.chasisColors[1].price = 20;
    EXPECT_EQ(ServiceOptions::OptionFor(config, game::ServiceSlot::ChasisColor, 9)->price, 20);
    EXPECT_EQ(ServiceOptions::OptionFor(config, game::ServiceSlot::ChasisColor, -3)->price, 10);
    EXPECT_EQ(ServiceOptions::OptionFor(config, game::ServiceSlot::Wheel, 0),
              nullptr);  // empty list
}

class CarServiceTest : public ServiceFixture {
protected:
    // Prices and damage must be set before this call: the controller is initialized again here,
    // and the category that opens is chosen on entry from the damage.
    CarService* Enter(float damageValue) {
        if (damageValue > 0) damage->ApplyImpact(damageValue, 0, 1);
        controller->Initialize();  // picks up the prices the test set
        controller->Load();
        auto* service = MakeStation<CarService>();
        service->repairCategory = engine::Ref<game::CarServiceCategory>(repairCategory);
        Frames(1);
        service->EnterService();
        return service;
    }
};

TEST_F(CarServiceTest, EntryOpensRepairWithItsPriceOrTheDefaultCategory) {
    struct Case {
        float damage;
        bool repair;
        int cost;
    } cases[] = {{0, false, -1}, {1.5f, true, 500}, {4, true, 1000}};
    for (const Case& c : cases) {
        // Each case builds its own world, so damage from one does not carry into the next. The
        // car, wallet and category pointers change with it and must be read again after SetUp.
        SetUp();
        CarService* service = Enter(c.damage);
        EXPECT_EQ(service->activeCategory(), c.repair ? repairCategory : defaultCategory)
            << c.damage;
        EXPECT_EQ(service->ApplyCost(), c.cost) << c.damage;
        EXPECT_EQ(service->CarNeedsRepair(), c.repair);
        TearDown();
    }
}

TEST_F(CarServiceTest, RepairChargesAndClearsDamage) {
    // The repair costs 500 at damage 1.5, which leaves 100 of the 600. With nothing left to
    // repair, the service moves on to the default category and has no price pending.
    wallet->SetMoney(600);
    CarService* service = Enter(1.5f);
    service->OnCarRepairPressed();
    EXPECT_EQ(wallet->Money(), 100);
    EXPECT_TRUE(damage->repaired());
    EXPECT_EQ(service->ApplyCost(), CarService::APPLY_COST_UNDEFINED);
    EXPECT_EQ(service->activeCategory(), defaultCategory);

    SetUp();
    wallet->SetMoney(100);
    service = Enter(1.5f);
    service->OnCarRepairPressed();
    // SetUp does not reset this counter, so a total of 1 also shows that the paid repair above did
    // not open the shop.
    EXPECT_EQ(shopOpened, 1);
    EXPECT_EQ(wallet->Money(), 100);
    EXPECT_FALSE(damage->repaired());
}

TEST_F(CarServiceTest, ShortMoneyOpensShopAndKeepsTheSavedLook) {
    config.chasisColors[1].price = 500;
    wallet->SetMoney(400);
    CarService* service = Enter(0);
    service->SetChasisColor(1);
    EXPECT_EQ(service->ApplyCost(), 500);
    // There are three copies of the look: the one shown on the car, the controller's saved one and
    // the one stored under the car's id. Choosing an option changes the first, and a successful
    // payment has to change the others.
    EXPECT_EQ(controller->currentState().ChasisColor, 1);  // previewed
    int applied = 0;
    service->onChangesApplied.AddListener([&] { ++applied; });
    service->ApplyChanges();
    EXPECT_EQ(shopOpened, 1);
    EXPECT_EQ(wallet->Money(), 400);
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(controller->savedState().ChasisColor, 0);
    EXPECT_EQ(game::TuningController::GetTuningState("sport").ChasisColor, 0);
    // Leaving without paying drops the preview, so the car does not drive away in a colour that
    // was never bought.
    service->ExitService();
    EXPECT_EQ(controller->currentState().ChasisColor, 0);  // the saved look is back
}

TEST_F(CarServiceTest, PaidAndFreeOptionsSave) {
    config.chasisColors[1].price = 300;
    // A price of 0 is a real price that can be applied, unlike APPLY_COST_UNDEFINED, which means
    // that nothing is waiting to be applied.
    config.wheelColors[1].price = 0;
    wallet->SetMoney(400);
    CarService* service = Enter(0);
    int applied = 0;
    service->onChangesApplied.AddListener([&] { ++applied; });
    service->SetChasisColor(7);  // past the end: the last option, and its price
    EXPECT_EQ(service->ApplyCost(), 300);
    service->ApplyChanges();
    EXPECT_EQ(wallet->Money(), 100);
    service->SetWheelColor(1);
    EXPECT_EQ(service->ApplyCost(), 0);
    service->ApplyChanges();
    EXPECT_EQ(wallet->Money(), 100);
    // Counts the free option as well as the paid one: both must be announced and stored, although
    // only the first changes the wallet.
    EXPECT_EQ(applied, 2);
    EXPECT_EQ(shopOpened, 0);
    auto stored = game::TuningController::GetTuningState("sport");
    EXPECT_EQ(stored.ChasisColor, 1);
    EXPECT_EQ(stored.WheelColor, 1);
    EXPECT_EQ(service->ApplyCost(), CarService::APPLY_COST_UNDEFINED);
}

TEST_F(CarServiceTest, ExitRestoresTheWalkingPlayersState) {
    for (bool onFoot : {false, true}) {
        SetUp();
        walker->SetActive(onFoot);
        CarService* service = Enter(0);
        // The walker is hidden during service in both cases, so the state on entry has to be
        // remembered; always showing him on exit would put a second player beside a car that was
        // driven in.
        EXPECT_FALSE(walker->activeSelf());
        service->ExitService();
        EXPECT_EQ(walker->activeSelf(), onFoot)
            << (onFoot ? "entered on foot" : "entered in the car");
        EXPECT_FALSE(service->InService());
        TearDown();
    }
}

TEST_F(CarServiceTest, TheCarStaysOnTheLiftClosedAndOutOfTheDriversHands) {
    auto* vc = car->GetComponent<engine::VehicleController>();
    // Read before entry, because the service raises the threshold and the test must find this
    // exact value again after the exit.
    const float threshold = vc->handling.impactThreshold;
    auto* part = engine::GameObject::Create("Door FL", car->transform())
                     ->AddComponent<game::InteractiveCarPart>();
    part->Interact();
    // Opening takes time; 60 ticks of 0.02 s give the part 1.2 s, so it is known to be open before
    // the service has to shut it.
    Frames(60);
    ASSERT_TRUE(part->IsOpened());
    CarService* service = Enter(0);
    EXPECT_FALSE(part->IsOpened());
    EXPECT_FALSE(vc->canControl);
    // Stopped dead on the lift: no impact counts as damage while in service.
    EXPECT_GT(vc->handling.impactThreshold, 1e6f);
    service->ExitService();
    EXPECT_TRUE(vc->canControl);
    EXPECT_FLOAT_EQ(vc->handling.impactThreshold, threshold);
}

}  // namespace
}  // namespace tuning_test
