/*
 * Drives scenes, objects and components through the fixture's world and checks which callbacks
 * run, in what order and how often. Between BeginLoading and FinishLoading wake-ups are held back,
 * then released in hierarchy order; outside a load, attaching a component to an active object
 * wakes it at once. Start, Update and FixedUpdate come from Frames, which is also where objects
 * passed to Destroy finally go. The later tests cover searches, scene unloading and transform
 * poses in the same world.
 */
#include "RuntimeFixture.h"

using namespace engine;

namespace {

// Sets the log and id before handing the recorder over, because Awake may run inside
// AddComponentInstance and writes through the log pointer. The object takes ownership; the
// returned pointer is only for access and dies with the component.
Recorder* AddRecorder(GameObject* go, CallLog& log, const std::string& id) {
    auto r = std::make_unique<Recorder>();
    r->log = &log;
    r->id = id;
    return static_cast<Recorder*>(go->AddComponentInstance(std::move(r)));
}

}  // namespace

TEST_F(RuntimeTest, SceneAwakensEveryObjectBeforeAnyStart) {
    CallLog& log = log_;
    Scene* scene = World::Get().CreateScene("s", 0);
    scene->BeginLoading();
    GameObject* a = scene->CreateGameObject("a");
    GameObject* b = scene->CreateGameObject("b", a->transform());
    GameObject* c = scene->CreateGameObject("c");
    AddRecorder(a, log, "a");
    AddRecorder(b, log, "b");
    AddRecorder(c, log, "c");
    EXPECT_TRUE(log.calls.empty()) << "nothing is awoken while the scene is being built";
    scene->FinishLoading();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable",
                                                   "c.Awake", "c.OnEnable"}));
    Frames(1);
    size_t lastEnable = log.IndexOf("c.OnEnable");
    for (const char* s : {"a.Start", "b.Start", "c.Start"}) EXPECT_GT(log.IndexOf(s), lastEnable);
    // The last Start is compared with the first Update, so this one check covers all three
    // objects.
    EXPECT_LT(log.IndexOf("c.Start"), log.IndexOf("a.Update")) << "every Start before any Update";
}

TEST_F(RuntimeTest, InactiveObjectIsNotAwokenUntilActivated) {
    CallLog& log = log_;
    Scene* scene = World::Get().CreateScene("s", 0);
    scene->BeginLoading();
    GameObject* parent = scene->CreateGameObject("parent");
    GameObject* child = scene->CreateGameObject("child", parent->transform());
    // The child's own flag stays on; it is inactive through its parent, so FinishLoading passes
    // over it.
    parent->SetActive(false);
    AddRecorder(child, log, "child");
    scene->FinishLoading();
    Frames(3);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    // The wake-up happens inside SetActive, with no frame in between.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    Frames(1);
    EXPECT_EQ(log.CountOf("child.Start"), 1);
    parent->SetActive(false);
    EXPECT_EQ(log.CountOf("child.OnDisable"), 1);
    Frames(2);
    // The single Update dates from the one frame run while the parent was active.
    EXPECT_EQ(log.CountOf("child.Update"), 1) << "inactive objects get no Update";
    parent->SetActive(true);
    EXPECT_EQ(log.CountOf("child.Awake"), 1) << "Awake runs once";
    EXPECT_EQ(log.CountOf("child.OnEnable"), 2);
}

// Adding a few objects to a large loaded scene (a copy put in) wakes exactly what the load
// brought in or activated, in hierarchy order, and nothing twice.
TEST_F(RuntimeTest, LoadIntoALargeSceneWakesWhatCameInInHierarchyOrder) {
    CallLog& log = log_;
    Scene* scene = World::Get().CreateScene("s", 0);
    std::vector<GameObject*> roots;
    for (int i = 0; i < 300; ++i) roots.push_back(scene->CreateGameObject("r" + std::to_string(i)));
    AddRecorder(roots[0], log, "old");
    GameObject* sleeper = roots[200];
    sleeper->SetActive(false);
    AddRecorder(sleeper, log, "sleeper");
    GameObject* shut = scene->CreateGameObject("shut", roots[250]->transform());
    shut->SetActive(false);
    // Drops the calls "old" made when it was attached outside a load. The sleeper has logged
    // nothing yet, as its object was inactive.
    log.calls.clear();

    scene->BeginLoading();
    GameObject* z = scene->CreateGameObject("z");  // a new root, last in order
    // Created first but expected last: position in the hierarchy decides the order, not creation.
    // For the same reason y gets its recorder before x, yet x wakes first.
    AddRecorder(z, log, "z");
    GameObject* x = scene->CreateGameObject("x", roots[100]->transform());
    GameObject* y = scene->CreateGameObject("y", x->transform());
    AddRecorder(y, log, "y");
    AddRecorder(x, log, "x");
    AddRecorder(roots[10], log, "host");  // a component for an object already there
    sleeper->SetActive(true);             // activated while loading
    // Its parent "shut" is inactive, so this recorder must not show up in the log at all.
    AddRecorder(scene->CreateGameObject("hidden", shut->transform()), log, "hidden");
    EXPECT_TRUE(log.calls.empty());
    scene->FinishLoading();
    // Roots are walked in order: r10 (host), r100 with x and then y below it, r200 (sleeper), and
    // z at the end. "old" is absent because it was already awake.
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"host.Awake", "host.OnEnable", "x.Awake", "x.OnEnable",
                                        "y.Awake", "y.OnEnable", "sleeper.Awake",
                                        "sleeper.OnEnable", "z.Awake", "z.OnEnable"}));
}

