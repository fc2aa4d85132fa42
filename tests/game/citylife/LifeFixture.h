/*
 * Resets the engine's shared state before and after each test and lets the test step game time by
 * hand, so no world, render settings or layers carry over. SetUp leaves an active scene ready for
 * new objects.
 */
#pragma once
// Each city-life test starts with an empty world in one scene, a memory-only preference store,
// the repository's layer table, and a camera at the origin looking north.
#include <gtest/gtest.h>

#include "engine/physics/Layers.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"

namespace game::test {

class LifeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::Close();
        engine::World::Reset();
        engine::RenderSettings::Reset();
        engine::Layers::Load(CD_REPO_DATA "/layers.json");
        // A fixed seed makes random choices repeat from run to run.
        engine::Random::InitState(7);
        scene = engine::World::Get().CreateScene("life", 0);
        engine::World::Get().SetActiveScene(scene);
    }
    void TearDown() override {
        engine::World::Reset();
        engine::RenderSettings::Reset();
        engine::Layers::Reset();
        engine::PlayerPrefs::Close();
    }
    // SetUp adds no camera; a test that needs one calls this.
    engine::Camera* MakeCamera(engine::Vector3 at = {}) {
        auto* go = engine::GameObject::Create("Camera");
        go->transform()->SetPosition(at);
        return go->AddComponent<engine::Camera>();
    }
    static void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine::World::Get().Tick(dt);
    }
    // Adding 0.5 rounds to the nearest frame, so a product such as 244.99998 still gives 245 and
    // not 244.
    static void Seconds(float s) { Frames(static_cast<int>(s * 50.0f + 0.5f)); }
    static int Layer(const char* name) { return engine::Layers::Find(name); }

    engine::Scene* scene = nullptr;
    engine::LogCapture log;
};

}  // namespace game::test
