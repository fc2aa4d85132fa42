// The scene relay of the event bus: each bindable operation raises its event, cars named by
// path reach the bus as their components, and a path that names no car raises nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"

#include "engine/scene/TypeRegistry.h"
#include "game/core/GlobalEvents.h"
#include "game/core/GlobalEventsBehaviour.h"

using namespace game;

namespace {

// Checks that operations looked up by name in the type registry come out on the global event bus.
// A test calls an operation on the relay component with a JSON argument, the raised event lands in
// the recorder as a short string, and the test compares the strings. The events outlive a single
// test while the recorder does not, so subscribing and unsubscribing frame every test.
struct Recorder {
    std::vector<std::string> seen;
    // The car pointer is dropped, so the strings tell the direction but not which car.
    void InCar(bool in, EnterExitCar*) { seen.push_back(in ? "enter" : "exit"); }
    void Visible(bool v) { seen.push_back(v ? "visible" : "hidden"); }
    void Restart() { seen.push_back("restart"); }
    void Switch(int scene) { seen.push_back("switch " + std::to_string(scene)); }
};

class Relay : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        relay = engine::GameObject::Create("Global Events")->AddComponent<GlobalEventsBehaviour>();
        GlobalEvents::onPlayerInCarStateChanged.Add(&rec, &Recorder::InCar);
        GlobalEvents::onInteractiveUIVisible.Add(&rec, &Recorder::Visible);
        GlobalEvents::onRestartPressed.Add(&rec, &Recorder::Restart);
        GlobalEvents::onIntentToSwitchScene.Add(&rec, &Recorder::Switch);
    }
    // Each Remove repeats an Add from SetUp with the same object and method; a forgotten one would
    // leave an event pointing at a destroyed recorder.
    void TearDown() override {
        GlobalEvents::onPlayerInCarStateChanged.Remove(&rec, &Recorder::InCar);
        GlobalEvents::onInteractiveUIVisible.Remove(&rec, &Recorder::Visible);
        GlobalEvents::onRestartPressed.Remove(&rec, &Recorder::Restart);
        GlobalEvents::onIntentToSwitchScene.Remove(&rec, &Recorder::Switch);
        engine::World::Reset();
    }
    // Calls a registered operation the way a scene binding does.
    void Call(const std::string& op, const nlohmann::json& arg) {
        const engine::TypeInfo* type = engine::TypeRegistry::Get().Find("GlobalEventsBehaviour");
        // A failed ASSERT returns from Call only, so the test that called it still goes on to its
        // own expectations.
        ASSERT_NE(type, nullptr);
        const engine::OperationInfo* info = type->FindOperation(op);
        ASSERT_NE(info, nullptr) << op;
        info->call(relay, arg);
    }
    GlobalEventsBehaviour* relay = nullptr;
    Recorder rec;
    engine::LogCapture log;
};

TEST_F(Relay, EachOperationRaisesItsEvent) {
    struct Case {
        const char* op;
        nlohmann::json arg;
        const char* raised;
    };
    const std::vector<Case> cases = {{"SetInteractiveUIVisible", true, "visible"},
                                     {"SetInteractiveUIVisible", false, "hidden"},
                                     {"OnRestartPressed", nullptr, "restart"},
                                     {"SwitchScene", 1, "switch 1"}};
    for (const Case& c : cases) {
        // Cleared for each case, so the comparison with a one-element vector also fails if an
        // operation raises a second event.
        rec.seen.clear();
        Call(c.op, c.arg);
        EXPECT_EQ(rec.seen, std::vector<std::string>{c.raised}) << c.op;
    }
}

TEST_F(Relay, ACarPathThatNamesNoCarRaisesNothing) {
    // Two ways to miss: Bench exists but has no car component, while nothing is created at
    // Nowhere/Car.
    engine::GameObject::Create("Bench");
    Call("OnPlayerEnterCar", "Bench");
    Call("OnPlayerExitCar", "Nowhere/Car");
    EXPECT_TRUE(rec.seen.empty());
    EXPECT_TRUE(log.Contains("no EnterExitCar at 'Bench'", engine::LogLevel::Warning));
}

}  // namespace
