/*
 * Gives each render test a new world, screen size, quality settings and one camera, and clears the
 * world afterwards, so that static state does not leak between tests.
 */
#pragma once
// A fresh World with a 1280 × 720 camera at the origin looking along +Z (60° vertical view).
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/runtime/World.h"

namespace engine::test {

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Screen::SetResolution(1280, 720);
        QualitySettings::ResetToDefaults();
        // The scene comes before the camera, whose object needs one to live in.
        World::Get().CreateScene("Test", 0);
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
    }
    // Destroys the camera too, so `camera` is valid only during the test body.
    void TearDown() override { World::Reset(); }
    static void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) World::Get().Tick(0.02f);
    }
    Camera* camera = nullptr;
};

}  // namespace engine::test
