#pragma once
// A small screen for UI tests: a 1920x1080 canvas (scale 1) and helpers that place controls.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/runtime/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UI.h"

namespace engine::test {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        UI::SetScreenSize({1920, 1080});  // the screen is process-wide: every test starts from this
        World::Get().CreateScene("Test", 0);
        canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }
    void TearDown() override { World::Reset(); }

    static void Frame() { World::Get().Tick(0.02f); }

    // A rectangle of `size` whose centre is `center` pixels from the parent's bottom-left.
    static GameObject* Panel(const std::string& name, Transform* parent, Vector2 center,
                             Vector2 size) {
        GameObject* go = GameObject::Create(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = center;
        rt->sizeDelta = size;
        return go;
    }
    // A button with a background image, counting its clicks into `clicks`.
    Button* MakeButton(const std::string& name, Transform* parent, Vector2 center,
                       Vector2 size = {200, 100}, int* clicks = nullptr) {
        GameObject* go = Panel(name, parent, center, size);
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    static void Click(Vector2 at) {
        Input::InjectMousePosition(at);
        Input::InjectMouseButton(0, true);
        Frame();
        Input::InjectMouseButton(0, false);
        Frame();
    }

    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace engine::test
