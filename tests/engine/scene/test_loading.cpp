// Loading scenes: lifecycle order, references, synchronous and asynchronous loads, single and
// additive modes, unloading, and scene-bound notification listeners.
#include "TestComponents.h"

namespace scenetest {
namespace {

using engine::LoadSceneMode;

// Null can mean that the path is missing or that the object there has no Probe.
Probe* ProbeAt(const std::string& path) {
    engine::GameObject* go = SceneTest::Find(path);
    return go ? go->GetComponent<Probe>() : nullptr;
}

// Returns the index of the first matching call, or the largest size_t if there is none. That value
// is greater than any real index, so a missing call compares as later than the logged ones.
size_t IndexOf(const std::string& call) {
    auto& c = Calls();
    for (size_t i = 0; i < c.size(); ++i)
        if (c[i] == call) return i;
    return static_cast<size_t>(-1);
}

// Follows one scene through time: field values and references right after the load, then the log
// before and after the first frame, and last the object that starts inactive.
TEST_F(SceneTest, LoadedSceneHoldsItsDataAndWakesEverythingBeforeAnyStart) {
    engine::Scene* scene = Manager().LoadScene(1);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->name(), "City");
    EXPECT_EQ(Manager().GetActiveScene(), scene);

    Probe* city = ProbeAt("City");
    Probe* car = ProbeAt("City/Car");
    ASSERT_TRUE(city && car);
    EXPECT_EQ(city->gameObject()->layer(), 3);
    EXPECT_EQ(city->gameObject()->tag(), "World");
    EXPECT_EQ(city->target.Get(), car->gameObject());
    EXPECT_EQ(city->anchor.Get(), car->transform());
    EXPECT_EQ(city->peer.Get(), car);
    EXPECT_EQ(city->kind, Kind::MONEY);
    EXPECT_FLOAT_EQ(city->tint.r, 1.0f);
    // 128 of 255 is about 0.502, which is compared with a small tolerance because the value is a
    // fraction in floating point.
    EXPECT_NEAR(city->tint.a, 128 / 255.0f, 1e-6f);
    // Bits 0 and 3 are set, so the value is 9.
    EXPECT_EQ(city->mask.value, 0b1001);
    ASSERT_EQ(city->points.size(), 2u);
    EXPECT_EQ(city->points[1].z, 6.0f);
    ASSERT_EQ(city->route.size(), 1u);
    EXPECT_EQ(city->route[0].wait, 2.0f);
    EXPECT_EQ(city->spawn.name, "Car");
    EXPECT_FLOAT_EQ(car->speed, 30.0f);
    EXPECT_NEAR(car->transform()->forward().x, 1.0f, 1e-5f);  // yaw 90 turns forward to the right
    // Inherited fields arrive although the derived type registered first.
    auto* counter = Find("Panel")->GetComponent<FancyCounter>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->step, 5);
    EXPECT_EQ(counter->title, "five");

    // References were resolved before Awake; every Awake/OnEnable precedes every Start.
    EXPECT_TRUE(city->targetSetAtAwake);
    EXPECT_TRUE(car->targetSetAtAwake);
    // Loading wakes the objects, but Start waits for the first frame.
    EXPECT_EQ(IndexOf("City.Start"), static_cast<size_t>(-1));
    Frames(1);
    // Begins at the end of the log and drops to the lowest index of a Start. In a log of Awake,
    // OnEnable, Start, Start it becomes 2, and the next loop checks entries 2 and 3.
    size_t firstStart = Calls().size();
    for (size_t i = 0; i < Calls().size(); ++i)
        if (Calls()[i].ends_with(".Start")) firstStart = std::min(firstStart, i);
    for (size_t i = firstStart; i < Calls().size(); ++i)
        EXPECT_TRUE(Calls()[i].ends_with(".Start")) << Calls()[i];
    EXPECT_LT(IndexOf("City.Awake"), IndexOf("Car.Awake"));  // hierarchy order
    EXPECT_LT(IndexOf("Car.Awake"), IndexOf("Wheel.Awake"));

