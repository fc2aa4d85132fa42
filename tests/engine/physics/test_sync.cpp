// Only what changed is brought into Bullet: static colliders that never move are never looked
// at again, yet every pose, parent, layer or field change made from code is picked up.
#include <functional>

#include "PhysicsFixture.h"
#include "engine/physics/Physics.h"

namespace engine::test {
namespace {

float DistanceAhead(Vector3 from = {0, 0, 0}) {
    auto hit = Physics::Raycast(from, Vector3::forward(), 100, LayerMask::GetMask("Default"),
                                QueryTriggerInteraction::Ignore);
    return hit ? hit->distance : -1.0f;
}

TEST_F(PhysicsTest, AStepLooksOnlyAtWhatMoved) {
    Ground();
    for (int i = 0; i < 50; ++i) Box("Static", {float(i) * 3 - 75, 0.5f, 40}, {1, 1, 1});
    GameObject* crate = Box("Crate", {0, 2, 0}, {1, 1, 1});
    crate->AddComponent<Rigidbody>();
    Steps(2);
    // After a step only the falling crate (its body and its collider) waits for the next sync.
    EXPECT_LE(PhysicsWorld::Get().pendingCount(), 2u);
    Steps(100);
    EXPECT_LE(PhysicsWorld::Get().pendingCount(), 2u);
}

TEST_F(PhysicsTest, ChangesMadeFromCodeAreAllPickedUp) {
    GameObject* holder = GameObject::Create("Holder");
    GameObject* wall = Box("Wall", {0, 0, 10}, {4, 4, 1}, holder->transform());
    Steps(1);
    EXPECT_NEAR(DistanceAhead(), 9.5f, 1e-3f);

    struct Case {
        const char* what;
        std::function<void()> change;
        float distance;
    };
    auto* box = wall->GetComponent<BoxCollider>();
    GameObject* other = GameObject::Create("Other");
    other->transform()->SetPosition({0, 0, 2});
    const Case cases[] = {
        {"own pose",
         [&] {
             wall->transform()->SetPosition({0, 0, 20});
         },
         19.5f},
        {"parent's pose",
         [&] {
             holder->transform()->SetPosition({0, 0, -5});
         },
         14.5f},
        {"new parent", [&] { wall->transform()->SetParent(other->transform(), false); }, 21.5f},
        {"parent's scale",
         [&] {
             other->transform()->SetLocalScale({1, 1, 2});
         },
         41.0f},
        {"layer", [&] { wall->SetLayer(Layer("Water")); }, -1.0f},
        {"layer back", [&] { wall->SetLayer(0); }, 41.0f},
        {"size, told",
         [&] {
             box->size = {4, 4, 3};
             box->FieldsChanged();
         },
         39.0f},
        {"trigger, told",
         [&] {
             box->isTrigger = true;
             box->FieldsChanged();
         },
         -1.0f},
    };
    for (const Case& c : cases) {
        c.change();
        Steps(1);
        EXPECT_NEAR(DistanceAhead(), c.distance, 1e-3f) << c.what;
    }
}

TEST_F(PhysicsTest, ABodyAddedLaterTakesItsChildCollidersAlong) {
    Ground();
    GameObject* cart = GameObject::Create("Cart");
    cart->transform()->SetPosition({0, 3, 0});
    Box("Bed", {0, 3, 0}, {2, 0.5f, 2}, cart->transform());
    Steps(5);
    EXPECT_NEAR(cart->transform()->position().y, 3.0f, 1e-4f) << "static without a body";
    auto* rb = cart->AddComponent<Rigidbody>();
    Steps(60);
    EXPECT_LT(cart->transform()->position().y, 0.5f) << "falls onto the ground with its bed";
    EXPECT_GT(cart->transform()->position().y, 0.1f);
    rb->SetEnabled(false);  // the bed is static again where it lies
    float y = cart->transform()->position().y;
    Steps(10);
    EXPECT_NEAR(cart->transform()->position().y, y, 1e-4f);
    EXPECT_NEAR(DistanceAhead({0, y, -10}), 9.0f, 1e-2f);
}

// A body's triggers share one Bullet object, yet each still counts as itself: its own events,
// its own ray hits, its own place when moved on the body.
TEST_F(PhysicsTest, TriggersOnABodyStillReportOneByOne) {
    GameObject* cart = GameObject::Create("Cart");
    auto* rb = cart->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    cart->AddComponent<BoxCollider>()->size = {2, 1, 4};
    auto sensor = [&](const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name, cart->transform());
        go->transform()->SetLocalPosition(at);
        auto* sphere = go->AddComponent<SphereCollider>();
        sphere->radius = 0.5f;
        sphere->isTrigger = true;
        return go;
    };
    GameObject* front = sensor("Front", {0, 0, 3});
    GameObject* back = sensor("Back", {0, 0, -3});
    GameObject* post = Box("Post", {0, 0, 10}, {1, 1, 1});
    auto* heard = post->AddComponent<Recorder>();
    Steps(1);

    auto hit = Physics::Raycast({0, 0, -10}, Vector3::forward(), 100, Physics::AllLayers,
                                QueryTriggerInteraction::Collide);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), back) << "the nearer trigger, not the set";

    rb->MovePosition({0, 0, 6.5f});  // the front sensor reaches the post, the back one not
    Steps(2);
    EXPECT_EQ(heard->log, (std::vector<std::string>{"Enter:Front"}));
    back->transform()->SetLocalPosition({0, 0, 3.5f});  // moved on the body: reaches it too
    Steps(2);
    EXPECT_EQ(heard->log, (std::vector<std::string>{"Enter:Front", "Enter:Back"}));
    front->GetComponent<SphereCollider>()->SetEnabled(false);  // silent, the other stays
    rb->MovePosition({0, 0, 0});
    Steps(2);
    EXPECT_EQ(heard->log, (std::vector<std::string>{"Enter:Front", "Enter:Back", "Exit:Back"}));
}

}  // namespace
}  // namespace engine::test
