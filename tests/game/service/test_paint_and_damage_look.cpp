// Paint and damage reach what is drawn: a painted slot shows on the object's mesh renderer (as
// the shader of the paint names its colour), darkened by wear; a damaged car darkens its body
// panels and smokes when badly hurt, and a repair clears both.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/vehicle/VehicleController.h"
#include "game/service/CarDamageLook.h"
#include "game/service/MaterialPainter.h"
#include "game/service/TuningMarkers.h"

using engine::Color;

namespace {

class PaintShows : public ::testing::Test {
protected:
    void SetUp() override { engine::World::Reset(); }
    void TearDown() override { engine::World::Reset(); }

    // A drawn panel with one paint slot, as car data makes it.
    game::PaintedRenderer* Panel(engine::GameObject* parent = nullptr) {
        engine::GameObject* go = engine::CreatePrimitive(engine::PrimitiveType::Cube, "Panel");
        if (parent) go->transform()->SetParent(parent->transform(), false);
        auto* painted = go->AddComponent<game::PaintedRenderer>();
        painted->materials = {game::PaintMaterial{"body", "Standard", Color::white(), {}}};
        go->AddComponent<game::CarChasisRenderer>();
        return painted;
    }
    static Color Drawn(game::PaintedRenderer* p) {
        return p->GetComponent<engine::Renderer>()->material()->color();
    }
};

TEST_F(PaintShows, EachShaderKindsColourIsDrawn) {
    const Color blue{0.1f, 0.2f, 0.9f, 1};
    for (const char* shader :
         {"Standard", "KV/MaskedStandart(Specular setup)", "ColorMask/Standard"}) {
        game::PaintedRenderer* panel = Panel();
        auto paint = game::MaterialPainter::ApplyColor(
            std::make_shared<game::PaintMaterial>(
                game::PaintMaterial{"body", shader, Color::white(), {}}),
            blue, false);
        game::MaterialPainter::ApplyMaterial(*paint, 0, panel);
        Color c = Drawn(panel);
        EXPECT_NEAR(c.b, 0.9f, 1e-4f) << shader;
        EXPECT_NEAR(c.r, 0.1f, 1e-4f) << shader;
    }
}

TEST_F(PaintShows, GlassTintAlphaIsDrawnAndWearDarkensButKeepsIt) {
    game::PaintedRenderer* panel = Panel();
    game::PaintMaterial glass{"glass", "Standard", {0.1f, 0.15f, 0.2f, 0.4f}, {}};
    game::MaterialPainter::ApplyMaterial(glass, 0, panel);
    EXPECT_NEAR(Drawn(panel).a, 0.4f, 1e-4f);
    panel->SetWear(1.0f);
    EXPECT_LT(Drawn(panel).r, 0.05f);
    EXPECT_NEAR(Drawn(panel).a, 0.4f, 1e-4f) << "wear darkens, it does not clear the glass";
    panel->SetWear(0.0f);
    EXPECT_NEAR(Drawn(panel).r, 0.1f, 1e-4f);
    panel->SetWear(std::nanf(""));
    EXPECT_EQ(panel->wear(), 0.0f) << "a bad value counts as no wear";
}

TEST_F(PaintShows, DamagedCarsDarkenAndSmokeUntilRepaired) {
    engine::GameObject* car = engine::GameObject::Create("Car");
    auto* controller = car->AddComponent<engine::VehicleController>();
    auto* look = car->AddComponent<game::CarDamageLook>();
    game::PaintedRenderer* panel = Panel(car);
    auto tick = [] { engine::World::Get().Tick(0.02f); };
    tick();
    const Color fresh = Drawn(panel);
    EXPECT_FALSE(look->smoking());

    struct Step {
        float impact;  // m/s of sudden speed change
        bool smoke;
    };
    // Light knocks darken a little and do not smoke; a heavy crash smokes.
    for (Step s : {Step{8, false}, Step{80, true}}) {
        controller->damage().ApplyImpact(s.impact, 3, 0.1f);
        tick();
        EXPECT_LT(Drawn(panel).r, fresh.r) << s.impact;
        EXPECT_EQ(look->smoking(), s.smoke) << "damage share " << look->damageShare();
    }
    const size_t puffs = car->GetComponentsInChildren<engine::MeshRenderer>().size();
    EXPECT_GT(puffs, 1u) << "smoke puffs are drawn";

    controller->Repair();
    tick();
    EXPECT_NEAR(Drawn(panel).r, fresh.r, 1e-4f) << "repaired: the paint is as new";
    EXPECT_FALSE(look->smoking());
}

}  // namespace