    // The inactive object was created and resolved but not awoken until activated.
    Probe* parked = ProbeAt("City/Parked");
    // The path lookup reaches inactive objects too, so Parked can be examined before it wakes.
    ASSERT_NE(parked, nullptr);
    EXPECT_EQ(parked->target.Get(), city->gameObject());
    EXPECT_EQ(IndexOf("Parked.Awake"), static_cast<size_t>(-1));
    // Awake runs inside this call; no frame passes before the next check.
    parked->gameObject()->SetActive(true);
    EXPECT_NE(IndexOf("Parked.Awake"), static_cast<size_t>(-1));
}

// Listeners bound by the scene file are persistent and those added with AddListener are not.
// RemoveAllListeners drops only the second kind.
TEST_F(SceneTest, SceneBoundListenersCallOperationsAndSurviveRemoveAllListeners) {
    ASSERT_NE(Manager().LoadScene(1), nullptr);
    Probe* panel = ProbeAt("Panel");
    Probe* car = ProbeAt("City/Car");
    int runtimeCalls = 0;
    panel->onFire.AddListener([&] { ++runtimeCalls; });
    panel->onFire.RemoveAllListeners();
    EXPECT_EQ(panel->onFire.persistentCount(), 3u);

    // The three bindings are seen by their effects: fired goes to 1, the label changes and Parked
    // becomes active.
    panel->onFire.Invoke();
    EXPECT_EQ(runtimeCalls, 0);
    EXPECT_EQ(car->fired, 1);
    EXPECT_EQ(car->label, "fired");
    EXPECT_TRUE(Find("City/Parked")->activeSelf());
    // A binding without "arg" hands on the notification's own argument (int to int and float).
    panel->onValue.Invoke(7);
    EXPECT_EQ(car->count, 7);
    EXPECT_FLOAT_EQ(car->speed, 7.0f);
    // A destroyed target is simply no longer called.
    engine::DestroyImmediate(car);
    panel->onFire.Invoke();
    // The bindings aimed at car's Probe are gone from the count; the one left is the binding that
    // does not depend on it.
    EXPECT_EQ(panel->onFire.persistentCount(), 1u);
}

// An override replaces the field it names and leaves the others as the template set them, so Truck
// keeps its label while its speed changes.
TEST_F(SceneTest, TemplateInstancesInScenesTakeTheirFieldsThenTheOverrides) {
    ASSERT_NE(Manager().LoadScene(1), nullptr);
    Probe* truck = ProbeAt("Truck");
    Probe* wheel = ProbeAt("Truck/Wheel");
    ASSERT_TRUE(truck && wheel);
    EXPECT_EQ(truck->label, "car");                       // from the template
    EXPECT_FLOAT_EQ(truck->speed, 8.0f);                  // overridden
    EXPECT_EQ(wheel->label, "big wheel");                 // overridden on a child
    EXPECT_EQ(truck->target.Get(), wheel->gameObject());  // template paths stay inside the instance
    EXPECT_EQ(wheel->target.Get(), truck->gameObject());
    EXPECT_EQ(truck->anchor.Get(), Find("City")->transform());  // override paths are the scene's
    EXPECT_EQ(truck->transform()->position().x, 10.0f);
}

TEST_F(SceneTest, AsyncLoadReportsRisingProgressThenReplacesTheSceneButKeepsPersistentObjects) {
    ASSERT_NE(Manager().LoadScene(0), nullptr);
    auto* keeper = engine::GameObject::Create("Keeper");
    // The load below uses the default mode, which replaces the open scene, and Keeper has to
    // outlive that.
    keeper->DontDestroyOnLoad();
    std::vector<std::string> unloaded, loaded;
    Manager().sceneUnloaded.Subscribe(
        nullptr, [&](const engine::SceneInfo& s) { unloaded.push_back(s.name); });
    Manager().sceneLoaded.Subscribe(
        nullptr, [&](engine::Scene* s, LoadSceneMode) { loaded.push_back(s->name()); });

    // With 8 objects to a batch, 40 objects need 40 / 8 = 5 batches, enough to watch the progress
    // rise over several frames.
    Manager().batchSize = 8;
    auto op = Manager().LoadSceneAsync(2);
    bool completed = false;
    op->completed.Subscribe(nullptr, [&](const engine::AsyncOperation&) { completed = true; });
    // The first entry is read before any frame, so the check for rising values also covers the
    // step away from the starting value.
    std::vector<float> progress{op->progress()};
    // The limit of 100 entries ends the loop if the load does not finish; the assertion after it
    // then fails instead of the test hanging.
    while (!op->isDone() && progress.size() < 100) {
        Frames(1);
        progress.push_back(op->progress());
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed()) << op->error();
    EXPECT_TRUE(completed);
    EXPECT_GE(progress.size(), 6u);  // parse, then 40 objects in batches of 8
    // The comparison is strict, so each frame has to move the progress on and a repeated value
    // fails.
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
    EXPECT_EQ(progress.back(), 1.0f);

    // Whole lists are compared, so an event that is missing or sent twice fails as well.
    EXPECT_EQ(unloaded, std::vector<std::string>{"Menu"});
    EXPECT_EQ(loaded, std::vector<std::string>{"Extra"});
    EXPECT_FALSE(Manager().IsLoaded(0));
    EXPECT_TRUE(Manager().IsLoaded(2));
    EXPECT_EQ(Manager().GetActiveScene()->name(), "Extra");
    EXPECT_TRUE(engine::IsAlive(keeper));
    // Blocks counted from 0 end at 39 when there are 40, so this reaches into the last batch.
    EXPECT_EQ(ProbeAt("Block 39")->count, 39);
}

