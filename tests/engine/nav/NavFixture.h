/*
 * Gives the navigation tests their scene, their cache folder and a way to step time. SetUp clears
 * the world and the global mesh and makes a new active scene; a test then adds sources, builds the
 * mesh from the scene and queries it. The build has to come after the sources, because it reads
 * them from the scene.
 */
#pragma once
// A fresh world with a small walkable town: a 60 m square of ground with one building in the
// middle, and a separate 10 m island 100 m east that nothing connects to.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/runtime/World.h"

class NavTest : public ::testing::Test {
protected:
    engine::Scene* scene = nullptr;

    void SetUp() override {
        engine::World::Reset();
        engine::NavMesh::Clear();
        scene = engine::World::Get().CreateScene("nav", 0);
        engine::World::Get().SetActiveScene(scene);
    }
    void TearDown() override {
        engine::World::Reset();
        engine::NavMesh::Clear();
        if (!cacheDir_.empty()) std::filesystem::remove_all(cacheDir_);
    }

    // Returns the component so that callers can fill in more, such as the vertices and indices of
    // a Triangles source.
    engine::NavMeshSource* Source(const std::string& name, engine::NavMeshSource::Shape shape,
                                  engine::Vector3 position, engine::Vector3 size,
                                  engine::NavArea area) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* s = go->AddComponent<engine::NavMeshSource>();
        s->shape = shape;
        s->size = size;
        s->area = area;
        return s;
    }
    void MakeTown() {
        using Shape = engine::NavMeshSource::Shape;
        Source("Ground", Shape::Plane, {0, 0, 0}, {60, 0, 60}, engine::NavArea::Walkable);
        // Centred at y = 3 with height 6, the box stands on the ground and covers -5 to 5 in x and
        // z.
        Source("Building", Shape::Box, {0, 3, 0}, {10, 6, 10}, engine::NavArea::NotWalkable);
        Source("Island", Shape::Plane, {100, 0, 0}, {10, 0, 10}, engine::NavArea::Walkable);
    }
    // Picks the path on first use and clears leftovers of an earlier run; later calls return the
    // same path, so a second build finds the first one's files.
    std::string CacheDir() {
        if (cacheDir_.empty()) {
            cacheDir_ =
                (std::filesystem::temp_directory_path() /
                 ("cd-nav-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                    .string();
            std::filesystem::remove_all(cacheDir_);
        }
        return cacheDir_;
    }
    static void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine::World::Get().Tick(dt);
    }
    // True when p lies inside the building's footprint grown by `margin`.
    static bool InBuilding(engine::Vector3 p, float margin = 0) {
        // Ignores height. A negative margin shrinks the footprint, so -0.1 tests against 4.9 and
        // tolerates a graze of the wall.
        return std::fabs(p.x) < 5 + margin && std::fabs(p.z) < 5 + margin;
    }

private:
    std::string cacheDir_;
};
