// Raycast wheels: a body on four wheels sits on its springs, drives and brakes.
#include "PhysicsFixture.h"

#include "engine/physics/WheelCollider.h"

namespace engine::test {

namespace {
// The pointers do not own anything; the objects belong to the world. Wheels are kept in the order
// of the corners in MakeCart: front left, front right, rear left, rear right. Tests rely on 0 and
// 1 being the front pair.
struct Cart {
    Rigidbody* body;
    std::vector<WheelCollider*> wheels;
};

Cart MakeCart(Vector3 at) {
    GameObject* car = GameObject::Create("Cart");
    car->transform()->SetPosition(at);
    auto* rb = car->AddComponent<Rigidbody>();
    rb->mass = 1000;
    car->AddComponent<BoxCollider>()->size = {1.8f, 0.5f, 4};
    Cart cart{rb, {}};
    // The wheelbase is 2.8 m and the track 1.6 m. The wheel mounts lie just below the chassis box,
    // whose underside is at -0.25.
    const Vector3 corners[] = {
        {-0.8f, -0.3f, 1.4f}, {0.8f, -0.3f, 1.4f}, {-0.8f, -0.3f, -1.4f}, {0.8f, -0.3f, -1.4f}};
    for (const Vector3& c : corners) {
        GameObject* w = GameObject::Create("Wheel", car->transform());
        w->transform()->SetLocalPosition(c);
        auto* wheel = w->AddComponent<WheelCollider>();
        wheel->radius = 0.35f;
        wheel->suspensionDistance = 0.3f;
        wheel->spring = 40000;
        wheel->damper = 4000;
        cart.wheels.push_back(wheel);
    }
    return cart;
}
}  // namespace

TEST_F(PhysicsTest, BodyOnFourWheelsSitsOnItsSuspension) {
    Ground();
    Cart cart = MakeCart({0, 1.0f, 0});
    // The cart is dropped from 1 m, so it needs time to stop bouncing before forces and heights
    // are measured.
    Steps(150);
    for (auto* w : cart.wheels) {
        EXPECT_TRUE(w->isGrounded());
        WheelCollider::WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_EQ(hit.collider->gameObject()->name(), "Ground");
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
        // Four springs carry the weight.
        EXPECT_NEAR(hit.force, 1000 * 9.81f / 4, 300.0f);
        Vector3 p;
        Quaternion q;
        w->GetWorldPose(p, q);
        EXPECT_NEAR(p.y, 0.35f, 0.02f);  // wheel centre one radius above the ground
    }
    EXPECT_LT(cart.body->velocity().magnitude(), 0.05f);
    // The chassis hangs above the wheels, not on its box.
    EXPECT_GT(cart.body->transform()->position().y, 0.6f);
}

TEST_F(PhysicsTest, MotorTorqueRollsForwardAndBrakeTorqueStops) {
    Ground();
    Cart cart = MakeCart({0, 1.0f, 0});
    Steps(50);
    for (auto* w : cart.wheels) w->motorTorque = 600;
    Steps(150);
    float speed = cart.body->localVelocity().z;
    EXPECT_GT(speed, 3.0f);
    EXPECT_GT(cart.body->transform()->position().z, 3.0f);
    // Equal torque on all four wheels must not pull the cart sideways.
    EXPECT_NEAR(cart.body->transform()->position().x, 0.0f, 0.2f);
    EXPECT_GT(cart.wheels[0]->rpm(), 50.0f);

    for (auto* w : cart.wheels) {
        // The torque stays set until it is changed, so the motor has to be cut or it would work
        // against the brakes.
        w->motorTorque = 0;
        w->brakeTorque = 3000;
    }
    Steps(150);
    EXPECT_LT(cart.body->velocity().magnitude(), 0.1f);
    EXPECT_NEAR(cart.wheels[0]->rpm(), 0.0f, 1.0f);
}

TEST_F(PhysicsTest, PositiveSteerAngleTurnsRight) {
    Ground();
    Cart cart = MakeCart({0, 1.0f, 0});
    Steps(50);
    for (auto* w : cart.wheels) w->motorTorque = 400;
    cart.wheels[0]->steerAngle = cart.wheels[1]->steerAngle = 20;
    Steps(150);
    EXPECT_GT(cart.body->transform()->position().x, 0.5f);
    // The two bounds together rule out a left turn however the angle is given: 20 degrees to the
    // left fails the first as -20 and the second as 340.
    EXPECT_GT(cart.body->transform()->eulerAngles().y, 5.0f);
    EXPECT_LT(cart.body->transform()->eulerAngles().y, 180.0f);
}

TEST_F(PhysicsTest, DisabledWheelsLeaveTheRig) {
    Ground();
    Cart cart = MakeCart({0, 1.0f, 0});
    Steps(20);
    // The wheels are switched off after the cart has landed on them, so it has to drop onto its
    // box, whose centre then lies half its height, 0.25, above the ground.
    for (auto* w : cart.wheels) w->SetEnabled(false);
    Steps(100);
    EXPECT_FALSE(cart.wheels[0]->isGrounded());
    // Without wheels the box rests on its own collider.
    EXPECT_NEAR(cart.body->transform()->position().y, 0.25f, 0.05f);
}

TEST_F(PhysicsTest, AParkedCartSleepsOnItsWheelsAndWakesToDrive) {
    Ground();
    Cart cart = MakeCart({0, 1.0f, 0});
    Steps(400);  // settled, then still for longer than Bullet waits before sleeping
    ASSERT_TRUE(cart.body->IsSleeping());
    const float y = cart.body->transform()->position().y;
    Steps(50);
    // Compared exactly, without a tolerance: even a tiny creep on the springs would show that the
    // body is still being simulated.
    EXPECT_EQ(cart.body->transform()->position().y, y) << "asleep, it stays where it rests";
    for (auto* w : cart.wheels) {
        WheelCollider::WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit)) << "a sleeping cart still stands on its wheels";
        EXPECT_NEAR(hit.force, 1000 * 9.81f / 4, 300.0f);
    }
    // No WakeUp here: setting the torque must be enough to wake the sleeping cart.
    for (auto* w : cart.wheels) w->motorTorque = 600;
    Steps(100);
    EXPECT_FALSE(cart.body->IsSleeping());
    EXPECT_GT(cart.body->transform()->position().z, 1.0f);
}

// A wheel moved on its body from code hangs at its new place from the next step on.
TEST_F(PhysicsTest, AWheelMovedOnItsBodyHangsThereFromTheNextStep) {
    Ground();
    Cart cart = MakeCart({0, 1.0f, 0});
    Steps(150);
    // The y of the forward vector is the sine of the pitch: 0 is level, and negative means the
    // nose points down.
    const float level = (cart.body->transform()->rotation() * Vector3::forward()).y;
    EXPECT_NEAR(level, 0.0f, 0.01f);
    for (int i = 0; i < 2; ++i) {  // the front pair hangs 0.2 m higher: the nose goes down
        Transform* t = cart.wheels[static_cast<size_t>(i)]->transform();
        t->SetLocalPosition(t->localPosition() + Vector3{0, 0.2f, 0});
    }
    cart.body->WakeUp();  // asleep by now
    Steps(100);
    float nose = (cart.body->transform()->rotation() * Vector3::forward()).y;
    // With the front mounts 0.2 m higher, the nose sinks by about that much over 2.8 m, a slope of
    // 0.2 / 2.8 = 0.07, which lies between the two bounds.
    EXPECT_LT(nose, -0.05f);
    EXPECT_GT(nose, -0.12f) << "about 0.2 m over the 2.8 m wheelbase";
}

}  // namespace engine::test