TEST_F(SceneTest, AsyncLoadWaitsForActivationAndIsNotLoadedBeforeIt) {
    auto op = Manager().LoadSceneAsync(0, LoadSceneMode::Additive);
    // Set before the first frame, since the frames below could otherwise carry the load through to
    // activation.
    op->allowSceneActivation = false;
    Frames(5);
    EXPECT_FALSE(op->isDone());
    // Progress rests at 0.9 while only the activation is outstanding.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(Manager().IsLoaded(0));
    EXPECT_TRUE(Calls().empty());
    op->allowSceneActivation = true;
    // Once activation is allowed, a single frame is enough to finish the load and wake the
    // objects.
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(Manager().IsLoaded(0));
    EXPECT_NE(IndexOf("Menu.Awake"), static_cast<size_t>(-1));
}

TEST_F(SceneTest, AdditiveLoadsAddScenesAndUnloadRemovesOnlyTheNamedOne) {
    ASSERT_NE(Manager().LoadScene(0), nullptr);
    ASSERT_NE(Manager().LoadScene(3, LoadSceneMode::Additive), nullptr);
    EXPECT_TRUE(Manager().IsLoaded(0));
    EXPECT_TRUE(Manager().IsLoaded(3));
    EXPECT_EQ(Manager().GetActiveScene()->name(), "Menu");  // additive loads leave the active scene

    auto op = Manager().UnloadSceneAsync(0);
    EXPECT_TRUE(Manager().IsLoaded(0));  // takes effect on the next frame
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_FALSE(Manager().IsLoaded(0));
    EXPECT_TRUE(Manager().IsLoaded(3));
    EXPECT_EQ(Find("Menu"), nullptr);
    EXPECT_NE(Find("Loader"), nullptr);
    // The unloaded scene was the active one, so the role passes to the scene that is still loaded.
    EXPECT_EQ(Manager().GetActiveScene()->name(), "Loading");

    // Scene 0 is already gone. The asynchronous call reports that through its operation, the
    // synchronous one by returning false.
    auto again = Manager().UnloadSceneAsync(0);
    Frames(1);
    EXPECT_TRUE(again->isDone());
    EXPECT_TRUE(again->failed());
    EXPECT_FALSE(Manager().UnloadScene(0));
    // Scene 3 is the last one of this test still loaded, and unloading it succeeds too.
    EXPECT_TRUE(Manager().UnloadScene(3));
}

// A Single load may replace the open scenes only if it succeeds, so Menu must still be there after
// the missing file has ended the load.
TEST_F(SceneTest, AFailedAsyncLoadLeavesTheOpenScenes) {
    ASSERT_NE(Manager().LoadScene(0), nullptr);
    auto op = Manager().LoadSceneFileAsync("no-such-scene.json", LoadSceneMode::Single);
    Frames(2);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_NE(op->error().find("no-such-scene.json"), std::string::npos);
    EXPECT_TRUE(Manager().IsLoaded(0));
    // No scene has index 99, and that is known at once: the operation is done and failed before
    // any frame runs.
    auto bad = Manager().LoadSceneAsync(99);
    EXPECT_TRUE(bad->isDone());
    EXPECT_TRUE(bad->failed());
}

}  // namespace
}  // namespace scenetest
