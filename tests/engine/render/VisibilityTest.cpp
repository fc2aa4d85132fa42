// Renderers become visible and invisible once per change, by frustum, mask and cull distance.
#include <cmath>
#include <vector>

#include "RenderTestFixture.h"
#include "engine/render/VisibilityIndex.h"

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

// The culled renderers sit in a grid of the ground plan: whatever the camera does, what the
// events report must be what an exact test of every renderer says.
TEST_F(RenderTest, CulledRenderersSpreadOverTheWorldMatchAnExactTestOfEach) {
    std::vector<Box> boxes;
    uint32_t seed = 12345;
    auto next = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 400; ++i) {
        Box b = MakeBox({next(-1200, 1200), next(-5, 30), next(-1200, 1200)}, i % 3);
        // Some long ones (wider than a cell), some thin, a few tall.
        b.go->transform()->SetLocalScale(
            {i % 17 == 0 ? 90.0f : next(0.2f, 6), next(0.2f, 12), next(0.2f, 6)});
        b.go->transform()->SetEulerAngles({0, next(0, 360), 0});
        boxes.push_back(b);
    }
    GameObject* moving = GameObject::Create("Mover");
    for (int i = 0; i < 20; ++i) {
        Box b = MakeBox({next(-50, 50), 0, next(-50, 50)});
        b.go->transform()->SetParent(moving->transform(), true);
        boxes.push_back(b);
    }
    camera->layerCullDistances[1] = 150;
    camera->farClipPlane = 900;
    struct Pose {
        Vector3 at, euler;
        bool spherical, orthographic;
    } poses[] = {
        {{0, 2, 0}, {0, 0, 0}, false, false},         {{0, 2, 0}, {0, 90, 0}, false, false},
        {{300, 50, -200}, {30, 200, 0}, true, false}, {{-900, 5, 900}, {0, 135, 0}, false, false},
        {{0, 400, 0}, {90, 0, 0}, false, true},       {{2000, 2, 2000}, {0, 225, 0}, false, false},
        {{10, 1, 10}, {-10, 315, 5}, true, false},
    };
    for (const Pose& pose : poses) {
        camera->transform()->SetPosition(pose.at);
        camera->transform()->SetEulerAngles(pose.euler);
        camera->layerCullSpherical = pose.spherical;
        camera->orthographic = pose.orthographic;
        camera->orthographicSize = 300;
        moving->transform()->SetPosition(pose.at + camera->transform()->forward() * 60.0f);
        Frames();
        int seen = 0;
        const ViewVolume view = ViewVolume::Of(*camera);
        for (const Box& b : boxes) {
            const bool exact = camera->CanSee(b.renderer->bounds(), b.go->layer());
            ASSERT_EQ(view.Sees(b.renderer->bounds(), b.go->layer()), exact) << "the drawer's test";
            ASSERT_EQ(b.renderer->isVisible(), exact) << b.go->transform()->position().x;
            ASSERT_EQ(b.probe->shown - b.probe->hidden, exact ? 1 : 0) << "one event per change";
            seen += exact;
        }
        EXPECT_GT(seen, 0);
    }
}

// Changes reach the objects in the order the renderers joined the culled list, as each frame's
// full test sent them.
TEST_F(RenderTest, VisibilityChangesGoOutInTheOrderTheRenderersCame) {
    std::vector<int> order;
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 6; ++i) {
        // Far apart (other cells), nearest last.
        GameObject* go = CreatePrimitive(PrimitiveType::Cube, "Box");
        go->transform()->SetPosition({(i % 2 ? 1.0f : -1.0f) * 10.0f * static_cast<float>(i), 0,
                                      400.0f - 60.0f * static_cast<float>(i)});
        go->GetComponent<Renderer>()->visibilityChanged.Subscribe(
            nullptr, [&order, i](bool v) { order.push_back(v ? i : -1 - i); });
        boxes.push_back(go);
    }
    Frames();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    order.clear();
    camera->transform()->SetEulerAngles({0, 180, 0});
    Frames();
    EXPECT_EQ(order, (std::vector<int>{-1, -2, -3, -4, -5, -6}));
    for (auto* go : boxes) go->GetComponent<Renderer>()->visibilityChanged.Clear();
}

// A renderer moved from code, through its parent or by a new mesh is placed again.
TEST_F(RenderTest, ARendererThatMovesOrChangesItsMeshIsFoundWhereItIsNow) {
    GameObject* parent = GameObject::Create("Parent");
    Box box = MakeBox({500, 0, 0});
    box.go->transform()->SetParent(parent->transform(), true);
    Box thin = MakeBox({0, 0, -3});
    Frames();
    EXPECT_FALSE(box.renderer->isVisible());
    parent->transform()->SetPosition({-500, 0, 30});  // the box now at (0, 0, 30)
    Frames();
    EXPECT_TRUE(box.renderer->isVisible());
    box.go->transform()->SetLocalPosition({2000, 0, 0});
    Frames();
    EXPECT_FALSE(box.renderer->isVisible());
    EXPECT_EQ(box.probe->shown, 1);
    EXPECT_EQ(box.probe->hidden, 1);

    // Behind the camera, until a 10 m plane reaches in front of it.
    EXPECT_FALSE(thin.renderer->isVisible());
    thin.go->GetComponent<MeshFilter>()->SetMesh(Mesh::Primitive(PrimitiveType::Plane));
    Frames();
    EXPECT_TRUE(thin.renderer->isVisible());
}

}  // namespace
}  // namespace engine::test
