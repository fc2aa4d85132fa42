// The population around the camera: the sensor's reports, the maximum count, retiring far
// entities, reuse without new copies, following the active camera, one entity per point.
#include <algorithm>
#include <set>
#include <vector>

#include "CityLifeFixture.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/citylife/BaseCityLifeController.h"
#include "game/citylife/CityLifeCamera.h"

namespace game::test {
namespace {

// Runs a city life controller against small trigger spheres and checks which entity stands on
// which point. A sensor parented to the camera reports points that come into range, and the
// controller puts a pooled copy on each free one up to its maximum. Its update cycle retires
// copies that are too far away, which frees both the point and the copy for reuse. Tests steer
// this by moving the camera or an entity and letting time pass, or by calling the cycle and the
// sensor callbacks directly.
constexpr int kPointLayer = 15;

class PopulationTest : public CityLifeTest {
protected:
    void SetUp() override {
        CityLifeTest::SetUp();
        // Templates are looked up by name under this root, so it has to be set before a controller
        // asks its pool for a copy.
        engine::SceneManager::Get().SetDataRoot(CD_CITYLIFE_TEST_DATA);
        camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    }

    // The sphere is put into LifePointIndex by hand, since that index is what a query searches.
    // The layer is a parameter so that a test can place a point outside the controller's mask.
    engine::Collider* Point(engine::Vector3 at, int layer = kPointLayer) {
        auto* go = engine::GameObject::Create("Point");
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        auto* sphere = go->AddComponent<engine::SphereCollider>();
        sphere->radius = 0.1f;
        sphere->isTrigger = true;
        LifePointIndex::Get().Add(sphere);
        return sphere;
    }

    // The fields are filled in while the object is inactive, so the controller wakes with its
    // template, maximum and mask in place. One template gives one pool, which is why the tests
    // read entityPools[0].
    BaseCityLifeController* Controller(int max, const char* entity = "walker") {
        auto* go = engine::GameObject::Create("Walkers");
        go->SetActive(false);
        auto* c = go->AddComponent<BaseCityLifeController>();
        c->entityTemplates = {engine::TemplateRef{entity}};
        c->maxEntitysAroundCamera = max;
        c->mask.value = 1 << kPointLayer;
        c->container.Reset(engine::GameObject::Create("Container")->transform());
        go->SetActive(true);
        return c;
    }

    // The points come out in the order of the controller's own records, so a test can compare them
    // directly with the order of a query.
    std::vector<engine::Collider*> Placed(const BaseCityLifeController& c) const {
        std::vector<engine::Collider*> out;
        for (const auto& p : c.entitys) out.push_back(p.point.Get());
        return out;
    }