// A copy put in from an Awake during such a wake-up: when it is done, whatever the outer
// wake-up had still to reach is awake too (as a walk of the whole scene leaves it).
class CopyOnAwake : public Recorder {
public:
    // Runs a whole load nested inside the outer FinishLoading. The "copied" entry is written after
    // the inner FinishLoading returns, so whatever stands before it in the log was awake by then.
    void Awake() override {
        Recorder::Awake();
        Scene* scene = gameObject()->scene();
        scene->BeginLoading();
        auto r = std::make_unique<Recorder>();
        r->log = log;
        r->id = "copy";
        scene->CreateGameObject("copy")->AddComponentInstance(std::move(r));
        scene->FinishLoading();
        log->Add(id, "copied");
    }
};

TEST_F(RuntimeTest, ACopyPutInFromAwakeFindsTheRestOfTheLoadAwake) {
    CallLog& log = log_;
    Scene* scene = World::Get().CreateScene("s", 0);
    for (int i = 0; i < 300; ++i) scene->CreateGameObject("r" + std::to_string(i));
    scene->BeginLoading();
    // Filled in by hand because AddRecorder builds a plain Recorder.
    auto copier = std::make_unique<CopyOnAwake>();
    copier->log = &log;
    copier->id = "first";
    scene->CreateGameObject("first")->AddComponentInstance(std::move(copier));
    AddRecorder(scene->CreateGameObject("second"), log, "second");
    scene->FinishLoading();
    // The inner load first wakes "second", left over from the outer one, then the copy, which is a
    // later root. first.OnEnable comes last because its Awake had not returned until then.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"first.Awake", "second.Awake", "second.OnEnable",
                                                   "copy.Awake", "copy.OnEnable", "first.copied",
                                                   "first.OnEnable"}));
}

TEST_F(RuntimeTest, AddComponentAwakensAndEnablesAtOnceAndStartsBeforeFirstUpdate) {
    CallLog& log = log_;
    GameObject* go = GameObject::Create("go");
    Recorder* r = AddRecorder(go, log, "r");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Frames(1);
    EXPECT_LT(log.IndexOf("r.Start"), log.IndexOf("r.Update"));
    r->SetEnabled(false);
    r->SetEnabled(true);
    // Enabling again brings another OnEnable but no second Start.
    EXPECT_EQ(log.CountOf("r.Start"), 1);
    EXPECT_EQ(log.CountOf("r.OnDisable"), 1);
}

TEST_F(RuntimeTest, FixedStepsFollowGameTimeAndClampLongFrames) {
    CallLog& log = log_;
    GameObject* go = GameObject::Create("go");
    AddRecorder(go, log, "r");
    Frames(1, 0.05f);  // 2 fixed steps, 0.01 left over
    EXPECT_EQ(log.CountOf("r.FixedUpdate"), 2);
    Frames(1, 5.0f);  // clamped to 0.1 s before accumulating: 0.11 -> 5 steps
    EXPECT_EQ(log.CountOf("r.FixedUpdate"), 7);
    // With a scale of 0 the leftover 0.01 s cannot grow into a step, while Update still adds 10
    // calls to the 2 so far.
    Time::SetTimeScale(0);
    Frames(10, 0.02f);
    EXPECT_EQ(log.CountOf("r.FixedUpdate"), 7) << "no fixed steps while time stands still";
    EXPECT_EQ(log.CountOf("r.Update"), 12) << "Update still runs every frame";
    // Unscaled time ignores the scale but not the clamp: the 5 s frame counts as 0.1, and the ten
    // paused frames add 0.2, giving 0.35.
    EXPECT_NEAR(Time::unscaledTime(), 0.05 + 0.1 + 0.2, 1e-5);
}

