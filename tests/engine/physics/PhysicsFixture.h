/*
 * Gives each physics test an emptied world and the layer table loaded from file, and clears both
 * again afterwards, because both are global state that would otherwise carry over. Tests build a
 * scene with the static helpers, advance it by ticking the world, then read transforms and bodies,
 * or the log that a recorder component fills from its callbacks.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"

namespace engine::test {

class PhysicsTest : public ::testing::Test {
public:
    void SetUp() override {
        World::Reset();
        Layers::Load(CD_LAYERS_FILE);
    }
    void TearDown() override {
        World::Reset();
        Layers::Reset();
    }

    static void Steps(int n) {
        // Steps(50) is one second of simulated time.
        for (int i = 0; i < n; ++i) World::Get().Tick(0.02f);
    }
    static GameObject* Box(const std::string& name, Vector3 position, Vector3 size,
                           Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetPosition(position);
        // Without a Rigidbody the box is a static collider; tests that want it to move add one.
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }
    // Centred at -0.5 and 1 thick, the slab has its top face at y = 0, so a unit box rests with
    // its centre at 0.5.
    static GameObject* Ground() { return Box("Ground", {0, -0.5f, 0}, {200, 1, 200}); }
    static int Layer(const char* name) { return LayerMask::NameToLayer(name); }
};

// Records every physics callback it gets, as "Enter:Other" strings.
class Recorder : public Component {
public:
    std::vector<std::string> log;
    void OnTriggerEnter(Collider& o) override { log.push_back("Enter:" + o.gameObject()->name()); }
    // Counted, not logged, so a long contact does not grow the log.
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider& o) override { log.push_back("Exit:" + o.gameObject()->name()); }
    void OnCollisionEnter(const Collision& c) override;
    void OnCollisionExit(const Collision& c) override;
    int stays = 0;
    float lastImpulse = 0;
};

}  // namespace engine::test
