/*
 * Checks coroutines that a component owns and the world's scheduler resumes during Frames.
 * Starting a routine runs it up to its first wait; after that, frames advance it until it finishes
 * or its owner stops it. Owner records progress in its events list, and the scheduler's Count
 * shows whether a routine is still held.
 */
#include "RuntimeFixture.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/RoutineScheduler.h"

using namespace engine;

namespace {

class Owner : public Component {
public:
    std::vector<std::string> events;
    Routine WaitThen(double seconds, std::string label) {
        co_await Wait(seconds);
        events.push_back(label);
    }
    Routine Child() {
        events.push_back("child start");
        co_await NextFrame();
        events.push_back("child end");
    }
    Routine Parent() {
        co_await Child();
        events.push_back("parent after child");
    }
    Routine Realtime() {
        co_await WaitRealtime(0.1);
        events.push_back("realtime");
    }
    Routine Until(bool* flag) {
        // Qualified because the member Until hides the engine's function. The bool is read through
        // a pointer on later frames, so it must outlive the wait.
        co_await engine::Until([flag] { return *flag; });
        events.push_back("until");
    }
    Routine DisablesItself() {
        co_await NextFrame();
        SetEnabled(false);
        events.push_back("after disable");  // runs: the routine ends at its next wait
        co_await NextFrame();
        events.push_back("never");
    }
};

}  // namespace

TEST_F(RuntimeTest, WaitUsesScaledGameTime) {
    Owner* o = GameObject::Create("o")->AddComponent<Owner>();
    o->StartRoutine(o->WaitThen(1.0, "done"));
    // 49 frames of 0.02 s make 0.98 s, just short of the wait. The 100 paused frames add nothing,
    // so one more frame finishes it.
    Frames(49);
    EXPECT_TRUE(o->events.empty());
    Time::SetTimeScale(0);
    Frames(100);
    EXPECT_TRUE(o->events.empty()) << "a paused game does not advance waits";
    Time::SetTimeScale(1);
    Frames(1);
    EXPECT_EQ(o->events, std::vector<std::string>{"done"});
}

TEST_F(RuntimeTest, RealtimeWaitIgnoresTimeScale) {
    Owner* o = GameObject::Create("o")->AddComponent<Owner>();
    Time::SetTimeScale(0);
    o->StartRoutine(o->Realtime());
    // Six frames are 0.12 s of unscaled time, past the 0.1 s wait.
    Frames(6);
    EXPECT_EQ(o->events, std::vector<std::string>{"realtime"});
}

TEST_F(RuntimeTest, NestedRoutineResumesItsCallerWhenDone) {
    Owner* o = GameObject::Create("o")->AddComponent<Owner>();
    o->StartRoutine(o->Parent());
    EXPECT_EQ(o->events, std::vector<std::string>{"child start"}) << "runs at once";
    Frames(1);
    // One frame both finishes the child and resumes the parent; the caller does not wait for
    // another.
    EXPECT_EQ(o->events,
              (std::vector<std::string>{"child start", "child end", "parent after child"}));
    EXPECT_EQ(World::Get().routines().Count(), 0u);
}

TEST_F(RuntimeTest, UntilResumesOnTheFirstFrameThePredicateHolds) {
    Owner* o = GameObject::Create("o")->AddComponent<Owner>();
    bool flag = false;
    o->StartRoutine(o->Until(&flag));
    Frames(3);
    EXPECT_TRUE(o->events.empty());
    flag = true;
    Frames(1);
    EXPECT_EQ(o->events, std::vector<std::string>{"until"});
}

TEST_F(RuntimeTest, RoutinesStopWithTheirOwner) {
    struct Case {
        const char* name;
        void (*stop)(Owner*);
    };
    const Case cases[] = {
        {"disabled", [](Owner* o) { o->SetEnabled(false); }},
        {"object deactivated", [](Owner* o) { o->gameObject()->SetActive(false); }},
        {"destroyed", [](Owner* o) { Destroy(o->gameObject()); }},
        {"stop all", [](Owner* o) { o->StopAllRoutines(); }},
    };
    for (const Case& c : cases) {
        // Starts each case with an empty world, so Count cannot include a routine from the case
        // before.
        World::Reset();
        Owner* o = GameObject::Create("o")->AddComponent<Owner>();
        auto* events = &o->events;
        o->StartRoutine(o->WaitThen(0.5, "fired"));
        // 0.1 s of the 0.5 s wait, so the routine is still suspended when it is stopped.
        Frames(5);
        c.stop(o);
        Frames(1);
        bool alive = World::Get().routines().Count() != 0;
        EXPECT_FALSE(alive) << c.name;
        // The events list lives inside the owner, so after the "destroyed" case the pointer
        // dangles and must not be read. For the others, 50 frames (1 s) run well past the time the
        // wait would have ended.
        if (std::string(c.name) != "destroyed") {
            Frames(50);
            EXPECT_TRUE(events->empty()) << c.name;
        }
    }
}

TEST_F(RuntimeTest, RoutineThatDisablesItsOwnerEndsAtItsNextWait) {
    Owner* o = GameObject::Create("o")->AddComponent<Owner>();
    o->StartRoutine(o->DisablesItself());
    Frames(5);
    // The disabling call lets the current stretch run on to the next co_await, where the routine
    // ends.
    EXPECT_EQ(o->events, std::vector<std::string>{"after disable"});
    EXPECT_EQ(World::Get().routines().Count(), 0u);
}

TEST_F(RuntimeTest, RoutineOnInactiveOwnerDoesNotStart) {
    Owner* o = GameObject::Create("o")->AddComponent<Owner>();
    o->gameObject()->SetActive(false);
    // A refused start returns 0 as its handle and leaves nothing in the scheduler, even for a wait
    // of zero seconds.
    EXPECT_EQ(o->StartRoutine(o->WaitThen(0, "x")), 0u);
    EXPECT_EQ(World::Get().routines().Count(), 0u);
}
