// Option records as the catalogue data holds them, unlock flags, and how materials are painted.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/TypeRegistry.h"
#include "game/service/MaterialPainter.h"
#include "game/service/TuningConfig.h"

namespace {

using engine::Color;
using game::MaterialPainter;
using game::PaintMaterial;

// Checks three layers of the tuning data: reading and writing the catalogue records through
// FieldCodec, the unlock flag each option keeps in PlayerPrefs, and how MaterialPainter colours a
// material and puts it into a renderer slot. Mat builds materials that differ only in shader and
// colour, for use as input and as expected value. The codec and painter tests need no world or
// scene; only the unlock tests touch stored preferences.
PaintMaterial Mat(const std::string& shader, Color color = Color::white()) {
    PaintMaterial m;
    m.shader = shader;
    m.color = color;
    return m;
}

bool ReadConfig(const nlohmann::json& j, game::TuningConfig& out, std::string& error) {
    engine::SceneReadContext ctx;
    ctx.file = "Cars.json";
    // Accepts every template name, so a model such as RimA can be read without being registered.
    ctx.templateExists = [](const std::string&, std::string&) { return true; };
    return engine::FieldCodec<game::TuningConfig>::Read(out, j, ctx, error);
}

TEST(TuningConfigData, CatalogueDataFillsEveryRecordAndKeepsDefaults) {
    // The records are incomplete on purpose: glassTintConfig gives only min and the suspension
    // only spring, so max and damping must come from the defaults.
    auto j = nlohmann::json::parse(R"({
        "chasisColor": true, "doors": true, "maxRepairCost": 250,
        "chasisColors": [{"ID": "paint_red", "lockType": "MONEY", "price": 300, "color": [1, 0, 0],
                          "material": {"shader": "ColorMask/Standard"}}],
        "wheelConfigs": [{"ID": "rim_a", "model": "RimA", "scale": 1.2, "colorable": false,
                          "rotationOffset": [0, 90, 0]}],
        "glassTintConfig": {"min": 0.3},
        "suspensionConfigs": [{"spring": 45000}],
        "doorConfigs": [{"rotate": true, "rotation": [0, 70, 0]}]
    })");
    game::TuningConfig c;
    std::string error;
    ASSERT_TRUE(ReadConfig(j, c, error)) << error;
    EXPECT_TRUE(c.chasisColor && c.doors);
    EXPECT_FALSE(c.wheels);
    EXPECT_EQ(c.maxRepairCost, 250);
    ASSERT_EQ(c.chasisColors.size(), 1u);
    EXPECT_EQ(c.chasisColors[0].ID, "paint_red");
    EXPECT_EQ(c.chasisColors[0].lockType, game::LockType::MONEY);
    EXPECT_EQ(c.chasisColors[0].price, 300);
    // Three numbers in the data give an opaque colour, with alpha 1.
    EXPECT_EQ(c.chasisColors[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(c.chasisColors[0].material.shader, "ColorMask/Standard");
    EXPECT_EQ(c.wheelConfigs[0].model.name, "RimA");
    EXPECT_FALSE(c.wheelConfigs[0].colorable);
    EXPECT_EQ(c.wheelConfigs[0].price, 1000);  // default
    EXPECT_FLOAT_EQ(c.glassTintConfig.min, 0.3f);
    EXPECT_FLOAT_EQ(c.glassTintConfig.max, 1.0f);
    EXPECT_EQ(c.suspensionConfigs[0].spring, 45000);
    EXPECT_EQ(c.suspensionConfigs[0].damping, 1500);
    EXPECT_TRUE(c.doorConfigs[0].rotate);
    EXPECT_EQ(c.doorConfigs[0].partsMask, 1);

    // And written back in the same shape.
    nlohmann::json written = engine::FieldCodec<game::TuningConfig>::Write(c);
    game::TuningConfig again;
    ASSERT_TRUE(ReadConfig(written, again, error)) << error;
    // Comparing the two JSON values checks that a second pass through the codec changes nothing,
    // without needing equality on TuningConfig.
    EXPECT_EQ(engine::FieldCodec<game::TuningConfig>::Write(again), written);
}

TEST(TuningConfigData, MisauthoredDataFailsWithTheFieldNamed) {
    game::TuningConfig c;
    std::string error;
    // The wrong key is inside a list element, so this also shows that nested records reject
    // unknown fields.
    EXPECT_FALSE(ReadConfig(nlohmann::json::parse(R"({"chasisColors": [{"colour": [1, 0, 0]}]})"),
                            c, error));
    EXPECT_NE(error.find("unknown field"), std::string::npos) << error;
    EXPECT_FALSE(ReadConfig(nlohmann::json::parse(R"({"brakesConfigs": [{"lockType": "FREE"}]})"),
                            c, error));
}

class Unlocks : public ::testing::Test {
protected:
    // PlayerPrefs is shared by the whole process, so it is closed both before and after each of
    // these tests.
    void SetUp() override { engine::PlayerPrefs::Close(); }
    void TearDown() override { engine::PlayerPrefs::Close(); }
};

TEST_F(Unlocks, FlagUnderTheOptionIdUnlessTheOptionNeedsNoUnlocking) {
    game::BaseConfig free, paid;
    free.ID = "rim_free";
    paid.ID = "rim_paid";
    paid.lockType = game::LockType::AD;
    // Has no effect on the answer, because an option with the default lock type counts as unlocked
    // whatever its flag.
    free.SetUnlocked(false);
    EXPECT_TRUE(free.Unlocked());
    EXPECT_FALSE(paid.Unlocked());
    paid.SetUnlocked(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("rim_paid"), 1);
    EXPECT_TRUE(paid.Unlocked());
    engine::PlayerPrefs::SetInt("rim_paid", 2);  // only 1 unlocks
    EXPECT_FALSE(paid.Unlocked());
    paid.SetUnlocked(false);
    // The default of -1 tells a stored 0 from a missing key: locking writes 0 and does not delete
    // the entry.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("rim_paid", -1), 0);
}

TEST(MaterialPainterTest, ColoursByShader) {
    const Color c(0.1f, 0.2f, 0.3f, 0.4f);
    const struct {
        const char* shader;
        std::vector<const char*> properties;  // empty: the main colour
    } cases[] = {
        {"KV/MaskedStandart(Specular setup)", {"_MaskColor"}},
        {"Custom/CustomStandard (Specular setup)", {"_MaskColor"}},
        {"ColorMask/Standard", {"_RedColor", "_BlueColor", "_GreenColor", "_AlphaColor"}},
        {"ColorMask/Standard (Specular setup)",
         {"_RedColor", "_BlueColor", "_GreenColor", "_AlphaColor"}},
        {"Standard", {}},
        {"", {}},
    };
    for (const auto& k : cases) {
        auto original = std::make_shared<PaintMaterial>();
        original->shader = k.shader;
        // The last argument asks for a copy: with true the painter returns a new material, with
        // false it paints the one it is given.
        auto painted = MaterialPainter::ApplyColor(original, c, true);
        ASSERT_NE(painted, original) << k.shader;
        EXPECT_EQ(*original, Mat(k.shader)) << "the original changed: " << k.shader;
        // The size is checked before the entries are read by index, since indexing a map adds a
        // missing key and would hide the difference.
        EXPECT_EQ(painted->colors.size(), k.properties.size()) << k.shader;
        for (const char* p : k.properties) EXPECT_EQ(painted->colors[p], c) << k.shader << " " << p;
        // Shaders with mask colours keep the main colour white, so the paint lands in the mask
        // properties or in the main colour, not in both.
        EXPECT_EQ(painted->color, k.properties.empty() ? c : Color::white()) << k.shader;
    }
    auto m = std::make_shared<PaintMaterial>();
    EXPECT_EQ(MaterialPainter::ApplyColor(m, c, false), m);  // works on the material itself
    EXPECT_EQ(m->color, c);
    EXPECT_EQ(MaterialPainter::ApplyColor(nullptr, c, true), nullptr);
}

TEST(MaterialPainterTest, ApplyMaterialFillsTheOwnInstanceOfOneSlot) {
    game::PaintedRenderer r;
    r.materials = {Mat("A"), Mat("B")};
    PaintMaterial paint = Mat("Paint", Color::red());
    MaterialPainter::ApplyMaterial(paint, 1, &r);
    EXPECT_EQ(*r.material(1), paint);
    // The paint went into the renderer's own instance of slot 1; the shared material behind it is
    // still B.
    EXPECT_EQ(r.sharedMaterial(1)->shader, "B");
    EXPECT_FALSE(r.HasOwnMaterial(0));
    // Only slots 0 and 1 exist. An index of 5 or -1 is ignored and not clamped, so slot 0 still
    // has no material of its own at the end.
    MaterialPainter::ApplyMaterial(paint, 5, &r);  // no such slot: skipped
    MaterialPainter::ApplyMaterial(paint, -1, &r);
    MaterialPainter::ApplyMaterial(paint, 0, nullptr);
    EXPECT_FALSE(r.HasOwnMaterial(0));
}

}  // namespace
