/*
 * Gives each panel test an empty scene in a reset world and lets it step time by whole frames, so
 * fades and eases can be checked part way. Make creates plain objects, at the root when no parent
 * is given.
 */
#pragma once
// A bare headless scene on a 1920x1080 screen, advanced in 0.02 s frames of game time.
#include <gtest/gtest.h>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"

namespace game::test {

class PanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::World::Get().CreateScene("Panels", 0);
        engine::UI::SetScreenSize({1920, 1080});
    }
    void TearDown() override { engine::World::Reset(); }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Tick(0.02f);
    }
    // Rounds to the nearest frame, so 0.3 s is 15 frames.
    static void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f)); }
    static engine::GameObject* Make(const char* name, engine::GameObject* parent = nullptr) {
        return engine::GameObject::Create(name, parent ? parent->transform() : nullptr);
    }
};

}  // namespace game::test
