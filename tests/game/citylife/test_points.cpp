// Points: the list comes from scene data or the children, and every query answers in list order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "game/citylife/Points.h"

namespace game {
namespace {

using engine::Transform;
using engine::Vector3;

// Builds Points holders and compares the answers of their queries by pointer and by order.
// Holder() creates the child objects first and adds the component last, because Points gathers its
// children the moment it wakes. One test loads the list from a scene file instead. The world is
// reset before and after each test, so no objects carry over.
class PointsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::World::Reset(); }
    void TearDown() override { engine::World::Reset(); }

    // A holder object with children at the given positions, in this order.
    Points* Holder(std::vector<Vector3> positions) {
        auto* root = engine::GameObject::Create("Points");
        for (size_t i = 0; i < positions.size(); ++i) {
            auto* p = engine::GameObject::Create("P" + std::to_string(i), root->transform());
            p->transform()->SetPosition(positions[i]);
            children.push_back(p->transform());
        }
        return root->AddComponent<Points>();  // wakes at once: takes the children
    }
    // Holder() appends to this list, so its indices match the points only while a test calls
    // Holder() once.
    std::vector<Transform*> children;
};

TEST_F(PointsTest, TakesTheChildrenInHierarchyOrderWhenNoneAreSet) {
    Points* points = Holder({{3, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    EXPECT_EQ(points->GetPoints(), children);
    EXPECT_EQ(points->Count(), 3);
    EXPECT_EQ(points->Get(1), children[1]);
    // Three points make 0 to 2 valid. 3 and -1 are the closest wrong indices on either side, and
    // both give null.
    EXPECT_EQ(points->Get(3), nullptr);
    EXPECT_EQ(points->Get(-1), nullptr);
}

TEST_F(PointsTest, KeepsAListSetInSceneData) {
    // The loader takes paths relative to the data root, so the scene is written to a temporary
    // folder that then becomes the root.
    auto dir = std::filesystem::temp_directory_path() / "citylife_points_scene";
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "points.json") << R"({"objects": [
        {"name": "A"}, {"name": "B"},
        {"name": "Holder", "components": [{"type": "Points", "fields": {"points": ["B", "A"]}}],
         "children": [{"name": "Ignored"}]}]})";
    engine::SceneManager::Get().SetDataRoot(dir);
    ASSERT_NE(engine::SceneManager::Get().LoadSceneFile("scenes/points.json"), nullptr);
    auto* holder = engine::GameObject::Find("Holder")->GetComponent<Points>();
    // The list names B before A, against their order in the scene, and the holder also has a
    // child. A count of 2 with B first shows that a list from scene data is neither sorted nor
    // extended by children.
    ASSERT_EQ(holder->Count(), 2);
    EXPECT_EQ(holder->Get(0)->gameObject()->name(), "B");
    EXPECT_EQ(holder->Get(1)->gameObject()->name(), "A");
    std::filesystem::remove_all(dir);
}

TEST_F(PointsTest, SkipsDestroyedPoints) {
    Points* points = Holder({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    // Later points move up when one is destroyed, so index 1 now gives what was index 2. An index
    // kept across a destroy may mean another point.
    engine::DestroyImmediate(children[1]->gameObject());
    EXPECT_EQ(points->GetPoints(), (std::vector<Transform*>{children[0], children[2]}));
    EXPECT_EQ(points->Get(1), children[2]);
    EXPECT_EQ(points->Nearest({1, 0, 0}), children[0]);  // tie between 0 and 2: the earlier
}

TEST_F(PointsTest, NearestPrefersTheEarlierPointOnATie) {
    Points* points = Holder({{5, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {0, 0, 9}});
    // From the origin, points 1 and 2 are both 1 away, so the earlier wins. From x = 0.9 they are
    // 1.9 and 0.1 away, which gives 2. From x = 4, point 0 is 1 away against 3 for point 2. From z
    // = 7, point 3 is 2 away.
    struct Case {
        Vector3 at;
        int expected;
    } cases[] = {{{0, 0, 0}, 1}, {{0.9f, 0, 0}, 2}, {{4, 0, 0}, 0}, {{0, 0, 7}, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(points->Nearest(c.at), children[static_cast<size_t>(c.expected)])
            << c.at.x << "," << c.at.z;
    auto* empty = engine::GameObject::Create("Empty")->AddComponent<Points>();
    EXPECT_EQ(empty->Nearest({0, 0, 0}), nullptr);
}

TEST_F(PointsTest, WithinAnswersInListOrderBoundaryIncluded) {
    Points* points = Holder({{3, 0, 0}, {0, 0, 10}, {-2, 0, 0}, {0, 0, 1}});
    // The distances are 3, 10, 2 and 1. The first point lies right on the edge and counts. Sorting
    // by distance would put the last one first, but list order is kept.
    EXPECT_EQ(points->Within({0, 0, 0}, 3),
              (std::vector<Transform*>{children[0], children[2], children[3]}));
    EXPECT_EQ(points->Within({0, 0, 0}, 0.5f), std::vector<Transform*>{});
    // With radius 0 a point exactly on the spot is still found, because a distance equal to the
    // radius counts.
    EXPECT_EQ(points->Within({0, 0, 10}, 0), std::vector<Transform*>{children[1]});
}

}  // namespace
}  // namespace game
