// ColliderTrigger relays contacts to its listeners; the opener works automatic doors with it.
#include "InteractionFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Log.h"
#include "game/ui/ColliderTrigger.h"
#include "game/ui/InteractiveTransformOpener.h"

namespace game::test {
namespace {

// Moves kinematic bodies through trigger zones and checks what the zone's component reports or
// does. Zone builds its object inactive, runs the setup and then activates it, so the trigger
// wakes with its settings in place. Walker makes a visitor and MoveTo takes it into or out of the
// zone. A trigger's collider is off for the first second after waking, so cases that count
// contacts wait for that to pass.
constexpr int kPlayerLayer = 8;

class TriggerTest : public InteractionTest {
protected:
    // A kinematic box body that walks along Z.
    GameObject* Walker(const std::string& name, int layer, float z) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition({0, 0.5f, z});
        go->AddComponent<engine::Rigidbody>()->isKinematic = true;
        go->AddComponent<engine::BoxCollider>()->size = {0.6f, 1.8f, 0.6f};
        return go;
    }
    static void MoveTo(GameObject* go, float z) {
        // The frames after the move give physics the steps it needs to carry the body there and
        // report contacts before the caller checks them.
        go->GetComponent<engine::Rigidbody>()->MovePosition({0, 0.5f, z});
        Frames(3);
    }
    template <typename T>
    T* Zone(const std::string& name, std::function<void(T&)> setup = {}) {
        GameObject* zone = GameObject::Create(name);
        zone->SetActive(false);
        // Around the origin this box reaches 2 units each way along Z, so a walker at 0 is inside
        // while one at -10, 10 or 20 is clear of it.
        zone->AddComponent<engine::BoxCollider>()->size = {4, 3, 4};
        T* trigger = zone->AddComponent<T>();
        if (setup) setup(*trigger);
        zone->SetActive(true);
        return trigger;
    }
};

TEST_F(TriggerTest, RelaysEnterStayAndExitToItsListenersAndLogsThemWhenAsked) {
    engine::LogCapture log;
    auto* trigger =
        Zone<ColliderTrigger>("Zone", [](ColliderTrigger& t) { t.logCollisions = true; });
    EXPECT_TRUE(trigger->GetComponent<engine::Collider>()->isTrigger) << "made a trigger on wake";
    std::vector<std::string> seen;
    int stays = 0;
    trigger->onTriggerEnter.Subscribe(
        nullptr, [&](engine::Collider& c) { seen.push_back("enter " + c.name()); });
    trigger->onTriggerExit.Subscribe(
        nullptr, [&](engine::Collider& c) { seen.push_back("exit " + c.name()); });
    trigger->onTriggerStay.Subscribe(nullptr, [&](engine::Collider&) { ++stays; });

    // Something already inside when the trigger is enabled is reported once the collider is
    // switched back on a second later.
    GameObject* walker = Walker("Walker", 0, 0);
    Seconds(0.5f);
    EXPECT_FALSE(trigger->GetComponent<engine::Collider>()->enabled());
    EXPECT_TRUE(seen.empty());
    Seconds(0.7f);
    EXPECT_EQ(seen, std::vector<std::string>{"enter Walker"});
    EXPECT_GT(stays, 0);

    MoveTo(walker, 20);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter Walker", "exit Walker"}));
    EXPECT_TRUE(log.Contains("[Zone] enter Walker"));
    EXPECT_TRUE(log.Contains("[Zone] stay Walker"));
    EXPECT_TRUE(log.Contains("[Zone] exit Walker"));
}

TEST_F(TriggerTest, DisablingDropsThePendingReenable) {
    auto* trigger = Zone<ColliderTrigger>("Zone");
    Seconds(0.5f);
    // Disabling at 0.5 s comes before the collider would be switched back on at one second. The
    // next check is at 1.5 s, so a collider still off means the pending step was dropped.
    trigger->SetEnabled(false);
    Seconds(1.0f);
    EXPECT_FALSE(trigger->GetComponent<engine::Collider>()->enabled());
}

TEST_F(TriggerTest, OpenerOpensClosedDoorsOnEnterAndClosesOpenedOnesOnExit) {
    InteractiveTransform* closedDoor = Door("Left Door", {-1, 0, 0}, 0.2f);
    InteractiveTransform* openDoor = Door("Right Door", {1, 0, 0}, 0.2f);
    // This door is opened before the listeners are attached, so its opening is not counted in
    // rightStarts.
    openDoor->Interact();
    Seconds(0.5f);
    int leftStarts = 0, rightStarts = 0;
    closedDoor->onInteract.AddListener([&] { ++leftStarts; });
    openDoor->onInteract.AddListener([&] { ++rightStarts; });
    auto* opener = Zone<InteractiveTransformOpener>("Doorway", [&](InteractiveTransformOpener& o) {
        o.transforms = {closedDoor, openDoor};
        // Only bit 8 is set, giving 1 << 8 = 256, so the cat on layer 0 does not match.
        o.mask.value = 1 << kPlayerLayer;
    });
    // Waits out the second during which the zone's collider is off. Without this the cat would
    // pass unnoticed whatever the mask said.
    Seconds(1.2f);

    GameObject* cat = Walker("Cat", 0, -10);
    MoveTo(cat, 0);
    MoveTo(cat, 10);
    EXPECT_EQ(leftStarts + rightStarts, 0) << "layers outside the mask do nothing";

    GameObject* player = Walker("Visitor", kPlayerLayer, -10);
    MoveTo(player, 0);
    EXPECT_TRUE(closedDoor->IsOpened());
    EXPECT_TRUE(openDoor->IsOpened());
    EXPECT_EQ(leftStarts, 1);
    EXPECT_EQ(rightStarts, 0) << "an opened door is left alone";
    // Lets the 0.2 s opening finish before leaving the zone asks the door to close.
    Seconds(0.5f);

    MoveTo(player, 10);
    EXPECT_FALSE(closedDoor->IsOpened());
    EXPECT_FALSE(openDoor->IsOpened());
    // The left door has started twice, once to open and once to close, and the right door only to
    // close.
    EXPECT_EQ(leftStarts, 2);
    EXPECT_EQ(rightStarts, 1);
    (void)opener;
}

}  // namespace
}  // namespace game::test
