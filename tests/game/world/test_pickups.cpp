// Placed and spawned pickups: who collects them, what collecting stores and raises, and that a
// pickup is collected once.
#include "game/core/GlobalEvents.h"
#include "game/core/PlayerMoney.h"
#include "game/world/WorldFixture.h"
#include "game/world/WorldPickupItem.h"

namespace game::test {
namespace {

// Drives pickups by hand and records what they raise. Most tests build a money pickup with
// PlacedMoney, call OnTriggerEnter or Pickup directly, and then compare the wallet, the stored
// "{id}_picked_up" key, the two event lists and whether the object is still on. The global event
// is listened to for the whole test, the item's own event only from PlacedMoney on.
class PickupTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        GlobalEvents::onWorldItemPickedUp.Add(
            engine::DelegateKey::Tag(this, 1),
            [this](WorldPickupItem* i) { busEvents.push_back(i); });
    }
    void TearDown() override {
        // The listener captures this fixture, which ends with the test, so it has to go under the
        // same key it was added with.
        GlobalEvents::onWorldItemPickedUp.Remove(engine::DelegateKey::Tag(this, 1));
        WorldTest::TearDown();
    }
    // The scene's wallet and a placed money pickup collected by players and cars.
    MoneyPickup* PlacedMoney(const std::string& id) {
        // Each call makes a new wallet and repoints `wallet`, so a test reads its starting balance
        // after the call, not before.
        wallet = engine::GameObject::Create("Money")->AddComponent<PlayerMoney>();
        wallet->withSound = false;
        auto* go = engine::GameObject::Create("Cash");
        // Off while it is set up, so that switching it on finds the id and isStatic in place. The
        // restart test relies on this: a pickup stored as collected goes off again on activation.
        go->SetActive(false);
        go->SetLayer(Layer("Pickup"));
        go->AddComponent<engine::SphereCollider>();
        auto* item = go->AddComponent<MoneyPickup>();
        item->isStatic = true;
        item->id = id;
        // One bit per layer index: layers 3 and 5, say, would give 8 | 32 = 40.
        item->mask.value = (1 << Layer("Player")) | (1 << Layer("Car"));
        item->onItemPickedUp.Subscribe(nullptr,
                                       [this](WorldPickupItem* i) { ownEvents.push_back(i); });
        go->SetActive(true);
        return item;
    }
    PlayerMoney* wallet = nullptr;
    // Raw pointers that outlast World::Reset. After a restart they point into the ended world, so
    // they may be counted but not followed.
    std::vector<WorldPickupItem*> busEvents, ownEvents;
};

TEST_F(PickupTest, OnlyCollidersInTheMaskCollect) {
    struct Case {
        const char* layer;
        bool collects;
    } cases[] = {{"Default", false},
                 {"Traffic", false},
                 {"Pedestrian", false},
                 {"Player", true},
                 {"Car", true}};
    for (const auto& c : cases) {
        // The rows share one id. Without this the key stored by the "Player" row would make the
        // "Car" row's pickup start as collected.
        engine::PlayerPrefs::DeleteAll();
        busEvents.clear();
        ownEvents.clear();
        MoneyPickup* item = PlacedMoney("cash_1");
        int before = wallet->Money();
        item->OnTriggerEnter(*Body(c.layer));
        EXPECT_EQ(wallet->Money() - before, c.collects ? 500 : 0) << c.layer;
        EXPECT_EQ(engine::PlayerPrefs::GetInt("cash_1_picked_up"), c.collects ? 1 : 0) << c.layer;
        EXPECT_EQ(busEvents.size(), c.collects ? 1u : 0u) << c.layer;
        EXPECT_EQ(ownEvents.size(), c.collects ? 1u : 0u) << c.layer;
        EXPECT_EQ(item->gameObject()->activeSelf(), !c.collects) << c.layer;
        engine::World::Reset();
    }
}

TEST_F(PickupTest, IsCollectedOnceEvenWhenSeveralCollidersArriveTogether) {
    MoneyPickup* item = PlacedMoney("cash_2");
    int before = wallet->Money();
    // Both layers are in the mask, so only the pickup's own state can turn the second collider
    // away.
    engine::Collider* a = Body("Car", "Wheel");
    engine::Collider* b = Body("Car", "Body");
    item->OnTriggerEnter(*a);
    item->OnTriggerEnter(*b);  // same step, the object already off
    item->Pickup();            // a scene control
    EXPECT_EQ(wallet->Money() - before, 500);
    ASSERT_EQ(busEvents.size(), 1u);
    EXPECT_EQ(busEvents[0], item);
    EXPECT_EQ(ownEvents.size(), 1u);
}

TEST_F(PickupTest, ACollectedPlacedPickupStaysGoneAfterARestart) {
    PlacedMoney("cash_3")->OnTriggerEnter(*Body("Player"));
    // `wallet` points into the ended world from here until PlacedMoney sets it again.
    Restart();
    MoneyPickup* again = PlacedMoney("cash_3");
    int before = wallet->Money();
    EXPECT_FALSE(again->gameObject()->activeSelf());
    EXPECT_TRUE(again->IsPickedUp());
    again->Pickup();
    EXPECT_EQ(wallet->Money(), before);
    EXPECT_EQ(busEvents.size(), 1u);  // only the first game's
    // Another placed pickup is untouched by it.
    EXPECT_TRUE(PlacedMoney("cash_4")->gameObject()->activeSelf());
}

TEST_F(PickupTest, ASpawnedItemStoresNothingRaisesNoBusEventAndLeavesTheWorld) {
    // Keeps its id when isStatic is cleared below, so a missing key comes from the flag and not
    // from an empty id.
    MoneyPickup* item = PlacedMoney("spawned");
    item->isStatic = false;
    item->SetIsPickedUp(true);
    EXPECT_FALSE(item->IsPickedUp());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("spawned_picked_up"));
    int before = wallet->Money();
    item->OnTriggerEnter(*Body("Player"));
    EXPECT_EQ(wallet->Money() - before, 500);
    EXPECT_TRUE(busEvents.empty());
    EXPECT_EQ(ownEvents.size(), 1u);
    EXPECT_FALSE(item->gameObject()->activeSelf());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("spawned_picked_up"));
    // Handed out again, it can be collected again.
    item->gameObject()->SetActive(true);
    // `before` was read ahead of both collections, so the total is 500 + 500.
    item->OnTriggerEnter(*Body("Player"));
    EXPECT_EQ(wallet->Money() - before, 1000);
}

TEST_F(PickupTest, FuelAndPoliceLightWithoutACarAreCollectedForNothing) {
    auto* go = engine::GameObject::Create("Pickups");
    auto* fuel = go->AddComponent<FuelPickup>();
    auto* light = go->AddComponent<PoliceLightPickup>();
    // No car is created in this world; both calls have to manage without one and log no error.
    fuel->Pickup();
    light->Pickup();
    EXPECT_EQ(ownEvents.size(), 0u);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace game::test
