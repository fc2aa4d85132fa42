// The one way into a car: a controls record handed to the car's VehicleDriver.
#include <cmath>
#include <limits>
#include <vector>

#include "VehiclesFixture.h"
#include "engine/input/Input.h"
#include "engine/vehicle/VehicleDriver.h"
#include "game/vehicles/InputBindings.h"

namespace game::test {
namespace {

using engine::CarControls;
using engine::DriverKind;
using engine::Indicators;
using engine::VehicleDriver;

// Gives each test one car on a fake body and the driver that belongs to it. Tests send records
// through the driver and read the outcome from the controller.
class DriverTest : public VehiclesTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it resets the world; a scene or car made before it
        // would be lost.
        VehiclesTest::SetUp();
        engine::World::Get().SetActiveScene(engine::World::Get().CreateScene("Road", 0));
        car = AddController(engine::GameObject::Create("Car"));
        driver = VehicleDriver::Of(*car);
    }
    engine::VehicleController* car = nullptr;
    VehicleDriver* driver = nullptr;
};

// The driver cleans a record before the controller sees it. In the second row throttle 3 becomes
// 1, brake -1 becomes 0, steer 9 becomes 1 and handbrake 2 becomes 1.
TEST_F(DriverTest, OneDriverPerCarAndItsRecordReachesTheController) {
    EXPECT_EQ(VehicleDriver::Of(*car), driver) << "asking again finds the same driver";
    // NaN has its own row because every ordered comparison with it is false, so a plain clamp lets
    // it through. Here it must come out as 0, a released control.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        CarControls in;
        float throttle, brake, steer, handbrake;
    } cases[] = {
        {{.throttle = 0.5f, .brake = 0, .steer = -0.25f, .handbrake = 0}, 0.5f, 0, -0.25f, 0},
        {{.throttle = 3, .brake = -1, .steer = 9, .handbrake = 2}, 1, 0, 1, 1},
        {{.throttle = nan, .brake = nan, .steer = nan, .handbrake = nan}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        driver->Drive(c.in, DriverKind::Script);
        EXPECT_FLOAT_EQ(car->throttleInput(), c.throttle);
        EXPECT_FLOAT_EQ(car->brakeInput(), c.brake);
        EXPECT_FLOAT_EQ(car->steerInput(), c.steer);
        EXPECT_FLOAT_EQ(car->handbrakeInput(), c.handbrake);
    }
    // The driver remembers who sent the last record.
    EXPECT_EQ(driver->driver(), DriverKind::Script);
}

TEST_F(DriverTest, GearIsAShiftAskedForOnceNotAHeldState) {
    int start = car->currentGear();
    driver->Drive({.gear = 1}, DriverKind::AI);
    // Shifting up from reverse or neutral (0 or less) lands in first; from a forward gear it goes
    // one up, so 2 becomes 3.
    EXPECT_EQ(car->currentGear(), start <= 0 ? 1 : start + 1);
    int after = car->currentGear();
    driver->Drive({}, DriverKind::AI);
    EXPECT_EQ(car->currentGear(), after) << "no shift without a new request";
    driver->Drive({.gear = -1}, DriverKind::AI);  // at a standstill the selector picks reverse
    EXPECT_LT(car->currentGear(), after);
}

// First without a handler, where the driver sets the car's signals itself, then with one, where it
// only reports the differences.
TEST_F(DriverTest, SignalsChangeOnlyWhenTheRecordDiffersFromTheCar) {
    driver->Drive({.horn = true, .lights = true, .indicators = Indicators::Left}, DriverKind::AI);
    EXPECT_TRUE(car->signals().hornOn);
    // The single lights flag switches low and high beams together.
    EXPECT_TRUE(car->signals().lowBeamHeadlightsOn);
    EXPECT_TRUE(car->signals().highBeamHeadlightsOn);
    EXPECT_EQ(car->indicators(), Indicators::Left);

    // A routed driver (the player's car) sees each change once, and nothing for a repeat.
    std::vector<VehicleDriver::Signal> seen;
    driver->signalHandler = [&](VehicleDriver::Signal s, const CarControls&) { seen.push_back(s); };
    // SignalsNow returns a record that matches the car's present signals, so driving with it
    // differs in nothing and the handler stays silent.
    CarControls same = driver->SignalsNow();
    driver->Drive(same, DriverKind::Player);
    EXPECT_TRUE(seen.empty());
    CarControls off = same;
    off.horn = false;
    off.indicators = Indicators::All;
    driver->Drive(off, DriverKind::Player);
    // Lights did not change and are not reported. The two that did arrive in one Drive call, horn
    // before indicators.
    EXPECT_EQ(seen, (std::vector{VehicleDriver::Signal::Horn, VehicleDriver::Signal::Indicators}));
    EXPECT_TRUE(car->signals().hornOn) << "the handler decides; the driver set nothing itself";
}

// The callback also fires for Release, which counts as a record with the controls at zero and
// carries the kind it was given. A recorder therefore sees the moment of letting go and not just a
// gap.
TEST_F(DriverTest, EveryAppliedRecordIsSeenWithItsDriver) {
    std::vector<std::pair<CarControls, DriverKind>> recorded;
    driver->onDriven = [&](const CarControls& c, DriverKind who) { recorded.emplace_back(c, who); };
    driver->Drive({.throttle = 1}, DriverKind::Network);
    driver->Release(DriverKind::Replay);
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_FLOAT_EQ(recorded[0].first.throttle, 1);
    EXPECT_EQ(recorded[0].second, DriverKind::Network);
    EXPECT_FLOAT_EQ(recorded[1].first.throttle, 0) << "letting go releases the pedals";
    EXPECT_FLOAT_EQ(car->throttleInput(), 0);
}

// The keys of the table, read as the player's input reads them.
TEST_F(DriverTest, BindingsReadKeysAndTheScriptedAxisBeforeTheDevice) {
    using engine::Input;
    // Steer reads the scripted "steer" axis first and falls back to "Horizontal", while MoveX
    // reads "Horizontal" directly. With both injected, 0.25 and -0.5 show which source each action
    // used.
    Input::InjectKeyDown("PageUp");
    Input::InjectAxis("steer", 0.25f);
    Input::InjectAxis("Horizontal", -0.5f);
    Frames(1);
    EXPECT_TRUE(ActionDown(InputAction::ShiftUp));
    EXPECT_TRUE(ActionHeld(InputAction::ShiftUp));
    EXPECT_FALSE(ActionDown(InputAction::ShiftDown));
    EXPECT_FLOAT_EQ(ActionAxis(InputAction::Steer), 0.25f) << "a script's hold wins";
    EXPECT_FLOAT_EQ(ActionAxis(InputAction::MoveX), -0.5f) << "walking has its own scripted axis";
    Input::InjectKeyUp("PageUp");
    Input::ClearInjectedAxis("steer");
    // As after the injections above, a tick comes before the reads. The key up now shows as
    // ActionUp, and with "steer" cleared the -0.5 still held on "Horizontal" reaches Steer.
    Frames(1);
    EXPECT_TRUE(ActionUp(InputAction::ShiftUp));
    EXPECT_FALSE(ActionHeld(InputAction::ShiftUp));
    EXPECT_FLOAT_EQ(ActionAxis(InputAction::Steer), -0.5f) << "else the device";
}

}  // namespace
}  // namespace game::test
