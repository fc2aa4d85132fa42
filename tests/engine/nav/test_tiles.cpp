// Tiled meshes: paths across tile borders, rebuilding only what changed, failures remembered.
#include <functional>

#include "NavFixture.h"
#include "engine/runtime/Log.h"

using namespace engine;

namespace {

// The size is counted in cells, not metres: 32 cells make 9.6 m, so a cell is 0.3 m.
NavMeshBuildSettings SmallTiles(int cells) {
    NavMeshBuildSettings s;
    s.tileSize = cells;
    return s;
}

}  // namespace

TEST_F(NavTest, PathsCrossManySmallTilesAroundTheBuilding) {
    MakeTown();
    const auto stats = NavMesh::BuildFromScene(*scene, "", SmallTiles(32));  // 9.6 m tiles
    ASSERT_TRUE(stats.ok) << stats.error;
    // The 60 m ground needs at least 7 tiles of 9.6 m along each side, 49 in all, so a result
    // above 30 shows that the mesh really was split.
    EXPECT_GT(stats.tiles, 30);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-25, 0, -25}, {25, 0, 25}, NavAreaMask::All, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(path.corners.back().x, 25, 0.3f);
    EXPECT_NEAR(path.corners.back().z, 25, 0.3f);
    // Across tile borders the path stays nearly straight: tiles join without gaps or seams.
    EXPECT_LT(path.Length(), 50 * std::sqrt(2.0f) * 1.05f);
    for (size_t i = 1; i < path.corners.size(); ++i)
        for (float t = 0; t <= 1; t += 0.05f)
            EXPECT_FALSE(InBuilding(Vector3::Lerp(path.corners[i - 1], path.corners[i], t)));
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::Raycast({-25, 0, 10}, {25, 0, 10}, hit))
        << "blocked at " << hit.position.x;
}

TEST_F(NavTest, AChangeRebuildsOnlyTheTilesItTouches) {
    MakeTown();
    const auto cold = NavMesh::BuildFromScene(*scene, CacheDir(), SmallTiles(64));  // 19.2 m tiles
    ASSERT_TRUE(cold.ok) << cold.error;
    EXPECT_EQ(cold.tilesFromCache, 0);
    const int all = cold.tilesBuilt;
    // Makes sure there are clearly more tiles than the 6 allowed to change, or the limits below
    // would prove nothing.
    ASSERT_GT(all, 10);

    // Moving the island 100 m east of the town touches only the tiles round it.
    GameObject::Find("Island")->transform()->SetPosition({101, 0, 0});
    const auto changed = NavMesh::BuildFromScene(*scene, CacheDir(), SmallTiles(64));
    ASSERT_TRUE(changed.ok);
    EXPECT_FALSE(changed.fromCache);
    // The old and new places of the island together span 11 m by 10 m, less than a tile each way,
    // so only a few tiles can differ.
    EXPECT_LE(changed.tilesBuilt, 6);
    EXPECT_GE(changed.tilesFromCache, all - 6);
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath({-15, 0, 0}, {15, 0, 0}, NavAreaMask::All, path));
    NavMeshHit hit;
    // x = 105.5 lies past the old edge at 105 and inside the new one at 106.
    EXPECT_TRUE(NavMesh::SamplePosition({105.5f, 0, 0}, hit, 1));

    // The same scene again is one read of the whole mesh.
    const auto warm = NavMesh::BuildFromScene(*scene, CacheDir(), SmallTiles(64));
    EXPECT_TRUE(warm.fromCache);
    EXPECT_EQ(warm.tilesBuilt, 0);
    EXPECT_EQ(warm.meshHash, changed.meshHash);
}

TEST_F(NavTest, AFailedBuildNamesItsCauseAndIsRemembered) {
    using Shape = NavMeshSource::Shape;
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* cause;
    };
    const Case cases[] = {
        {"only walls",
         [this] {
             // The four corners all have z = 0, so both triangles stand upright and neither can be
             // walked on.
             auto* wall = Source("Wall", Shape::Triangles, {0, 0, 0}, {1, 1, 1}, NavArea::Walkable);
             wall->vertices = {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}};
             wall->indices = {0, 1, 2, 0, 2, 3};
         },
         "none of its 2 triangles is a walkable face"},
        {"ground under a solid",
         [this] {
             Source("Ground", Shape::Plane, {0, 0, 0}, {10, 0, 10}, NavArea::Walkable);
             Source("Roof", Shape::Box, {0, 1, 0}, {14, 2, 14}, NavArea::NotWalkable);
         },
         "solids cover them"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs the fixture's own steps by hand to give each case an empty world. TearDown deletes
        // the cache folder too, so the first build of a case cannot come from the cache.
        TearDown();
        SetUp();
        c.make();
        LogCapture log;
        const auto first = NavMesh::BuildFromScene(*scene, CacheDir());
        EXPECT_FALSE(first.ok);
        EXPECT_NE(first.error.find(c.cause), std::string::npos) << first.error;
        EXPECT_FALSE(first.fromCache);
        // The next start reads the failure instead of building again.
        const auto again = NavMesh::BuildFromScene(*scene, CacheDir());
        EXPECT_FALSE(again.ok);
        // fromCache together with a failed result means the failure itself was stored, and the
        // same cause is reported again.
        EXPECT_TRUE(again.fromCache);
        EXPECT_EQ(again.tilesBuilt, 0);
        EXPECT_EQ(again.error, first.error);
        EXPECT_TRUE(log.Contains("remembered from an earlier build", LogLevel::Error));
        EXPECT_FALSE(NavMesh::IsBuilt());
    }
}
