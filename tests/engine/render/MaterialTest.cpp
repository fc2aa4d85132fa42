// Shared materials against a renderer's own copies, and the primitive meshes.
#include "RenderTestFixture.h"

namespace engine::test {
namespace {

// Checks when renderers share a material and when they get their own. Reading material() or
// materials() swaps a shared material for a private copy in the slot, while sharedMaterial()
// returns what the slot holds and copies nothing. Edits therefore reach either one renderer or
// every renderer that still shares the object. Further tests cover property defaults and copying,
// and the sizes of the primitive meshes.
TEST_F(RenderTest, MaterialCopyOnAccessLeavesOtherRenderersAlone) {
    auto paint = Material::Create("Standard");
    paint->name = "Paint";
    paint->SetColor(Color::red());
    Renderer* a = CreatePrimitive(PrimitiveType::Cube)->GetComponent<Renderer>();
    Renderer* b = CreatePrimitive(PrimitiveType::Cube)->GetComponent<Renderer>();
    a->SetSharedMaterial(paint);
    b->SetSharedMaterial(paint);

    // This read is what makes the copy: the slot of `a` now holds `own`, and the blue set next
    // stays off `paint` and `b`.
    MaterialPtr own = a->material();
    own->SetColor(Color::blue());
    EXPECT_NE(own, paint);
    EXPECT_EQ(own->name, "Paint (Instance)");
    EXPECT_EQ(a->material(), own) << "the copy is made once";
    EXPECT_EQ(a->sharedMaterial(), own) << "the copy now fills the slot";
    EXPECT_EQ(paint->color(), Color::red());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::red());

    // Through the shared material every renderer still using it changes.
    b->sharedMaterial()->SetColor(Color::green());
    Renderer* c = CreatePrimitive(PrimitiveType::Sphere)->GetComponent<Renderer>();
    c->SetSharedMaterial(paint);
    EXPECT_EQ(c->sharedMaterial()->color(), Color::green());
    // `a` left the shared material at its first material() call, so the green does not reach it.
    EXPECT_EQ(a->material()->color(), Color::blue());
}

TEST_F(RenderTest, MaterialsCopiesEverySharedSlotOnce) {
    auto body = Material::Create(), glass = Material::Create("Transparent");
    glass->renderQueue = 3000;
    Renderer* r = CreatePrimitive(PrimitiveType::Cube)->GetComponent<Renderer>();
    r->SetSharedMaterials({body, glass});
    const auto& own = r->materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], body);
    EXPECT_NE(own[1], glass);
    EXPECT_EQ(own[1]->renderQueue, 3000);
    EXPECT_EQ(own[1]->shader, "Transparent");
    // Holds the pointer itself, because `own` refers to the renderer's list and would show a
    // replaced entry as well.
    MaterialPtr first = own[0];
    EXPECT_EQ(r->materials()[0], first);
    // A new shared material is shared again until the next access.
    r->SetSharedMaterial(body);
    EXPECT_EQ(r->sharedMaterial(), body);
    // The earlier copy does not count for the newly assigned material, so this access makes
    // another.
    EXPECT_NE(r->material(), body);
}

TEST_F(RenderTest, MaterialPropertiesDefaultAndCopy) {
    Material m("Custom/Water");
    EXPECT_EQ(m.color(), Color::white());
    // Properties never set read as defaults: white for the colour, 0 for a float. HasProperty
    // tells unset from set.
    EXPECT_EQ(m.GetFloat("_Glossiness"), 0.0f);
    EXPECT_FALSE(m.HasProperty("_MainTex"));
    m.SetTexture("_MainTex", "water");
    m.SetTextureOffset("_MainTex", {3, 3});
    m.SetColor("_EmissionColor", Color::yellow());
    Material other;
    other.CopyPropertiesFromMaterial(m);
    // Only properties are copied; the shader stays the default "Standard" and does not become
    // "Custom/Water".
    EXPECT_EQ(other.shader, "Standard");
    EXPECT_EQ(other.mainTexture(), "water");
    EXPECT_EQ(other.GetTextureOffset("_MainTex"), Vector2(3, 3));
    EXPECT_EQ(other.GetColor("_EmissionColor"), Color::yellow());
}

TEST_F(RenderTest, PrimitivesHaveTheirUsualSizes) {
    struct Case {
        PrimitiveType type;
        Vector3 size;
    };
    for (Case c :
         {Case{PrimitiveType::Cube, {1, 1, 1}}, Case{PrimitiveType::Sphere, {1, 1, 1}},
          Case{PrimitiveType::Cylinder, {1, 2, 1}}, Case{PrimitiveType::Capsule, {1, 2, 1}},
          Case{PrimitiveType::Plane, {10, 0, 10}}, Case{PrimitiveType::Quad, {1, 1, 0}}}) {
        MeshPtr mesh = Mesh::Primitive(c.type);
        SCOPED_TRACE(mesh->name);
        EXPECT_GT(mesh->triangleCount(), 0);
        EXPECT_EQ(mesh->normals.size(), mesh->vertices.size());
        // The cast turns a negative index into a huge number, so this one comparison checks both
        // ends of the range.
        for (int i : mesh->triangles) ASSERT_LT(static_cast<size_t>(i), mesh->vertices.size());
        Vector3 size = mesh->bounds.size();
        EXPECT_NEAR(size.x, c.size.x, 1e-3f);
        EXPECT_NEAR(size.y, c.size.y, 1e-3f);
        EXPECT_NEAR(size.z, c.size.z, 1e-3f);
    }
    // World bounds follow the transform.
    GameObject* go = CreatePrimitive(PrimitiveType::Cylinder);
    go->transform()->SetPosition({5, 0, 0});
    go->transform()->SetLocalScale({2, 1, 2});
    Bounds b = go->GetComponent<Renderer>()->bounds();
    EXPECT_NEAR(b.center.x, 5, 1e-4f);
    // The cylinder measures 1 × 2 × 1, so the scale (2, 1, 2) makes it 2 m wide and leaves it 2 m
    // high.
    EXPECT_NEAR(b.size().x, 2, 1e-3f);
    EXPECT_NEAR(b.size().y, 2, 1e-3f);
}

}  // namespace
}  // namespace engine::test
