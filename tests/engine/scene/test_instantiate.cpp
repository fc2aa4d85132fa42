// Instantiate: copies of templates and of live objects, woken only once complete.
#include "TestComponents.h"
#include "engine/runtime/Log.h"

namespace scenetest {
namespace {

TEST_F(SceneTest, TemplateInstantiatesWithItsFieldsAtTheGivenPose) {
    ASSERT_NE(Manager().LoadScene(0), nullptr);
    // Drops the calls logged by the scene load, so the exact comparison below sees only what the
    // new copy logs.
    Calls().clear();
    auto* parent = engine::GameObject::Create("Garage");
    engine::GameObject* car =
        Manager().Instantiate(engine::TemplateRef{"Car"}, engine::Vector3{1, 2, 3},
                              engine::Quaternion::Euler(0, 90, 0), parent->transform());
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->transform()->parent(), parent->transform());
    EXPECT_EQ(car->transform()->position().y, 2.0f);
    auto* probe = car->GetComponent<Probe>();
    EXPECT_FLOAT_EQ(probe->speed, 12.0f);
    // The template's reference must lead to the Wheel of this very copy, which is found here by
    // walking down from the new car.
    EXPECT_EQ(probe->target.Get(), car->transform()->Find("Wheel")->gameObject());
    EXPECT_TRUE(probe->targetSetAtAwake);
    // Woken at once, parent first, after the whole copy was built.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Car.Awake", "Car.OnEnable", "Wheel.Awake",
                                                 "Wheel.OnEnable"}));

    // The capture starts after the good copy, so the count of one covers the failed call alone. An
    // unknown name must give null, fill error and log once.
    engine::LogCapture capture;
    std::string error;
    EXPECT_EQ(Manager().Instantiate(engine::TemplateRef{"Bus"}, nullptr, &error), nullptr);
    EXPECT_NE(error.find("unknown template 'Bus'"), std::string::npos) << error;
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
}

// Plain values of the copy must match City's, while references between objects of the copied tree
// must lead to the copies and not back to the originals.
TEST_F(SceneTest, LiveObjectCopiesEveryRegisteredFieldAndRetargetsInnerReferences) {
    ASSERT_NE(Manager().LoadScene(1), nullptr);
    engine::GameObject* city = Find("City");
    engine::GameObject* copy =
        Manager().Instantiate(*city, engine::Vector3{0, 0, 100}, engine::Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, city);
    auto* original = city->GetComponent<Probe>();
    auto* copied = copy->GetComponent<Probe>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->kind, Kind::MONEY);
    EXPECT_EQ(copied->tint, original->tint);
    EXPECT_EQ(copied->points.size(), 2u);
    EXPECT_EQ(copied->route[0].position.x, 1.0f);
    EXPECT_EQ(copy->layer(), 3);
    // Inner references point into the copy; the inactive child stays inactive and asleep.
    engine::GameObject* copiedCar = copy->transform()->Find("Car")->gameObject();
    EXPECT_EQ(copied->target.Get(), copiedCar);
    EXPECT_EQ(copied->peer.Get(), copiedCar->GetComponent<Probe>());
    // City and Car point at each other, so a child's reference back up to the root has to be
    // retargeted as well.
    EXPECT_EQ(copiedCar->GetComponent<Probe>()->target.Get(), copy);
    EXPECT_FALSE(copy->transform()->Find("Parked")->gameObject()->activeSelf());
    EXPECT_EQ(copy->transform()->position().z, 100.0f);
    // True only if target was already filled when the copy's own Awake ran.
    EXPECT_TRUE(copied->targetSetAtAwake);

    // A reference outside the copied tree keeps its target.
    engine::GameObject* truck = Find("Truck");
    auto* truckCopy = Manager().Instantiate(*truck)->GetComponent<Probe>();
    EXPECT_EQ(truckCopy->anchor.Get(), city->transform());
}

// One unregistered component makes the whole copy fail, and no half-copied object may stay behind
// in the scene.
TEST_F(SceneTest, UnregisteredComponentsCannotBeCopied) {
    ASSERT_NE(Manager().LoadScene(0), nullptr);
    // Declared inside the test, so no registration names it.
    struct Unregistered : engine::Component {};
    auto* go = engine::GameObject::Create("Odd");
    go->AddComponent<Unregistered>();
    // Taken after Odd was created, so an unchanged count later means that the original is still
    // there and nothing was added.
    size_t before = engine::World::Get().ActiveScene()->objectCount();
    engine::LogCapture capture;
    std::string error;
    EXPECT_EQ(Manager().Instantiate(*go, nullptr, &error), nullptr);
    EXPECT_NE(error.find("not registered"), std::string::npos) << error;
    // A frame passes before the second count, which allows for objects that are removed only when
    // the world ticks.
    engine::World::Get().Tick(0.02f);
    EXPECT_EQ(engine::World::Get().ActiveScene()->objectCount(), before);
}

// Uses the registry entries directly, without a scene: type names, written values and a call
// through an operation.
TEST_F(SceneTest, FieldsWriteWhatTheyRead) {
    const engine::TypeInfo* info = engine::TypeRegistry::Get().Find("Probe");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->FindField("route")->typeName, "List<Waypoint>");
    EXPECT_EQ(info->FindField("peer")->typeName, "Ref<Probe>");
    EXPECT_EQ(info->FindOperation("SetLabel")->argType, "string");
    Probe p;
    p.kind = Kind::FUEL;
    p.facing = engine::Quaternion::Euler(10, 20, 30);
    // Enums are written by their registered name, so the stored 2 comes out as FUEL.
    EXPECT_EQ(info->FindField("kind")->write(&p), "FUEL");
    // The rotation is written as four parts, not as the three angles it was made from.
    EXPECT_EQ(info->FindField("facing")->write(&p).size(), 4u);
    const engine::TypeInfo* fancy = engine::TypeRegistry::Get().Find("FancyCounter");
    // Add is registered on Counter alone, so finding it here shows that Base<Counter>() brings
    // operations along with fields.
    ASSERT_NE(fancy->FindOperation("Add"), nullptr);
    FancyCounter c;
    c.step = 3;
    // The component pointer is first cast to the form the operation expects; Add takes no
    // argument, hence the null. With step 3 and total 0, one call leaves total at 3.
    fancy->FindOperation("Add")->call(fancy->castFromComponent(&c), nullptr);
    EXPECT_EQ(c.total, 3);
}

}  // namespace
}  // namespace scenetest
