/*
 * Builds a fresh world for each test and advances it by hand in 0.02 s ticks, so timings repeat
 * exactly. The scan on the player object links movement to UI: a test moves the player, enough
 * ticks pass for a scan to run, and its Show and Hide calls make thumbs gain or lose their
 * buttons. Objects are wired while inactive and woken afterwards, so components see their final
 * fields when they start.
 */
#pragma once
// A headless interaction scene: a 1920x1080 screen, a camera at the origin looking along +Z,
// the interaction canvas with the test button templates, and a stand-in for the walking
// player's scan (every 0.3333 s, Show the thumbs within reach, Hide those left behind).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"
#include "game/ui/ButtonThumbs.h"
#include "game/ui/InteractiveCanvas.h"
#include "game/ui/InteractiveTransform.h"
#include "game/ui/ToggleThumbs.h"

namespace game::test {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

class TestInteractor : public engine::Component {
public:
    float radius = 2;
    // An entry goes empty when its thumb is destroyed, so the code tests it before calling Hide.
    std::vector<engine::Ref<InteractiveThumb>> shown;

    void OnEnable() override { StartRoutine(Scan()); }
    void OnDisable() override {
        for (auto& t : shown)
            if (t) t->Hide();
        shown.clear();
    }

private:
    engine::Routine Scan() {
        for (;;) {
            std::vector<InteractiveThumb*> near;
            for (InteractiveThumb* t : engine::FindObjectsOfType<InteractiveThumb>())
                if (Vector3::Distance(t->transform()->position(), transform()->position()) <=
                    radius + t->colliderRadius)
                    near.push_back(t);
            // The predicate also hides what it removes, so thumbs left behind are hidden before
            // new ones are shown. Entries whose thumb is gone are dropped without a call.
            std::erase_if(shown, [&](engine::Ref<InteractiveThumb>& t) {
                if (t && std::find(near.begin(), near.end(), t.Get()) != near.end()) return false;
                if (t) t->Hide();
                return true;
            });
            // Only newcomers get Show; a thumb that stays within reach is not shown again on later
            // scans.
            for (InteractiveThumb* t : near)
                if (std::none_of(shown.begin(), shown.end(), [&](auto& s) { return s == t; })) {
                    t->Show();
                    shown.emplace_back(t);
                }
            co_await engine::Wait(0.3333);
        }
    }
};

class InteractionTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::SceneManager::Get().SetDataRoot(CD_GAME_UI_TEST_DATA);
        engine::World::Get().CreateScene("Test", 0);
        engine::UI::SetScreenSize({1920, 1080});
        GameObject::Create("Camera")->AddComponent<engine::Camera>();
        GameObject* canvasObject = GameObject::Create("Interaction Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        GameObject* container = GameObject::Create("Container", canvasObject->transform());
        canvas = Build<InteractiveCanvas>(
            "Interaction Canvas", nullptr,
            [&](InteractiveCanvas& c) {
                c.defaultThumbTemplate = {"ThumbButton"};
                c.container = container->transform();
            },
            canvasObject);
        player = GameObject::Create("Player");
        // Far behind the camera, out of reach of thumbs placed near the origin, so nothing there
        // shows until WalkTo.
        player->transform()->SetPosition({0, 0, -50});
        interactor = player->AddComponent<TestInteractor>();
    }
    void TearDown() override { engine::World::Reset(); }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Tick(0.02f);
    }
    // Adding 0.5 rounds to the nearest frame: 0.4 s gives 20 frames even if the float division
    // lands just under 20.
    static void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f)); }

    // Adds T to a new object (or to `onto`) with its fields set before it wakes.
    template <typename T>
    static T* Build(const std::string& name, engine::Transform* parent,
                    std::function<void(T&)> setup, GameObject* onto = nullptr) {
        // When `onto` is given, name and parent are not used.
        GameObject* go = onto ? onto : GameObject::Create(name, parent);
        // Inactive while the component is added and set up; SetActive(true) below then wakes it
        // with its fields in place.
        go->SetActive(false);
        T* c = go->AddComponent<T>();
        if (setup) setup(*c);
        go->SetActive(true);
        return c;
    }

    // A door at `at` that swings 90 degrees open over `time`, with a button thumb on it.
    InteractiveTransform* Door(const std::string& name, Vector3 at, float time = 1) {
        auto* door = Build<InteractiveTransform>(name, nullptr, [&](InteractiveTransform& d) {
            d.transform()->SetPosition(at);
            d.time = time;
            d.rotateOnInteract = true;
            d.targetLocalRotation = {0, 90, 0};
        });
        // Built after the door, because the thumb needs the finished door as both parent and
        // attachedObject.
        Build<ButtonThumb>(name + " Thumb", door->transform(),
                           [&](ButtonThumb& t) { t.attachedObject = door; });
        return door;
    }

    void WalkTo(Vector3 at) {
        player->transform()->SetPosition(at);
        Seconds(0.4f);  // one scan period and a little
    }

    static std::string PathOf(const engine::Component* c) { return c->transform()->Path(); }

    InteractiveCanvas* canvas = nullptr;
    GameObject* player = nullptr;
    TestInteractor* interactor = nullptr;
};

// q and -q are the same rotation, hence the absolute value. For unit quaternions the default
// tolerance allows about half a degree.
inline bool SameRotation(Quaternion a, Quaternion b, float tolerance = 1e-5f) {
    return std::abs(Quaternion::Dot(a, b)) > 1 - tolerance;
}

}  // namespace game::test
