// The population's cycle in the steady state (the camera still, every entity placed) builds
// nothing on the heap: counted with a hook on the global operator new of this test program.
#include <atomic>
#include <cstdlib>
#include <new>

#include "CityLifeFixture.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/citylife/BaseCityLifeController.h"
#include "game/citylife/CityLifeCamera.h"

// Under AddressSanitizer the sanitizer owns operator new and delete (it also serves the nothrow
// and array forms): counting there would mix allocators, so the count is taken in plain builds.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CD_NO_NEW_HOOK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define CD_NO_NEW_HOOK 1
#endif

namespace {
std::atomic<long> allocations{0};
}

#ifndef CD_NO_NEW_HOOK
// The replaced operators pair malloc with free; GCC, inlining them into a caller, takes the
// delete for a mismatch with the built-in new.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Not inlined: seen inside a new-expression's cleanup, free would read as a mismatched delete.
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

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
