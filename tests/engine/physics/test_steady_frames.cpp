// A frame in which nothing comes or goes (bodies resting on each other, a body sitting in a
// trigger, routines waiting, a destroy pending, the physics step's contacts going on) builds
// nothing on the heap once warm: counted with a hook on the global operator new of this program.
#include "CountingNew.h"
#include "PhysicsFixture.h"
#include "engine/runtime/Routine.h"

namespace engine::test {
namespace {

// Waits a frame, a fixed step and a second, over and over.
class Ticker : public Component {
public:
    int frames = 0;
    Routine Loop() {
        for (;;) {
            co_await NextFrame();
            co_await NextFixedStep();
            ++frames;
        }
    }
    Routine Slow() {
        for (;;) co_await Wait(1.0);
    }
};

TEST_F(PhysicsTest, FramesWithOngoingContactsAllocateNothing) {
#ifdef CD_NO_NEW_HOOK
    GTEST_SKIP() << "allocations are counted in builds without AddressSanitizer";
#endif
    Ground();
    auto* groundLog = GameObject::Find("Ground")->AddComponent<Recorder>();
    std::vector<Recorder*> crates;
    for (int i = 0; i < 4; ++i) {  // a stack of two, and two alone
        GameObject* crate =
            Box("Crate", {static_cast<float>(i % 3) * 3, 0.5f + (i / 3) * 1.0f, 0}, {1, 1, 1});
        crate->AddComponent<Rigidbody>();
        crates.push_back(crate->AddComponent<Recorder>());
    }
    GameObject* zone = Box("Zone", {0, 0.5f, 0}, {4, 2, 4});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    auto* zoneLog = zone->AddComponent<Recorder>();
    auto* ticker = GameObject::Create("Ticker")->AddComponent<Ticker>();
    ticker->StartRoutine(ticker->Loop());
    ticker->StartRoutine(ticker->Slow());
    World::Get().Destroy(GameObject::Create("Later"), 1000.0f);
    Steps(150);  // settled, every buffer at its size
    ASSERT_EQ(groundLog->log.size(), 3u) << "three crates on the ground, one on another";
    ASSERT_FALSE(zoneLog->log.empty()) << "a crate sits in the zone";
    const int staysBefore = zoneLog->stays;
    const int framesBefore = ticker->frames;
    const size_t logBefore = groundLog->log.size();

    const long before = allocations.load();
    for (int i = 0; i < 60; ++i) World::Get().Tick(1.0f / 60.0f);
    EXPECT_EQ(allocations.load() - before, 0);

    // The frames did their work: stays each step, routines resumed, no new enter or exit.
    EXPECT_GT(zoneLog->stays, staysBefore);
    EXPECT_GT(ticker->frames, framesBefore);
    EXPECT_EQ(groundLog->log.size(), logBefore);
    for (Recorder* r : crates) EXPECT_FALSE(r->log.empty());
}

}  // namespace
}  // namespace engine::test
