#pragma once
// Each test starts with an empty world, a memory-only preference store, the repository's
// layer table and this folder's templates as the data root. `Restart` ends the world but keeps
// the save, as quitting and starting the game again does.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "game/core/MobileBehaviour.h"

namespace game::test {

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::Close();
        engine::World::Reset();
        engine::Layers::Load(CD_REPO_DATA "/layers.json");
        engine::SceneManager::Get().SetDataRoot(CD_WORLD_TEST_DATA);
        BackButton::IsActive = true;
    }
    void TearDown() override {
        engine::World::Reset();
        engine::Layers::Reset();
        engine::PlayerPrefs::Close();
        BackButton::IsActive = true;
    }
    static void Restart() { engine::World::Reset(); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Tick(0.02f);
    }
    static void Seconds(float s) { Frames(static_cast<int>(s * 50.0f + 0.5f)); }
    static int Layer(const char* name) { return engine::Layers::Find(name); }

    // A collider on `layer` (what walks or drives into a trigger).
    static engine::Collider* Body(const char* layer, const char* name = "Body") {
        auto* go = engine::GameObject::Create(name);
        go->SetLayer(Layer(layer));
        return go->AddComponent<engine::BoxCollider>();
    }

    engine::LogCapture log;
};

}  // namespace game::test
