// UI components as scene data name them: fields, enums, references and bound operations.
#include <gtest/gtest.h>

#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UI.h"

namespace engine {
namespace {

// Loads a menu from JSON and checks each kind of value data can set: numbers, enum names, colours,
// references to other components, and operations bound to a button. There is no fixture here, so
// the test resets the world itself at both ends.
TEST(UiSceneDataTest, LoadsControlsAndRunsTheirBindings) {
    World::Reset();
    // Building the path from the source directory keeps the test independent of the working
    // directory.
    SceneManager::Get().SetDataRoot(std::string(CD_SOURCE_DIR) + "/tests/engine/ui/scene/data");
    std::string error;
    Scene* scene = SceneManager::Get().LoadSceneFile("menu.json", LoadSceneMode::Single, &error);
    ASSERT_NE(scene, nullptr) << error;

    auto* canvas = scene->FindByPath("Canvas")->GetComponent<Canvas>();
    EXPECT_EQ(canvas->referenceResolution.x, 1280);
    EXPECT_EQ(canvas->sortingOrder, 2);
    auto* image = scene->FindByPath("Canvas/Sound")->GetComponent<Image>();
    EXPECT_EQ(image->type, ImageType::Filled);
    EXPECT_NEAR(image->color.a, 128 / 255.0f, 1e-3);
    auto* toggle = scene->FindByPath("Canvas/Sound")->GetComponent<Toggle>();
    // The reference in the data must resolve to the very ToggleGroup component on the Canvas
    // object.
    EXPECT_EQ(toggle->group.Get(), canvas->GetComponent<ToggleGroup>());
    auto* slider = scene->FindByPath("Canvas/Volume")->GetComponent<Slider>();
    EXPECT_EQ(slider->value, 10) << "a value beyond the limits is brought in on load";
    EXPECT_EQ(slider->direction, SliderDirection::BottomToTop);
    auto* text = scene->FindByPath("Canvas/Play")->GetComponent<Text>();
    EXPECT_EQ(text->text, "<b>Play</b>");
    EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);

    // No listener is added in code, so the toggle going on and the slider moving from 10 to 4 can
    // only come from the bindings in the data.
    ASSERT_TRUE(UI::Press("Canvas/Play"));
    EXPECT_TRUE(toggle->isOn);
    EXPECT_EQ(slider->value, 4);
    World::Reset();
}

}  // namespace
}  // namespace engine
