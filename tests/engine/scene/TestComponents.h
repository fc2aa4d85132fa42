/*
 * Gives the scene tests a component with many kinds of field, and a fixture that starts each test
 * from a reset world and an empty call log. Probe logs its Awake, OnEnable and Start under its
 * object's name, so a test can check what woke and in which order. The fixture points the scene
 * manager at the test data, steps frames by hand and finds objects by path in the loaded scenes.
 */
#pragma once
// Component and record types that the scene tests register, and the fixture they share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"

namespace scenetest {

std::vector<std::string>& Calls();  // lifecycle calls, "<object>.<call>"

enum class Kind { NONE = 0, MONEY = 1, FUEL = 2 };

struct Waypoint {
    engine::Vector3 position;
    float wait = 0;
};

class Probe : public engine::Component {
public:
    float speed = 1;
    int count = 0;
    std::string label = "none";
    engine::Vector3 direction;
    engine::Quaternion facing;
    engine::Color tint = engine::Color::white();
    Kind kind = Kind::NONE;
    engine::LayerMask mask;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::Transform> anchor;
    engine::Ref<Probe> peer;
    std::vector<engine::Vector3> points;
    std::vector<Waypoint> route;
    engine::TemplateRef spawn;
    engine::Notification<> onFire;
    engine::Notification<int> onValue;

    // Neither fired nor targetSetAtAwake is registered as a field; they only record what happened
    // to the object.
    int fired = 0;
    bool targetSetAtAwake = false;

    void Fire() { ++fired; }
    void SetCount(int value) { count = value; }
    void SetLabel(const std::string& value) { label = value; }
    void SetSpeed(float value) { speed = value; }

    void Awake() override {
        // Noted at this moment because a later look at target could not tell whether it was filled
        // before Awake or after it.
        targetSetAtAwake = static_cast<bool>(target);
        Calls().push_back(gameObject()->name() + ".Awake");
    }
    void OnEnable() override { Calls().push_back(gameObject()->name() + ".OnEnable"); }
    void Start() override { Calls().push_back(gameObject()->name() + ".Start"); }
};

// A base with its own field and operation, and a component that inherits them.
class Counter : public engine::Component {
public:
    int step = 1;
    int total = 0;
    void Add() { total += step; }
};
class FancyCounter : public Counter {
public:
    std::string title = "fancy";
};

class SceneTest : public ::testing::Test {
public:
    void SetUp() override {
        engine::World::Reset();
        Calls().clear();
        Manager().SetDataRoot(std::string(CD_SOURCE_DIR) + "/data/scenes/test");
    }
    void TearDown() override { engine::World::Reset(); }
    static engine::SceneManager& Manager() { return engine::SceneManager::Get(); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Tick(0.02f);
    }
    // Searches the scenes in the world's order and returns the first match, or null. If two loaded
    // scenes hold the same path, the earlier scene wins.
    static engine::GameObject* Find(const std::string& path) {
        for (auto& s : engine::World::Get().scenes())
            if (auto* go = s->FindByPath(path)) return go;
        return nullptr;
    }
};

}  // namespace scenetest