    engine::Camera* camera = nullptr;
};

TEST_F(PopulationTest, TwentyFivePointsAtOnceGiveTwentyEntitiesOnTheFirstTwentyInQueryOrder) {
    std::vector<engine::Collider*> points;
    // Five columns 3 m apart, with each point 1 m further out than the one before: point 7 stands
    // at x = 6, z = 17.
    for (int i = 0; i < 25; ++i) points.push_back(Point({float(i % 5) * 3, 0, 10.0f + i}));
    Point({0, 0, 12.5f}, 3);  // another layer: never reported
    BaseCityLifeController* c = Controller(20);
    Frames(3);
    ASSERT_TRUE(c->lifeCamera);
    EXPECT_EQ(c->lifeCamera->colliders.size(), 25u);
    ASSERT_EQ(c->EntitysAroundCamera(), 20);
    // Query order is nearest the sphere's centre (half a radius ahead of the camera) first.
    std::vector<engine::Collider*> expected;
    LifePointIndex::Get().Query(c->lifeCamera->SphereCentre(), c->radius, c->mask.bits(), expected);
    // The query returns all 25 points. The controller stops at its maximum, so just the first 20
    // should be filled.
    expected.resize(20);
    EXPECT_EQ(Placed(*c), expected);
    for (const auto& p : c->entitys) {
        ASSERT_TRUE(p.entity);
        EXPECT_TRUE(p.entity->activeSelf());
        EXPECT_EQ(p.entity->transform()->parent(), c->container.Get());
        EXPECT_LT(
            (p.entity->transform()->position() - p.point->transform()->position()).magnitude(),
            1e-4f);
    }
    // The five left over are still inside: nothing more happens while they stay.
    Seconds(2);
    EXPECT_EQ(c->EntitysAroundCamera(), 20);
}

TEST_F(PopulationTest, EntitiesBeyondTwiceTheRadiusRetireAndTheirPointIsFilledAgain) {
    engine::Collider* a = Point({0, 0, 20});
    engine::Collider* b = Point({3, 0, 20});
    BaseCityLifeController* c = Controller(20);
    Frames(3);
    ASSERT_EQ(c->EntitysAroundCamera(), 2);
    engine::GameObject* walker = c->EntityAt(a);
    ASSERT_NE(walker, nullptr);
    // One walks off beyond 100 m (twice the radius); 99 m stays.
    walker->transform()->SetPosition({0, 0, 101});
    c->EntityAt(b)->transform()->SetPosition({0, 0, 99});
    // The cycle is called directly so that the state right after retiring can be seen, before the
    // sensor reports the point again.
    c->UpdateCycle();
    EXPECT_FALSE(walker->activeSelf());
    EXPECT_EQ(c->EntityAt(a), nullptr);
    EXPECT_NE(c->EntityAt(b), nullptr);
    // Its point is reported entering again and gets an entity, the retired copy reused.
    Seconds(0.6f);
    EXPECT_EQ(c->EntityAt(a), walker);
    // The two points needed two copies at the start. The refill used the retired one, so the count
    // is still 2.
    EXPECT_EQ(c->entityPools[0].CopiesMade(), 2);
}

TEST_F(PopulationTest, ALeavingPointKeepsANearEntityAndNeverGetsTwo) {
    engine::Collider* a = Point({0, 0, 20});
    BaseCityLifeController* c = Controller(20);
    Frames(3);
    engine::GameObject* walker = c->EntityAt(a);
    ASSERT_NE(walker, nullptr);
    c->LifeCamera_onEnter(a);
    EXPECT_EQ(c->EntitysAroundCamera(), 1) << "a point already filled is left alone";
    c->LifeCamera_onExit(a);
    EXPECT_EQ(c->EntityAt(a), walker) << "still near the camera: it stays on its point";
    // The exit above came with the walker 20 m from the camera and changed nothing. At 150 m, past
    // the 100 m limit, the same report retires the walker and frees its point.
    walker->transform()->SetPosition({0, 0, 150});
    c->LifeCamera_onExit(a);
    EXPECT_EQ(c->EntityAt(a), nullptr);
    EXPECT_FALSE(walker->activeSelf());
}

TEST_F(PopulationTest, SteadyStateReusesCopiesAndClonesNothing) {
    // Two streets of 12 points, each 20 m ahead of one camera stop, with a maximum of 10. Either
    // stop therefore has more points than the controller may fill.
    for (int i = 0; i < 12; ++i) Point({float(i) * 4, 0, 20});
    for (int i = 0; i < 12; ++i) Point({float(i) * 4, 0, 520});
    BaseCityLifeController* c = Controller(10);
    Frames(3);
    // The camera goes back and forth between the two streets, far enough to retire everything.
    auto visit = [&](float z) {
        camera->transform()->SetPosition({0, 0, z});
        Seconds(1.5f);
    };
    visit(500);
    visit(0);
    // The trip there and back is the warm-up. The bound of 20 allows two full sets of 10, in case
    // one street fills before the other has been retired.
    const int warm = c->entityPools[0].CopiesMade();
    EXPECT_LE(warm, 20);
    for (int round = 0; round < 5; ++round) {
        visit(500);
        ASSERT_EQ(c->EntitysAroundCamera(), 10);
        visit(0);
        ASSERT_EQ(c->EntitysAroundCamera(), 10);
    }
    EXPECT_EQ(c->entityPools[0].CopiesMade(), warm) << "no copy made after the warm-up";
    // A set drops duplicates, so it is as large as the list only if no point occurs twice.
    std::set<engine::Collider*> distinct;
    for (engine::Collider* p : Placed(*c)) distinct.insert(p);
    EXPECT_EQ(distinct.size(), Placed(*c).size()) << "never two entities on one point";
}

TEST_F(PopulationTest, ADisabledCameraHandsTheSensorToAnotherWithinOneCycle) {
    auto* second = engine::GameObject::Create("Second Camera")->AddComponent<engine::Camera>();
    second->SetEnabled(false);
    BaseCityLifeController* c = Controller(20);
    Frames(3);
    ASSERT_TRUE(c->lifeCamera);
    engine::Transform* first = c->lifeCamera->transform()->parent();
    ASSERT_NE(first, nullptr);
    // The sensor's parent is the camera it follows. The test reads it rather than assuming which
    // camera was chosen, and uses the other one as the expected successor.
    engine::Camera* followed = first->GetComponent<engine::Camera>();
    engine::Camera* other = followed == camera ? second : camera;
    // The other camera is switched on before the followed one goes away, so there is a camera to
    // move to at every moment.
    other->SetEnabled(true);
    followed->gameObject()->SetActive(false);
    // One update period plus 0.02 s of slack, so exactly one cycle is sure to have had its turn.
    Seconds(BaseCityLifeController::BASIC_UPDATE_TIME + 0.02f);
    EXPECT_EQ(c->lifeCamera->transform()->parent(), other->transform());
    // The sensor has to sit right on its new camera. An offset kept from the old one would shift
    // the area it watches.
    EXPECT_EQ(c->lifeCamera->transform()->localPosition(), engine::Vector3::zero());
}

TEST_F(PopulationTest, SwitchedOffRetiresEverythingAndOnFillsThePointsAgain) {
    for (int i = 0; i < 5; ++i) Point({float(i) * 4, 0, 20});
    BaseCityLifeController* c = Controller(20);
    Frames(3);
    ASSERT_EQ(c->EntitysAroundCamera(), 5);
    // Taken before the switch, because the controller's records are empty afterwards.
    engine::GameObject* one = c->entitys[0].entity.Get();
    c->SetPopulated(false);
    EXPECT_EQ(c->EntitysAroundCamera(), 0);
    EXPECT_FALSE(one->activeSelf());
    Seconds(2);
    EXPECT_EQ(c->EntitysAroundCamera(), 0) << "nothing placed while off";
    // The points stayed in range the whole time, so switching on has to pick up those already
    // inside and not just wait for new ones to enter.
    c->SetPopulated(true);
    Seconds(1);
    EXPECT_EQ(c->EntitysAroundCamera(), 5);
    EXPECT_EQ(c->entityPools[0].CopiesMade(), 5) << "the retired copies serve again";
}

TEST_F(PopulationTest, ATemplateThatCannotBeCopiedPlacesNothing) {
    Point({0, 0, 20});
    BaseCityLifeController* c = Controller(20, "missing");
    // Thirty frames give the controller time to ask for the copy. It has to carry on without one,
    // and the log has to name the template.
    Frames(30);
    EXPECT_EQ(c->EntitysAroundCamera(), 0);
    EXPECT_TRUE(log.Contains("missing"));
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// A point destroyed without leaving the index (a scene torn down under it) is never reported.
TEST_F(PopulationTest, APointDestroyedWithoutLeavingIsNeverReported) {
    engine::Collider* gone = Point({0, 0, 20});
    engine::Collider* kept = Point({3, 0, 20});
    engine::DestroyImmediate(gone->gameObject());
    std::vector<engine::Collider*> found;
    // The destroyed point stood at the centre of this query and the kept one stands 3 m away, so
    // both places lie within the 10 m. Only a check for dead entries can keep the first out.
    LifePointIndex::Get().Query({0, 0, 20}, 10, 1u << kPointLayer, found);
    EXPECT_EQ(found, std::vector<engine::Collider*>{kept});
}

}  // namespace
}  // namespace game::test
