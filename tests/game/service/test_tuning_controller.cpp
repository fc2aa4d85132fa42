// The tuning controller applies every category of a state to a car, keeps saved and current
// states apart, stores a never-tuned car's default at once, and survives misauthored data.
#include <gtest/gtest.h>

#include <set>

#include "CarFixture.h"
#include "engine/runtime/Random.h"
#include "game/core/HashedPrefsTag.h"

namespace tuning_test {
namespace {

using game::TuningState;

// Compares each axis with a tolerance of 1e-5, as the door targets are computed in floating point
// and need not match a literal exactly. The checks are EXPECT, so one wrong axis does not hide the
// other two.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// A state that differs from the default in most fields, so a category that was not applied shows
// up. Wheel, SuspensionTear and GlassTint equal their defaults, so only their effect on the car
// can prove them. NitroTear, WheelCamber and Spoiler are set to values that applying the state
// must not copy.
TuningState SampleState() {
    TuningState s;
    s.ChasisColor = 1;
    s.Wheel = 0;
    s.WheelColor = 1;
    s.ClirrensFront = 0.5f;
    s.ClirrensRear = 1.0f;
    s.GlassTint = 0.5f;
    s.EngineTear = 1;
    s.SuspensionTear = 0;
    s.BrakesTear = 1;
    s.Number = "<color=red>CD 42</color>";
    s.Door = 1;
    s.NitroTear = 3;
    s.WheelCamber = 0.75f;
    s.Spoiler = 2;
    return s;
}

using TuningControllerTest = CarFixture;

TEST_F(TuningControllerTest, ApplyStateChangesEveryOfferedCategoryOfTheCar) {
    controller->ApplyState(SampleState());

    for (auto* body : bodies) {  // inactive bodies too
        EXPECT_EQ(Paint(body), kBlue);
        // Slot 0 must still use the shared material: giving it a copy of its own would mean the
        // controller painted a slot that is not paint.
        EXPECT_FALSE(body->HasOwnMaterial(0));  // only the paint slot
    }
    // The colour has to go to the body's own copy of the material. Written to the shared one, it
    // would show on every object that uses that material.
    EXPECT_FALSE(bodies[0]->sharedMaterial(1)->colors.count("_MaskColor"));  // shared left alone

    EXPECT_FLOAT_EQ(glass->material(0)->color.a, 0.6f);  // lerp(0.2, 1, 0.5)
    EXPECT_FLOAT_EQ(glass->material(0)->color.r, 0.2f);  // the tint material's own colour

    for (game::CarWheel* mount : controller->wheels()) {
        // Exactly one model per mount, and an ASSERT because GetChild(0) on the next line needs
        // it.
        ASSERT_EQ(mount->transform()->childCount(), 1);
        engine::Transform* model = mount->transform()->GetChild(0);
        EXPECT_EQ(model->gameObject()->name(), "RimA");
        EXPECT_EQ(model->localPosition(), Vector3(0.1f, 0, 0));
        EXPECT_EQ(model->localScale(), Vector3(1.5f, 1.5f, 1.5f));
    }
    // One rim per wheel. The count is asserted first, since the loop below would pass without
    // checking anything if no rim were found.
    ASSERT_EQ(Rims().size(), 4u);
    for (auto* rim : Rims()) EXPECT_EQ(rim->material(0)->color, kBlue);

    // The state holds a fraction and the vehicle gets a travel between 0.1 and 0.5: fraction 0.5
    // gives 0.1 + 0.5 * 0.4 = 0.3 at the front, and fraction 1 gives 0.5 at the rear.
    EXPECT_FLOAT_EQ(vehicle->frontTravel, 0.3f);
    EXPECT_FLOAT_EQ(vehicle->rearTravel, 0.5f);
    // EngineTear 1, SuspensionTear 0 and BrakesTear 1 are indices into the option lists, and each
    // chosen entry sets its own group of vehicle values.
    EXPECT_EQ(vehicle->torque, 300);
    EXPECT_EQ(vehicle->maxSpeed, 190);
    EXPECT_EQ(vehicle->spring, 50000);
    EXPECT_EQ(vehicle->damper, 1500);
    EXPECT_EQ(vehicle->front, 7000);
    EXPECT_EQ(vehicle->vertical, 1000);
    EXPECT_EQ(vehicle->brake, 2500);
    EXPECT_EQ(vehicle->camber, -1);  // camber is not part of applying a state

    // The plate gets the text exactly as given: it is shown as plain text, never as markup.
    EXPECT_EQ(plate->number(), "<color=red>CD 42</color>");

    // Asserted because both optionals are dereferenced below.
    ASSERT_TRUE(doorL->targetPosition && doorR->targetPosition);
    ExpectNear(*doorL->targetPosition, Vector3(1.5f, 0.2f, 2.1f));
    ExpectNear(*doorL->targetEuler, Vector3(5, 70, 10));
    EXPECT_TRUE(doorL->move && doorL->rotate);
    // The two doors lie evenly about a middle: x is 1.5 and 0.5 around 1, yaw is 70 and -50 around
    // 10, and roll flips from 10 to -10. Height, depth and pitch are the same on both sides.
    ExpectNear(*doorR->targetPosition, Vector3(0.5f, 0.2f, 2.1f));  // mirrored
    ExpectNear(*doorR->targetEuler, Vector3(5, -50, -10));
    // The door option moves only the side doors, so the trunk is sent back to rest once and is
    // given no target of its own.
    EXPECT_EQ(trunk->resets, 1);
    EXPECT_FALSE(trunk->targetPosition);

    // Offered values were copied; the others kept what the current state had.
    const TuningState& cur = controller->currentState();
    EXPECT_EQ(cur.ChasisColor, 1);
    EXPECT_EQ(cur.Door, 1);
    // The sample asked for nitro 3, camber 0.75 and spoiler 2, so these zeros show that the values
    // were skipped and not merely equal.
    EXPECT_EQ(cur.NitroTear, 0);
    EXPECT_EQ(cur.WheelCamber, 0);
    EXPECT_EQ(cur.Spoiler, 0);
}

TEST_F(TuningControllerTest, CategoriesTheCarDoesNotOfferAreLeftAlone) {
    // The flags are changed before Initialize() runs again, so the controller works from the
    // reduced offer when the state arrives.
    config.brakes = config.number = config.chasisColor = false;
    controller->Initialize();
    controller->ApplyState(SampleState());
    EXPECT_EQ(vehicle->brake, -1);
    // The plate stays blank although the current state says PLAYER: for a category that is not
    // offered, not even the default is pushed to the car.
    EXPECT_EQ(plate->number(), "");
    EXPECT_FALSE(bodies[0]->HasOwnMaterial(1));
    EXPECT_EQ(controller->currentState().BrakesTear, 0);
    EXPECT_EQ(controller->currentState().Number, "PLAYER");
}

TEST_F(TuningControllerTest, IndicesAreClampedAndStoredFractionsClamped) {
    controller->SetWheel(2);  // == count: the last model
    EXPECT_EQ(controller->currentState().Wheel, 1);
    EXPECT_EQ(controller->wheels()[0]->transform()->GetChild(0)->gameObject()->name(), "RimB");
    // A negative index becomes 0, and the vehicle receives the first brake option, so the clamped
    // index is the one applied as well as stored.
    controller->SetBrakes(-5);
    EXPECT_EQ(controller->currentState().BrakesTear, 0);
    EXPECT_EQ(vehicle->brake, 1000);
    controller->SetEngine(1 << 30);
    EXPECT_EQ(controller->currentState().EngineTear, 1);
    controller->SetGlassTint(7.0f);
    EXPECT_EQ(controller->currentState().GlassTint, 1.0f);
    controller->SetFrontClirrens(-1.0f);
    EXPECT_EQ(controller->currentState().ClirrensFront, 0.0f);
    // The clamped fraction 0 lands on the lower end of the travel range, 0.1. The raw -1 would
    // have given 0.1 - 0.4 = -0.3.
    EXPECT_FLOAT_EQ(vehicle->frontTravel, 0.1f);
    // Camber reaches the vehicle through its own setter, although applying a whole state leaves it
    // alone. The vehicle gets a value mapped from the fraction, here 2 for 0.5.
    controller->SetWheelCamber(0.5f);
    EXPECT_FLOAT_EQ(vehicle->camber, 2.0f);
}

TEST_F(TuningControllerTest, NonColourableWheelsHaveWhiteRimsAndColourableOnesTheChosenColour) {
    controller->SetWheelColor(0);
    controller->SetWheel(0);
    for (auto* rim : Rims()) EXPECT_EQ(rim->material(0)->color, kGold);
    controller->SetWheel(1);
    // Four and not eight: models still waiting to be destroyed would be counted with the new ones,
    // and the colour checks would then read stale rims.
    ASSERT_EQ(Rims().size(), 4u);  // the old models went at once
    for (auto* rim : Rims()) EXPECT_EQ(rim->material(0)->color, Color::white());
    controller->SetWheelColor(1);  // chosen while the rims cannot take it
    for (auto* rim : Rims()) EXPECT_EQ(rim->material(0)->color, Color::white());
    // The colour chosen while wheel 1 was on was kept in the state, so going back to the
    // colourable wheel shows blue and not the earlier gold.
    controller->SetWheel(0);
    for (auto* rim : Rims()) EXPECT_EQ(rim->material(0)->color, kBlue);
}

TEST_F(TuningControllerTest, EmptyOptionListsAreSkippedNeverIndexed) {
    config.chasisColors.clear();
    config.wheelConfigs.clear();
    config.wheelColors.clear();
    config.engineConfigs.clear();
    config.suspensionConfigs.clear();
    config.brakesConfigs.clear();
    config.doorConfigs.clear();
    controller->Initialize();
    TuningState s = SampleState();
    controller->ApplyState(s);
    // Only the two clearances, the tint and the plate text need no option list. Every other field
    // must stay at its default, because even index 0 has nothing to point at in an empty list.
    TuningState expected;
    expected.ClirrensFront = s.ClirrensFront;
    expected.ClirrensRear = s.ClirrensRear;
    expected.GlassTint = s.GlassTint;
    expected.Number = s.Number;
    EXPECT_EQ(controller->currentState(), expected);
    EXPECT_EQ(vehicle->torque, -1);
    EXPECT_EQ(trunk->resets, 0);
    EXPECT_TRUE(log.Contains("no body colour options", engine::LogLevel::Warning));
    // Drawing a random option must also cope with a count of zero.
    EXPECT_NO_FATAL_FAILURE(controller->CreateRandomState(1));
}

TEST_F(TuningControllerTest, FirstLoadStoresTheDefaultAndSaveRevertKeepSavedAndCurrentApart) {
    const std::string tag = game::HashedPrefsTag("sport");
    EXPECT_EQ(controller->PrefsTag(), tag);
    // Load() stores the default only when the tag is absent, so the test first makes sure that it
    // starts from there.
    ASSERT_FALSE(engine::PlayerPrefs::HasKey(tag));
    controller->Load();
    EXPECT_EQ(engine::PlayerPrefs::GetString(tag), TuningState{}.Serialize());
    for (auto* body : bodies) EXPECT_EQ(Paint(body), kRed);

    // A setter changes the car and the current state only. The saved state moves on Save(), which
    // is what gives Revert() something to go back to.
    controller->SetChasisColor(1);  // a preview
    for (auto* body : bodies) EXPECT_EQ(Paint(body), kBlue);
    EXPECT_EQ(controller->savedState().ChasisColor, 0);
    controller->Revert();
    for (auto* body : bodies) EXPECT_EQ(Paint(body), kRed);
    EXPECT_EQ(controller->currentState().ChasisColor, 0);

    controller->SetChasisColor(1);
    controller->SetCarNumber("NEW 1");
    controller->Save();
    EXPECT_EQ(controller->savedState(), controller->currentState());
    // Reads through the static lookup by car id, which shows that Save() wrote to the store as
    // well as to the controller's saved state.
    EXPECT_EQ(game::TuningController::GetTuningState("sport"), controller->currentState());

    // A car spawned later loads what was saved.
    engine::World::Reset();
    // The reset destroyed the car, so these pointers are dead and must go before BuildCar() fills
    // the list again.
    bodies.clear();
    BuildCar();
    // With no state passed in, the car is prepared from the store, so the saved colour and plate
    // have to appear without a call to Load() here.
    ASSERT_EQ(game::TuningController::PrepareSpawnedCar(*car), controller);
    EXPECT_EQ(controller->currentState().ChasisColor, 1);
    EXPECT_EQ(plate->number(), "NEW 1");
    for (auto* body : bodies) EXPECT_EQ(Paint(body), kBlue);
}

TEST_F(TuningControllerTest, BrokenStoredTextShowsTheDefaultLookWithoutLosingTheText) {
    const std::string tag = game::HashedPrefsTag("sport");
    // The closing brace is missing, so the text cannot be read even though its one value is fine.
    engine::PlayerPrefs::SetString(tag, "{\"ChasisColor\":1");
    controller->Load();
    EXPECT_EQ(controller->currentState(), TuningState{});
    EXPECT_EQ(engine::PlayerPrefs::GetString(tag), "{\"ChasisColor\":1");  // kept until a save
}

TEST_F(TuningControllerTest, OtherCarsGetTheirStateWithoutTouchingTheStore) {
    TuningState remote = SampleState();
    // A state passed in replaces the stored one. Going through the store would have left a default
    // under this car's tag, as a first load does.
    game::TuningController::PrepareSpawnedCar(*car, &remote);
    EXPECT_EQ(plate->number(), remote.Number);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(controller->PrefsTag()));
}

TEST_F(TuningControllerTest, ACarMissingFromTheCatalogueOffersNoTuning) {
    controller->carId = "unknown";
    controller->Initialize();
    // With no config every setter has to do nothing, including one called directly such as
    // SetWheel(1) below. Torque -1 is the value the vehicle holds until something sets it.
    EXPECT_EQ(controller->config(), nullptr);
    controller->ApplyState(SampleState());
    controller->SetWheel(1);
    EXPECT_EQ(controller->currentState(), TuningState{});
    EXPECT_EQ(vehicle->torque, -1);
}

TEST_F(TuningControllerTest, RandomStatesReachEveryOptionAndCapTearLevels) {
    // A fixed seed makes the 200 draws the same on every run. With two options each, that many
    // draws leave practically no chance of missing one.
    engine::Random::InitState(7);
    std::set<int> colors, wheels;
    for (int i = 0; i < 200; ++i) {
        TuningState s = controller->CreateRandomState(1);
        // The argument 1 caps the tear level, and the engine gets exactly that level on each draw
        // and not something between 0 and 1.
        EXPECT_EQ(s.EngineTear, 1);
        EXPECT_EQ(s.SuspensionTear, 0);  // one option only
        EXPECT_EQ(s.NitroTear, 0);       // none
        EXPECT_GE(s.GlassTint, 0.0f);
        EXPECT_LE(s.GlassTint, 1.0f);
        EXPECT_GE(s.ClirrensFront, config.clirrensConfig.min);
        EXPECT_LE(s.ClirrensRear, config.clirrensConfig.max);
        colors.insert(s.ChasisColor);
        wheels.insert(s.Wheel);
    }
    // Comparing whole sets checks both directions: each option was reached, and no index outside
    // the list was ever drawn.
    EXPECT_EQ(colors, (std::set<int>{0, 1}));
    EXPECT_EQ(wheels, (std::set<int>{0, 1}));
}

TEST_F(TuningControllerTest, TheChainEndsAtTheController) {
    // Opens up SetPassBehaviour() so the test can relink the chain at will. It overrides nothing
    // else, so calls made on it travel on to the next link.
    struct Screen : game::TuningBehaviour {
        void Link(game::TuningBehaviour* next) { SetPassBehaviour(next); }
    };
    auto* service = Child("Service")->AddComponent<Screen>();
    auto* screen = Child("Screen")->AddComponent<Screen>();
    screen->Link(service);
    service->Link(controller);
    // Clearing a link and setting it again must work, and the call below proves that the restored
    // chain still reaches the car.
    service->Link(nullptr);
    service->Link(controller);
    screen->SetBrakes(1);
    EXPECT_EQ(vehicle->brake, 2500);
    // Screen already passes to service, so this link would send a call round between the two
    // without end.
    service->Link(screen);  // would loop: refused, the old link stays
    EXPECT_EQ(service->PassBehaviour(), controller);
    screen->SetCarNumber("X");
    EXPECT_EQ(plate->number(), "X");
}

}  // namespace
}  // namespace tuning_test
