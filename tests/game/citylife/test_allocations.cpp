// The population's cycle in the steady state (the camera still, every entity placed) builds
// nothing on the heap: counted with a hook on the global operator new of this test program.
#include "CityLifeFixture.h"
#include "CountingNew.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/citylife/BaseCityLifeController.h"
#include "game/citylife/CityLifeCamera.h"

namespace game::test {
namespace {

TEST_F(CityLifeTest, TheSteadyCycleAllocatesNothing) {
#ifdef CD_NO_NEW_HOOK
    GTEST_SKIP() << "allocations are counted in builds without AddressSanitizer";
#endif
    engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    for (int i = 0; i < 300; ++i) {
        auto* go = engine::GameObject::Create("Point");
        go->SetLayer(15);
        go->transform()->SetPosition({float(i % 20) * 3 - 30, 0, float(i / 20) * 3});
        auto* sphere = go->AddComponent<engine::SphereCollider>();
        sphere->isTrigger = true;
        LifePointIndex::Get().Add(sphere);
    }
    auto* proto = engine::GameObject::Create("Walker");
    proto->SetActive(false);
    auto* host = engine::GameObject::Create("Walkers");
    host->SetActive(false);
    auto* c = host->AddComponent<BaseCityLifeController>();
    c->mask.value = 1 << 15;
    host->SetActive(true);
    c->entityPools.emplace_back(*proto);
    c->lifeCamera->colliders.clear();  // report again, now that there is a pool
    for (int i = 0; i < 5; ++i) {
        c->FollowActiveCamera();
        c->lifeCamera->Sense();
        c->UpdateCycle();
    }
    ASSERT_EQ(c->EntitysAroundCamera(), 20);
    const long before = allocations.load();
    ASSERT_GT(before, 0) << "the hook counts";
    for (int i = 0; i < 100; ++i) {
        c->FollowActiveCamera();
        c->lifeCamera->Sense();
        c->UpdateCycle();
    }
    EXPECT_EQ(allocations.load() - before, 0);
}

}  // namespace
}  // namespace game::test
