#pragma once
// Each test starts with an empty world holding one active scene, a seeded generator and a log
// capture; Frames/Seconds advance game time at 50 frames a second.
#include <gtest/gtest.h>

#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "game/citylife/LifePointIndex.h"

namespace game::test {

class CityLifeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        LifePointIndex::Get().Clear();
        engine::Random::InitState(7);
        engine::World::Get().SetActiveScene(engine::World::Get().CreateScene("Life", 0));
    }
    void TearDown() override {
        engine::World::Reset();
        LifePointIndex::Get().Clear();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Tick(0.02f);
    }
    static void Seconds(float s) { Frames(static_cast<int>(s * 50.0f + 0.5f)); }

    engine::LogCapture log;
};

}  // namespace game::test
