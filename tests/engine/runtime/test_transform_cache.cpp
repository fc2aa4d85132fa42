// World poses are cached: every read after a change to the transform or any parent sees the
// change, stamps move on exactly when a pose may have changed, and listeners hear of changes.
#include <cmath>

#include "RuntimeFixture.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Pose of a point walked up the parent chain by hand, the reference for the cache.
Vector3 WalkUp(const Transform* t, Vector3 p) {
    for (; t; t = t->parent())
        p = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), p);
    return p;
}

struct Recording : TransformListener {
    std::vector<unsigned> changes;
    void OnTransformChanged(Transform&, unsigned change, const Transform&) override {
        changes.push_back(change);
    }
};

}  // namespace

TEST_F(RuntimeTest, CachedWorldPosesFollowEveryChangeUpTheChain) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a->transform());
    GameObject* c = GameObject::Create("C", b->transform());
    Transform* ta = a->transform();
    Transform* tb = b->transform();
    Transform* tc = c->transform();
    tb->SetLocalPosition({1, 2, 3});
    tb->SetLocalScale({2, 1, 0.5f});
    tc->SetLocalPosition({0, 0, 4});
    tc->SetLocalEulerAngles({0, 90, 0});
    // Read (fill the caches), then change only the root: every level must follow.
    Vector3 before = tc->position();
    ta->SetLocalEulerAngles({0, 30, 10});
    ta->SetLocalPosition({5, 0, -2});
    Vector3 after = tc->position();
    EXPECT_NE(before, after);
    ExpectNear(after, WalkUp(tc, {}), "position after the root moved");
    ExpectNear(tc->TransformPoint({1, 1, 1}), WalkUp(tc, {1, 1, 1}), "TransformPoint");
    ExpectNear(tc->lossyScale(), {2, 1, 0.5f}, "lossy scale");
    Quaternion r = ta->localRotation() * tb->localRotation() * tc->localRotation();
    EXPECT_NEAR(std::fabs(Quaternion::Dot(tc->rotation(), r)), 1.0f, 1e-5f);
    // The inverse undoes it, non-uniform scale included; a point set in world space lands there.
    Vector3 p{3, -1, 7};
    ExpectNear(tc->TransformPoint(tc->InverseTransformPoint(p)), p, "inverse round trip");
    ExpectNear(tb->TransformVector(tb->InverseTransformVector(p)), p, "vector round trip");
    tc->SetPosition(p);
    ExpectNear(tc->position(), p, "SetPosition under a scaled parent");
    // Re-parenting with the world pose kept, then without.
    tc->SetParent(ta, true);
    ExpectNear(tc->position(), p, "kept across SetParent");
    tc->SetParent(nullptr, false);
    ExpectNear(tc->position(), tc->localPosition(), "a root's world pose is its local pose");
}

TEST_F(RuntimeTest, AZeroScaleMapsToZeroInsteadOfInfinity) {
    GameObject* a = GameObject::Create("A");
    a->transform()->SetLocalScale({0, 1, 1});
    Vector3 local = a->transform()->InverseTransformPoint({3, 2, 1});
    EXPECT_EQ(local.x, 0.0f);
    EXPECT_NEAR(local.y, 2.0f, 1e-6f);
}

TEST_F(RuntimeTest, ChangeStampsMoveOnOnlyWhenAPoseChanges) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a->transform());
    uint64_t sa = a->transform()->changeStamp(), sb = b->transform()->changeStamp();
    EXPECT_EQ(a->transform()->changeStamp(), sa) << "reading is not a change";
    b->transform()->SetLocalPosition({1, 0, 0});
    EXPECT_EQ(a->transform()->changeStamp(), sa) << "a child's change leaves the parent alone";
    EXPECT_NE(b->transform()->changeStamp(), sb);
    sb = b->transform()->changeStamp();
    // Two changes of the parent with no read between: the child still sees a new stamp.
    a->transform()->SetLocalPosition({0, 1, 0});
    a->transform()->SetLocalPosition({0, 2, 0});
    EXPECT_NE(b->transform()->changeStamp(), sb);
    EXPECT_NEAR(b->transform()->position().y, 2.0f, 1e-6f);
}

TEST_F(RuntimeTest, ListenersHearOfPoseParentAndLayerChangesOfTheirTransform) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a->transform());
    GameObject* other = GameObject::Create("Other");
    Recording heard;
    heard.Watch(b->transform());
    b->transform()->position();
    a->transform()->SetLocalPosition({1, 0, 0});
    ASSERT_EQ(heard.changes.size(), 1u) << "a parent's move reaches the child's listener";
    EXPECT_EQ(heard.changes[0], TransformListener::kPose);
    a->transform()->SetLocalPosition({2, 0, 0});  // nobody read the pose since: told again
    b->transform()->SetParent(other->transform());
    b->SetLayer(5);
    b->SetLayer(5);  // unchanged: no call
    const std::vector<unsigned> expected{TransformListener::kPose, TransformListener::kPose,
                                         TransformListener::kPose, TransformListener::kParent,
                                         TransformListener::kLayer};
    EXPECT_EQ(heard.changes, expected);
    // A listener that outlives its transform is simply left watching nothing.
    DestroyImmediate(b);
    Frames(1);  // memory goes at the frame's end
    EXPECT_EQ(heard.watched(), nullptr);
}

// A moving root whose parts are read now and then (a car: its wheels each step, a lamp once in
// a while): whichever part is read after any sequence of moves sees the last one.
TEST_F(RuntimeTest, PartsReadNowAndThenOfAMovingRootSeeItsLastMove) {
    GameObject* root = GameObject::Create("Root");
    Transform* r = root->transform();
    Transform* arm = GameObject::Create("Arm", r)->transform();
    Transform* hand = GameObject::Create("Hand", arm)->transform();
    Transform* lamp = GameObject::Create("Lamp", r)->transform();
    arm->SetLocalPosition({1, 0, 0});
    hand->SetLocalPosition({0, 1, 0});
    lamp->SetLocalPosition({0, 0, 1});
    // Which part is read after each move of the root (several moves unread in a row too).
    const std::vector<std::vector<Transform*>> reads = {
        {hand}, {}, {}, {arm}, {hand, lamp}, {}, {lamp}, {hand}, {arm}, {}, {hand, arm, lamp}};
    for (size_t i = 0; i < reads.size(); ++i) {
        r->SetPositionAndRotation({static_cast<float>(i), 0, 2.0f * static_cast<float>(i)},
                                  Quaternion::Euler(0, 30.0f * static_cast<float>(i), 0));
        for (Transform* t : reads[i]) ExpectNear(t->position(), WalkUp(t, {}), "after a move");
    }
    for (Transform* t : {arm, hand, lamp}) ExpectNear(t->position(), WalkUp(t, {}), "at the end");
}
