// Recycled objects draw a new look each time they are shown; bad indices and empty lists leave
// the look alone; the render order goes to the shared material.
#include "LifeFixture.h"
#include "engine/render/Renderer.h"
#include "game/citylife/RandomLooks.h"

namespace game::test {
namespace {

// Wakes look components on objects that carry a mesh filter and a renderer, then reads the
// renderer's materials to see what changed. The random looks and the render queue are set up while
// the object is inactive, because they are applied when it is shown and a field set later would
// miss that moment. Hiding and showing the object again plays the part of recycling. EmitRenderer
// is queried on a live object instead and answers from its current fields.
engine::GameObject* Drawn(const char* name) {
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<engine::MeshFilter>();
    go->AddComponent<engine::MeshRenderer>();
    return go;
}

TEST_F(LifeTest, ReshownObjectDrawsANewColourFromItsGradient) {
    auto* go = Drawn("Walker");
    go->SetActive(false);
    auto* look = go->AddComponent<RandomColorRenderer>();
    // The keys run from pure red at 0 to pure blue at 1, so a blend keeps red plus blue at 1: a
    // quarter of the way gives 0.75 and 0.25. The loop can check that sum without knowing what was
    // drawn.
    look->randomGradient.keys = {{0, engine::Color{1, 0, 0, 1}}, {1, engine::Color{0, 0, 1, 1}}};
    std::vector<float> reds;
    for (int i = 0; i < 6; ++i) {
        go->SetActive(true);
        engine::Color c = go->GetComponent<engine::Renderer>()->materials()[0]->color();
        EXPECT_EQ(c, look->lastColor);
        EXPECT_NEAR(c.r + c.b, 1.0f, 1e-4f) << "a colour of the gradient";
        reds.push_back(c.r);
        go->SetActive(false);
    }
    // Once sorted, last minus first is the spread of the six draws.
    std::sort(reds.begin(), reds.end());
    EXPECT_GT(reds.back() - reds.front(), 0.05f) << "not the same colour every time";
}

TEST_F(LifeTest, SingleTextureIsAlwaysTheOneSet) {
    auto* go = Drawn("Sign");
    go->SetActive(false);
    auto* look = go->AddComponent<RandomTextureRenderer>();
    look->textures = {"poster_a"};
    for (int i = 0; i < 3; ++i) {
        go->SetActive(true);
        EXPECT_EQ(go->GetComponent<engine::Renderer>()->materials()[0]->mainTexture(), "poster_a");
        go->SetActive(false);
    }
}

TEST_F(LifeTest, OutOfRangeIndexEmptyListOrNoRendererLeaveTheLookAlone) {
    auto* go = Drawn("Prop");
    auto* renderer = go->GetComponent<engine::Renderer>();
    const engine::Color before = renderer->materials()[0]->color();
    go->SetActive(false);
    // The components share one object and wake together, so a single one that wrote despite its
    // bad index or empty list would fail the comparison below.
    go->AddComponent<RandomColorRenderer>()->material = 3;
    go->AddComponent<RandomTextureRenderer>();  // no textures
    auto* negative = go->AddComponent<RandomTextureRenderer>();
    negative->textures = {"x"};
    negative->materialIndex = -1;
    go->SetActive(true);
    EXPECT_EQ(renderer->materials()[0]->color(), before);
    EXPECT_EQ(renderer->materials()[0]->mainTexture(), "");

    // This object is already active, so the components wake as they are added, with no renderer to
    // write to. Getting past these lines is itself the check.
    auto* bare = engine::GameObject::Create("Bare");
    bare->AddComponent<RandomColorRenderer>();
    bare->AddComponent<MaterialRenderQueue>();
    EXPECT_FALSE(bare->GetComponent<EmitRenderer>());
    EXPECT_EQ(bare->AddComponent<EmitRenderer>()->material(), nullptr);
}

TEST_F(LifeTest, RenderQueueGoesToTheSharedMaterial) {
    auto* a = Drawn("A");
    auto shared = a->GetComponent<engine::Renderer>()->sharedMaterial();
    ASSERT_TRUE(shared);
    auto* b = Drawn("B");
    // Both renderers now hold the same material object. If the component wrote to a private copy,
    // b would still show the old queue.
    b->GetComponent<engine::Renderer>()->SetSharedMaterial(shared);
    a->SetActive(false);
    a->AddComponent<MaterialRenderQueue>()->renderQueue = 3100;
    a->SetActive(true);
    EXPECT_EQ(shared->renderQueue, 3100);
    EXPECT_EQ(b->GetComponent<engine::Renderer>()->sharedMaterial()->renderQueue, 3100);
}

TEST_F(LifeTest, EmitRendererGivesTheOwnOrTheSharedMaterial) {
    auto* go = Drawn("Lamp");
    auto* emit = go->AddComponent<EmitRenderer>();
    auto* renderer = go->GetComponent<engine::Renderer>();
    emit->useSharedMaterial = true;
    EXPECT_EQ(emit->material(), renderer->sharedMaterial());
    emit->useSharedMaterial = false;
    EXPECT_EQ(emit->material(), renderer->materials()[0]);
    // The renderer has one material, so 1 is the first index out of range, and the answer is null.
    emit->materialIndex = 1;
    EXPECT_EQ(emit->material(), nullptr);
}

}  // namespace
}  // namespace game::test
