/*
 * Gives the runtime tests a world that is reset before and after a test and stepped by hand, plus
 * a component that appends "id.Callback" strings to a log. Tests compare those strings, so
 * callback order and counts become plain vector checks. A recorder needs its log and id set before
 * it is attached, since attaching can run Awake at once.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/World.h"

// A fresh world per test, and a component that records its lifecycle calls into a shared log.
struct CallLog {
    std::vector<std::string> calls;
    void Add(const std::string& who, const std::string& what) { calls.push_back(who + "." + what); }
    size_t IndexOf(const std::string& entry) const {
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i] == entry) return i;
        // A missing entry gives the largest size_t, which compares greater than any real index.
        return static_cast<size_t>(-1);
    }
    int CountOf(const std::string& entry) const {
        int n = 0;
        for (auto& c : calls) n += c == entry;
        return n;
    }
};

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override { engine::World::Reset(); }
    void TearDown() override { engine::World::Reset(); }
    CallLog log_;  // outlives TearDown, which still calls OnDisable
    // One Tick is one frame; at the default step 50 frames make one second.
    static void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine::World::Get().Tick(dt);
    }
};

class Recorder : public engine::Component {
public:
    CallLog* log = nullptr;
    std::string id;
    void Awake() override { log->Add(id, "Awake"); }
    void OnEnable() override { log->Add(id, "OnEnable"); }
    void Start() override { log->Add(id, "Start"); }
    void Update() override { log->Add(id, "Update"); }
    void FixedUpdate() override { log->Add(id, "FixedUpdate"); }
    void LateUpdate() override { log->Add(id, "LateUpdate"); }
    void OnDisable() override { log->Add(id, "OnDisable"); }
    void OnDestroy() override { log->Add(id, "OnDestroy"); }
};
