// Car camera modes and the dashboard, on a car resting on the test track.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/vehicle/CarCamera.h"
#include "engine/vehicle/TestTrack.h"
#include "engine/vehicle/VehicleDashboard.h"
#include "engine/vehicle/VehicleSettings.h"

using namespace engine;

// Gives each test a new world with a track, one default car turned to face +x, and a camera
// already targeting it. The track is owned here, while car_ and cam_ are plain pointers to
// components living in the world.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        track_ = std::make_unique<TestTrack>();
        car_ = track_->SpawnCar(VehicleHandling{}, Vector3{0, 0, 0}, 90.0f);
        cam_ = GameObject::Create("CarCamera")->AddComponent<CarCamera>();
        cam_->SetTarget(car_);
    }
    void TearDown() override {
        // Released explicitly because the member would otherwise be destroyed with the fixture,
        // after the world has been reset.
        track_.reset();
        World::Reset();
    }
    std::unique_ptr<TestTrack> track_;
    VehicleController* car_ = nullptr;
    CarCamera* cam_ = nullptr;
};

TEST_F(CameraTest, ModesCycleAndRaiseTheChangeEvent) {
    std::vector<CarCameraMode> seen;
    cam_->onModeChanged.Subscribe(nullptr, [&](CarCameraMode m) { seen.push_back(m); });
    // Starting from Chase, four steps go once round the cycle and end on Chase, so the SetMode
    // that follows must add no fifth event.
    for (int i = 0; i < 4; ++i) cam_->NextMode();
    cam_->SetMode(CarCameraMode::Chase);  // already there
    EXPECT_EQ(seen, (std::vector<CarCameraMode>{CarCameraMode::Far, CarCameraMode::Hood,
                                                CarCameraMode::Interior, CarCameraMode::Chase}));
    EXPECT_EQ(CarCameraModeFromName("Interior"), CarCameraMode::Interior);
    // An unknown name falls back to Chase instead of failing.
    EXPECT_EQ(CarCameraModeFromName("junk"), CarCameraMode::Chase);
}

TEST_F(CameraTest, FollowsBehindAndSitsInsideInInteriorMode) {
    World::Get().Tick(0.02f);
    Transform* t = cam_->transform();
    // Measured in the car's own space, so "behind" is negative z whichever way the car faces.
    Vector3 local = car_->transform()->InverseTransformPoint(t->position());
    EXPECT_LT(local.z, -3.0f);  // behind the car (which faces +x)
    EXPECT_GT(local.y, 1.0f);
    cam_->SetMode(CarCameraMode::Interior);
    World::Get().Tick(0.02f);
    local = car_->transform()->InverseTransformPoint(t->position());
    EXPECT_NEAR(local.x, cam_->interiorOffset.x, 1e-3f);
    EXPECT_NEAR(local.z, cam_->interiorOffset.z, 1e-3f);
    EXPECT_GT(Vector3::Dot(t->forward(), car_->transform()->forward()), 0.99f);
}

TEST_F(CameraTest, DragOrbitsThenSwingsBack) {
    // A quarter of a degree per unit of drag: 360 x 0.25 = 90.
    cam_->OnDrag({360, 0});  // 90 degrees
    EXPECT_NEAR(cam_->orbitYaw(), 90.0f, 1e-3f);
    // A huge drag must stop at the pitch limit instead of carrying the camera over the car.
    cam_->OnDrag({0, -10000});
    EXPECT_LE(cam_->orbitPitch(), 60.0f);
    cam_->OnDrag({std::nanf(""), 0});
    EXPECT_NEAR(cam_->orbitYaw(), 90.0f, 1e-3f);
    // 250 ticks of 0.02 are 5 seconds. The exact comparison below needs the yaw to land on 0, not
    // merely approach it.
    for (int i = 0; i < 250; ++i) World::Get().Tick(0.02f);
    EXPECT_EQ(cam_->orbitYaw(), 0.0f);
}

TEST_F(CameraTest, DashboardReadsTheBoundCar) {
    auto* dash = GameObject::Create("Dash")->AddComponent<VehicleDashboard>();
    // Before a car is bound the dashboard must still answer: neutral for the gear, and -1 for fuel
    // while there is no fuelSource.
    EXPECT_EQ(dash->gearText(), "N");
    EXPECT_EQ(dash->fuel(), -1.0f);
    dash->Bind(car_);
    dash->Show();
    dash->fuelSource = [] { return 0.25f; };
    car_->StartEngine();
    for (int i = 0; i < 10; ++i) World::Get().Tick(0.02f);
    EXPECT_TRUE(dash->visible());
    EXPECT_GT(dash->rpm(), 0.0f);
    EXPECT_GT(dash->rpmFraction(), 0.0f);
    EXPECT_EQ(dash->gearText(), "1");
    EXPECT_EQ(dash->fuel(), 0.25f);
    car_->SetTopSpeed(0);
    EXPECT_EQ(dash->speedFraction(), 0.0f);  // no top speed: no division
    // After the next tick both the dashboard and the camera must have let go of the car. car_
    // itself is not cleared, so it must not be used past this point.
    Destroy(car_->gameObject());
    World::Get().Tick(0.02f);
    EXPECT_EQ(dash->car(), nullptr);
    EXPECT_EQ(cam_->target(), nullptr);
}