TEST_F(RuntimeTest, DestroyIsDeferredToFrameEndAndRefsReadNull) {
    CallLog& log = log_;
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    AddRecorder(parent, log, "p");
    Recorder* c = AddRecorder(child, log, "c");
    // Refs can be tested after the objects are gone; the raw pointers c and child must not be used
    // once the frame has ended.
    Ref<Recorder> ref(c);
    Ref<GameObject> childRef(child);
    // Destroying the parent takes the child and its components along.
    Destroy(parent);
    EXPECT_TRUE(ref) << "still alive until the end of the frame";
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_LT(log.IndexOf("c.OnDisable"), log.IndexOf("c.OnDestroy"));
    EXPECT_EQ(GameObject::Find("child"), nullptr);
}

TEST_F(RuntimeTest, DestroyImmediateTakesEffectAtOnce) {
    CallLog& log = log_;
    GameObject* go = GameObject::Create("go");
    Recorder* r = AddRecorder(go, log, "r");
    Ref<Recorder> ref(r);
    DestroyImmediate(r);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    // No frame has run, so OnDestroy was called inside DestroyImmediate. Only the component went;
    // its object is still there to be queried.
    EXPECT_EQ(log.calls.back(), "r.OnDestroy");
    Frames(2);
}

TEST_F(RuntimeTest, ComponentSearchFollowsHierarchyOrderAndActiveFlags) {
    CallLog& log = log_;
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject* b = GameObject::Create("b", root->transform());
    GameObject* a1 = GameObject::Create("a1", a->transform());
    Recorder* rb = AddRecorder(b, log, "b");
    Recorder* ra1 = AddRecorder(a1, log, "a1");
    // a1 is a grandchild and b a direct child, so a breadth-first search would return rb. The
    // recorder on b was also attached first, so attachment order does not decide either.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), ra1) << "depth first: a/a1 before b";
    a->SetActive(false);
    // Switching a off hides a1 beneath it, unless the search is told to include inactive objects.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rb);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), ra1);
    EXPECT_EQ(a1->GetComponentInParent<Recorder>(true), ra1);
    EXPECT_EQ(FindFirstObjectOfType<Recorder>(), rb);
    EXPECT_EQ(FindFirstObjectOfType<Recorder>(true), ra1);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    // Find takes a path relative to the transform it is called on, whereas Path includes the
    // root's own name.
    EXPECT_EQ(root->transform()->Find("a/a1"), a1->transform());
    EXPECT_EQ(a1->transform()->Path(), "root/a/a1");
}

TEST_F(RuntimeTest, PersistentObjectsSurviveSceneUnload) {
    Scene* s = World::Get().CreateScene("city", 1);
    // Create puts new objects in the active scene, so both belong to "city" until
    // DontDestroyOnLoad exempts one from the unload.
    World::Get().SetActiveScene(s);
    GameObject* keep = GameObject::Create("ads");
    GameObject* drop = GameObject::Create("car");
    keep->DontDestroyOnLoad();
    Ref<GameObject> keepRef(keep), dropRef(drop);
    World::Get().UnloadScene(s);
    Frames(1);
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(dropRef);
    EXPECT_EQ(GameObject::Find("ads"), keep);
}

TEST_F(RuntimeTest, TransformWorldPoseAndReparenting) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // forward turns to +X (right)
    child->transform()->SetLocalPosition({0, 0, 1});
    Vector3 p = child->transform()->position();
    // The local offset (0, 0, 1) turns to (1, 0, 0) under the parent's yaw, and adding (10, 0, 0)
    // gives x = 11.
    EXPECT_NEAR(p.x, 11, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    Vector3 f = parent->transform()->forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    // Passing true keeps the world pose, so with no parent the local position has to become 11 as
    // well.
    child->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(child->transform()->position().x, 11, 1e-5);
    EXPECT_NEAR(child->transform()->localPosition().x, 11, 1e-5);
    uint64_t stamp = child->transform()->changeStamp();
    child->transform()->SetPosition({0, 1, 0});
    EXPECT_NE(child->transform()->changeStamp(), stamp);
}
