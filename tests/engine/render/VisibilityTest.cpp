// Renderers become visible and invisible once per change, by frustum, mask and cull distance.
#include <cmath>

#include "RenderTestFixture.h"

namespace engine::test {
namespace {

// Counts the visibility messages its object receives.
struct VisibilityProbe : Component {
    int shown = 0, hidden = 0;
    void OnBecameVisible() override { ++shown; }
    void OnBecameInvisible() override { ++hidden; }
};

struct Box {
    GameObject* go;
    Renderer* renderer;
    VisibilityProbe* probe;
};

Box MakeBox(Vector3 at, int layer = 0) {
    GameObject* go = CreatePrimitive(PrimitiveType::Cube, "Box");
    go->SetLayer(layer);
    go->transform()->SetPosition(at);
    return {go, go->GetComponent<Renderer>(), go->AddComponent<VisibilityProbe>()};
}

TEST_F(RenderTest, VisibilityEventsFireOnceOnEnteringAndOnceOnLeaving) {
    Box box = MakeBox({0, 0, 20});
    Box behind = MakeBox({0, 0, -20});
    int changes = 0;
    box.renderer->visibilityChanged.Subscribe(nullptr, [&](bool) { ++changes; });
    Frames(3);
    EXPECT_TRUE(box.renderer->isVisible());
    EXPECT_EQ(box.probe->shown, 1);
    EXPECT_EQ(box.probe->hidden, 0);
    EXPECT_FALSE(behind.renderer->isVisible());
    EXPECT_EQ(behind.probe->shown, 0);

    camera->transform()->SetEulerAngles({0, 180, 0});  // turn round
    Frames(3);
    EXPECT_FALSE(box.renderer->isVisible());
    EXPECT_EQ(box.probe->shown, 1);
    EXPECT_EQ(box.probe->hidden, 1);
    EXPECT_EQ(behind.probe->shown, 1);
    EXPECT_EQ(changes, 2);
}

TEST_F(RenderTest, ABoxAcrossTheViewEdgeIsVisibleAndOneJustOutsideIsNot) {
    // The boxes span 9.5 .. 10.5 m in depth, where the view's half width is 9.75 .. 10.78 m.
    Box straddling = MakeBox({10.5f, 0, 10});  // spans 10.0 .. 11.0 across
    Box outside = MakeBox({11.5f, 0, 10});     // spans 11.0 .. 12.0 across
    Box beyondFar = MakeBox({0, 0, 1001});
    Frames();
    EXPECT_TRUE(straddling.renderer->isVisible());
    EXPECT_FALSE(outside.renderer->isVisible());
    EXPECT_FALSE(beyondFar.renderer->isVisible());
}

TEST_F(RenderTest, LayerCullDistancesAndTheCullingMaskHideRenderers) {
    constexpr int kProps = 9;
    Box nearProp = MakeBox({0, 0, 40}, kProps);
    Box farProp = MakeBox({30, 0, 60}, kProps);  // 60 m deep, 67 m away
    Box farOther = MakeBox({0, 0, 60});
    camera->layerCullDistances[kProps] = 65;
    Frames();
    EXPECT_TRUE(nearProp.renderer->isVisible());
    EXPECT_TRUE(farProp.renderer->isVisible()) << "planar: measured along the view";
    EXPECT_TRUE(farOther.renderer->isVisible());

    camera->layerCullSpherical = true;
    Frames();
    EXPECT_FALSE(farProp.renderer->isVisible()) << "spherical: straight-line distance";
    EXPECT_EQ(farProp.probe->hidden, 1);

    camera->cullingMask.value = ~(1 << kProps);
    Frames();
    EXPECT_FALSE(nearProp.renderer->isVisible());
    EXPECT_TRUE(farOther.renderer->isVisible());
}

TEST_F(RenderTest, HiddenDisabledOrUnseenRenderersAreInvisible) {
    Box box = MakeBox({0, 0, 20});
    Frames();
    ASSERT_TRUE(box.renderer->isVisible());
    box.renderer->SetEnabled(false);
    EXPECT_FALSE(box.renderer->isVisible());
    EXPECT_EQ(box.probe->hidden, 1);
    box.renderer->SetEnabled(true);
    Frames();
    EXPECT_EQ(box.probe->shown, 2);
    camera->SetEnabled(false);  // no camera sees anything
    Frames();
    EXPECT_FALSE(box.renderer->isVisible());
    EXPECT_EQ(box.probe->hidden, 2);
}

TEST_F(RenderTest, AVisibilityHandlerMayDestroyItsObject) {
    struct SelfDestruct : Component {
        void OnBecameVisible() override { DestroyImmediate(gameObject()); }
    };
    Box box = MakeBox({0, 0, 20});
    Ref<GameObject> ref(box.go);
    box.go->AddComponent<SelfDestruct>();
    Box other = MakeBox({1, 0, 20});
    Frames(2);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(other.renderer->isVisible());
}

TEST_F(RenderTest, OnlyRenderersSomebodyListensToAreCulledEachFrame) {
    // Plain boxes: nothing listens, so nothing is culled per frame, yet isVisible still answers.
    GameObject* plain = CreatePrimitive(PrimitiveType::Cube, "Plain");
    plain->transform()->SetPosition({0, 0, 20});
    Frames(2);
    EXPECT_EQ(RenderSystem::Get().trackedCount(), 0u);
    EXPECT_TRUE(plain->GetComponent<Renderer>()->isVisible());
    plain->transform()->SetPosition({0, 0, -20});
    EXPECT_FALSE(plain->GetComponent<Renderer>()->isVisible());

    // A listener joining later, as a component or as a subscriber, starts the events.
    VisibilityProbe* probe = plain->AddComponent<VisibilityProbe>();
    GameObject* watched = CreatePrimitive(PrimitiveType::Cube, "Watched");
    watched->transform()->SetPosition({1, 0, 20});
    int changes = 0;
    auto& event = watched->GetComponent<Renderer>()->visibilityChanged;
    ListenerId id = event.Subscribe(nullptr, [&](bool) { ++changes; });
    Frames();
    EXPECT_EQ(RenderSystem::Get().trackedCount(), 2u);
    EXPECT_EQ(changes, 1);
    event.Unsubscribe(id);  // `changes` goes before the world does
    plain->transform()->SetPosition({0, 0, 20});
    Frames();
    EXPECT_EQ(probe->shown, 1);
}

// A listening renderer that leaves and comes back (a lamp switched, smoke shown again) is
// culled again at once, and only once, among renderers that come and go around it.
TEST_F(RenderTest, AListeningRendererThatComesBackIsCulledAgainOnce) {
    GameObject* lamp = CreatePrimitive(PrimitiveType::Cube, "Lamp");
    lamp->transform()->SetPosition({0, 0, 20});
    VisibilityProbe* probe = lamp->AddComponent<VisibilityProbe>();
    Frames();
    EXPECT_EQ(probe->shown, 1);
    auto* r = lamp->GetComponent<Renderer>();
    for (int i = 0; i < 3; ++i) {
        r->SetEnabled(false);
        CreatePrimitive(PrimitiveType::Sphere, "Puff")->transform()->SetPosition({0, 0, 20});
        Frames();
        EXPECT_EQ(RenderSystem::Get().trackedCount(), 0u);
        r->SetEnabled(true);
        EXPECT_EQ(RenderSystem::Get().trackedCount(), 1u) << "back in the culled list at once";
        Frames();
    }
    EXPECT_EQ(probe->shown, 4) << "seen again after each return";
    EXPECT_EQ(RenderSystem::Get().renderers().size(), 4u);
}

TEST_F(RenderTest, CachedBoundsFollowAParentThatMoves) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* box = CreatePrimitive(PrimitiveType::Cube, "Box");
    box->transform()->SetParent(parent->transform(), false);
    box->transform()->SetLocalScale({2, 2, 2});
    Renderer* r = box->GetComponent<Renderer>();
    EXPECT_EQ(r->bounds().extents, Vector3(1, 1, 1));
    parent->transform()->SetPosition({5, 0, 0});
    parent->transform()->SetEulerAngles({0, 45, 0});
    Bounds b = r->bounds();
    EXPECT_NEAR(b.center.x, 5.0f, 1e-5f);
    EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 1e-4f) << "a turned box has a wider world box";
    box->GetComponent<MeshFilter>()->primitive = PrimitiveType::Plane;  // 10 x 10 m
    EXPECT_GT(r->bounds().extents.x, 10.0f) << "a new mesh is picked up too";
}

}  // namespace
}  // namespace engine::test