TEST_F(CameraTest, DashboardControlsHoldUntilReleasedAndHidingLetsGo) {
    GameObject* go = GameObject::Create("Driving Controls");
    auto* dash = go->AddComponent<VehicleDashboard>();
    dash->Bind(car_);
    dash->Show();
    dash->ThrottleInput(1.5f);  // clamped like a pedal
    // NaN counts as a released pedal, so the brake reads 0.
    dash->BrakeInput(std::nanf(""));
    dash->SteerLeft(true);
    dash->HandbrakeInput(true);
    EXPECT_EQ(dash->throttle(), 1.0f);
    EXPECT_EQ(dash->brake(), 0.0f);
    EXPECT_EQ(dash->steer(), -1.0f);
    dash->SteerRight(true);
    EXPECT_EQ(dash->steer(), 0.0f) << "both arrows cancel";
    EXPECT_TRUE(dash->anyControlHeld());
    // Nothing has been released by hand, so the checks below prove that Hide() itself drops the
    // held controls, and that it deactivates the dashboard's own object.
    dash->Hide();
    EXPECT_FALSE(go->activeSelf()) << "the controls go with the dashboard";
    EXPECT_FALSE(dash->anyControlHeld()) << "a hidden dashboard holds nothing";
    dash->Show();
    EXPECT_TRUE(go->activeSelf());
}

// The gear lever: with the automatic it is a selector (reverse at a standstill, first from
// reverse); without it, one gear at a time through neutral.
TEST_F(CameraTest, GearLeverSelectsReverseAndBack) {
    struct Case {
        bool automatic;
        std::vector<int> downs;  // gear after each ShiftDown from first
        std::vector<int> ups;    // then after each ShiftUp
    };
    // Both gearboxes' levers skip neutral: down from first at a standstill is reverse, up from
    // reverse is first.
    for (const Case& c : {Case{true, {-1, -1}, {1, 2}}, Case{false, {-1, -1}, {1, 2}}}) {
        // The second case starts in gear 2, where the first one ended, so the loop shifts from
        // either side until first is engaged.
        car_->automaticGear = c.automatic;
        while (car_->currentGear() != 1)
            car_->currentGear() < 1 ? car_->ShiftUp() : car_->ShiftDown();
        // Reverse is -1 and the lowest position, so the second ShiftDown stays there.
        for (int g : c.downs) {
            car_->ShiftDown();
            EXPECT_EQ(car_->currentGear(), g) << "automatic " << c.automatic;
        }
        for (int g : c.ups) {
            car_->ShiftUp();
            EXPECT_EQ(car_->currentGear(), g) << "automatic " << c.automatic;
        }
    }
}

TEST_F(CameraTest, ManualReverseDrivesBackwardOnThrottle) {
    // The settings are shared beyond this test, and a destructor restores them even when the
    // ASSERT below returns early.
    struct Restore {
        ~Restore() { VehicleSettings::Reset(); }
    } restore;
    VehicleSettings::Get().automaticReverse = false;  // the settings' manual gearbox
    car_->StartEngine();
    car_->ShiftDown();
    ASSERT_EQ(car_->gearText(), "R");
    Vector3 start = car_->transform()->position();
    // Kept from before the drive, so the distance is measured along the heading the car started
    // with.
    Vector3 forward = car_->transform()->forward();
    car_->SetInputs(1, 0, 0);
    // 150 ticks of 0.02 are 3 seconds of full throttle.
    for (int i = 0; i < 150; ++i) World::Get().Tick(0.02f);
    EXPECT_EQ(car_->gearText(), "R") << "throttle does not leave reverse";
    EXPECT_EQ(car_->direction(), -1);
    // Speed stays positive in reverse; the sign is carried by direction(), and the negative dot
    // product below confirms the car really moved back by more than 3 units.
    EXPECT_GT(car_->speed(), 5.0f);
    EXPECT_LT(Vector3::Dot(car_->transform()->position() - start, forward), -3.0f);
}
