// The pickup spawner: items only on free points, never more than the points, topped up on time,
// from pools that reuse collected copies.
#include <set>

#include "game/core/PlayerMoney.h"
#include "game/world/WorldFixture.h"
#include "game/world/WorldPickup.h"

namespace game::test {
namespace {

class SpawnerTest : public WorldTest {
protected:
    // A spawner (inactive until Enable) with `points` spawn points along X.
    WorldPickup* Spawner(int count, int points, float minutes = 1.0f, const char* tmpl = "coin") {
        engine::GameObject::Create("Money")->AddComponent<PlayerMoney>()->withSound = false;
        root = engine::GameObject::Create("Spawner");
        root->SetActive(false);
        auto* holder = engine::GameObject::Create("Points", root->transform());
        for (int i = 0; i < points; ++i) {
            auto* p = engine::GameObject::Create("P" + std::to_string(i), holder->transform());
            p->transform()->SetPosition({static_cast<float>(10 * i), 0, 0});
        }
        holder->AddComponent<Points>();
        auto* spawner = root->AddComponent<WorldPickup>();
        spawner->itemTemplates = {engine::TemplateRef{tmpl}};
        spawner->count = count;
        spawner->updateTimeMinutes = minutes;
        return spawner;
    }
    void Enable() { root->SetActive(true); }
    static std::set<engine::Transform*> PointsHeld(const WorldPickup& s) {
        std::set<engine::Transform*> out;
        for (auto& a : s.activeItems()) out.insert(a.point.Get());
        return out;
    }
    engine::GameObject* root = nullptr;
};

TEST_F(SpawnerTest, TheFirstTopUpRunsWhenEnabledOnDistinctPoints) {
    WorldPickup* spawner = Spawner(3, 5);
    EXPECT_EQ(spawner->ActiveItems(), 0);
    Enable();
    ASSERT_EQ(spawner->ActiveItems(), 3);
    EXPECT_EQ(PointsHeld(*spawner).size(), 3u);
    for (auto& a : spawner->activeItems()) {
        EXPECT_TRUE(a.item->gameObject()->activeInHierarchy());
        EXPECT_EQ(a.item->transform()->parent(), root->transform());
        EXPECT_EQ(a.item->transform()->position(), a.point->position());
    }
}

TEST_F(SpawnerTest, ACountAboveThePointsFillsEveryPointAndReturns) {
    struct Case {
        int count, points;
    } cases[] = {{10, 4}, {3, 3}, {1, 0}, {0, 4}};
    for (const auto& c : cases) {
        WorldPickup* spawner = Spawner(c.count, c.points);
        Enable();
        EXPECT_EQ(spawner->ActiveItems(), std::min(c.count, c.points))
            << c.count << "/" << c.points;
        EXPECT_EQ(spawner->TopUp(), 0);  // nothing free: returns at once
        engine::World::Reset();
    }
}

TEST_F(SpawnerTest, ACollectedItemFreesItsPointForTheNextTopUp) {
    WorldPickup* spawner = Spawner(3, 4, 0.5f);  // every 30 s
    Enable();
    ASSERT_EQ(spawner->ActiveItems(), 3);
    auto before = PointsHeld(*spawner);
    WorldPickupItem* first = spawner->activeItems()[0].item.Get();
    engine::Transform* freed = spawner->activeItems()[0].point.Get();
    first->Pickup();
    EXPECT_FALSE(first->gameObject()->activeSelf());  // gone at once
    EXPECT_EQ(spawner->ActiveItems(), 2);
    Seconds(29);
    EXPECT_EQ(spawner->ActiveItems(), 2);  // not before the interval
    Seconds(1.5f);
    ASSERT_EQ(spawner->ActiveItems(), 3);
    auto after = PointsHeld(*spawner);
    EXPECT_EQ(after.size(), 3u);
    // The two kept points are still held; the new item went to a point without an item.
    before.erase(freed);
    for (auto* p : before) EXPECT_TRUE(after.count(p));
    // The collected copy was handed out again rather than a new one made.
    EXPECT_EQ(spawner->pools()[0].CopiesMade(), 3);
}

TEST_F(SpawnerTest, ItemsSwitchedOffOrDestroyedElsewhereFreeTheirPoints) {
    WorldPickup* spawner = Spawner(2, 2);
    Enable();
    ASSERT_EQ(spawner->ActiveItems(), 2);
    spawner->activeItems()[0].item->gameObject()->SetActive(false);
    engine::DestroyImmediate(spawner->activeItems()[1].item->gameObject());
    EXPECT_EQ(spawner->TopUp(), 2);
    EXPECT_EQ(spawner->ActiveItems(), 2);
    EXPECT_EQ(PointsHeld(*spawner).size(), 2u);
    // The switched-off copy was handed out again: it is listened to once, not twice.
    for (auto& a : spawner->activeItems()) EXPECT_EQ(a.item->onItemPickedUp.Count(), 1u);
}

TEST_F(SpawnerTest, ATemplateWithoutAPickupIsReportedAndPlacesNothing) {
    WorldPickup* spawner = Spawner(2, 3, 1.0f, "not_a_pickup");
    Enable();
    EXPECT_EQ(spawner->ActiveItems(), 0);
    EXPECT_TRUE(log.Contains("carries no WorldPickupItem", engine::LogLevel::Error));
}

}  // namespace
}  // namespace game::test
