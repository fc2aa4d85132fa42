// The layer table: names, masks and a safe fallback for bad files.
#include "PhysicsFixture.h"

#include <filesystem>
#include <fstream>

namespace engine::test {

TEST_F(PhysicsTest, LayerNamesAndMasksComeFromTheDataFile) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    int car = Layer("Car"), traffic = Layer("Traffic");
    // Stops the test before an unknown layer's -1 could be used as a shift count below.
    ASSERT_GE(car, 8);
    ASSERT_GE(traffic, 8);
    EXPECT_EQ(LayerMask::GetMask("Car", "Traffic"), (1u << car) | (1u << traffic));
    // An unknown name adds no bit and leaves the rest of the mask intact.
    EXPECT_EQ(LayerMask::GetMask("Car", "Nope"), 1u << car);
    EXPECT_EQ(LayerMask::LayerToName(car), "Car");
    EXPECT_FALSE(Layers::Collides(Layer("Trigger"), Layer("Trigger")));
    EXPECT_TRUE(Layers::Collides(car, traffic));
}

TEST_F(PhysicsTest, MalformedLayerFileFallsBackToAllCollide) {
    auto path = std::filesystem::temp_directory_path() / "cd_layers_test.json";
    // In order: not JSON, layers not a list, an entry that is not a string, a name used twice, and
    // a collision pair naming a layer that is not in the list.
    const char* bad[] = {
        "{ not json",
        R"({"layers": "Default"})",
        R"({"layers": ["Default", 5]})",
        R"({"layers": ["A", "A"]})",
        R"({"layers": ["A"], "ignoreCollisions": [["A", "Missing"]]})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // The stream is a temporary, so the text is flushed and the file closed when this
        // statement ends, before Load opens it.
        std::ofstream(path) << text;
        LogCapture log;
        EXPECT_FALSE(Layers::Load(path.string()));
        EXPECT_TRUE(log.Contains(path.string(), LogLevel::Error));
        // A failed load must not leave the table from SetUp in place: Car is gone, while Default
        // still answers 0 and even the pair of first and last layer collides.
        EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
        EXPECT_EQ(LayerMask::NameToLayer("Car"), -1);
        EXPECT_TRUE(Layers::Collides(0, 31));
    }
    {
        LogCapture log;
        EXPECT_FALSE(Layers::Load((path.parent_path() / "missing_layers.json").string()));
        EXPECT_TRUE(log.Contains("cannot open", LogLevel::Error));
    }
    std::filesystem::remove(path);
}

}  // namespace engine::test
