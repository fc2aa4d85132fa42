// The on-disk cache: same input, same mesh, read back; damaged files are rebuilt.
#include <fstream>

#include "NavFixture.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/runtime/Log.h"

using namespace engine;

TEST_F(NavTest, SecondBuildComesFromTheCacheWithTheSameMesh) {
    MakeTown();
    const auto cold = NavMesh::BuildFromScene(*scene, CacheDir());
    ASSERT_TRUE(cold.ok) << cold.error;
    EXPECT_FALSE(cold.fromCache);
    EXPECT_GT(cold.polygons, 0);
    // Two triangles for each plane and twelve for the box, 16 in all.
    EXPECT_EQ(cold.inputTriangles, 2 + 12 + 2);
    // The file is named from the hash of the input, so a changed scene looks for another file and
    // never has to invalidate the old one.
    EXPECT_TRUE(std::filesystem::exists(NavMeshCachePath(CacheDir(), cold.inputHash)));

    const auto warm = NavMesh::BuildFromScene(*scene, CacheDir());
    ASSERT_TRUE(warm.ok);
    EXPECT_TRUE(warm.fromCache);
    EXPECT_EQ(warm.meshHash, cold.meshHash);
    EXPECT_EQ(warm.polygons, cold.polygons);
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath({-15, 0, 0}, {15, 0, 0}, NavAreaMask::All, path));

    // Any change of the input is a different key.
    GameObject::Find("Building")->transform()->SetPosition({1, 3, 0});
    const auto moved = NavMesh::BuildFromScene(*scene, CacheDir());
    EXPECT_NE(moved.inputHash, cold.inputHash);
    EXPECT_FALSE(moved.fromCache);
}

// Each way of damaging the file has to end in a warning that names the problem, a rebuild with the
// same mesh, and a good file on disk again.
TEST_F(NavTest, DamagedCacheFilesAreIgnoredAndRebuilt) {
    MakeTown();
    const auto cold = NavMesh::BuildFromScene(*scene, CacheDir());
    ASSERT_TRUE(cold.ok);
    const std::string file = NavMeshCachePath(CacheDir(), cold.inputHash);
    std::string original;
    {
        // Binary mode keeps the bytes exact, and the inner scope closes the file before the cases
        // overwrite it.
        std::ifstream in(file, std::ios::binary);
        original.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    struct Case {
        const char* what;
        std::string bytes;
        const char* logged;
    };
    std::string flipped = original;
    // XOR with a non-zero value is certain to change the byte while the size stays right, so only
    // the checksum can notice.
    flipped[flipped.size() / 2] ^= 0x5a;
    const Case cases[] = {
        {"one byte of the mesh changed", flipped, "checksum"},
        {"truncated", original.substr(0, original.size() - 10), "wrong size"},
        {"header only, cut short", original.substr(0, 12), "truncated"},
        {"not ours", std::string(200, 'x'), "not a navigation cache"},
        {"empty", "", "truncated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        { std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes; }
        // A new capture for each case, so that a warning logged for an earlier case cannot satisfy
        // this one.
        LogCapture log;
        const auto again = NavMesh::BuildFromScene(*scene, CacheDir());
        ASSERT_TRUE(again.ok);
        EXPECT_FALSE(again.fromCache);
        // The same scene must give the same mesh hash, so the rebuild is shown to ignore the
        // damaged bytes altogether.
        EXPECT_EQ(again.meshHash, cold.meshHash);
        EXPECT_TRUE(log.Contains(c.logged, LogLevel::Warning));
        // The rebuild repaired the file.
        EXPECT_TRUE(NavMesh::BuildFromScene(*scene, CacheDir()).fromCache);
    }
}

// With no sources in the scene the build reports an error and leaves no mesh, and a query on the
// absent mesh simply returns false.
TEST_F(NavTest, EmptySceneFailsCleanly) {
    LogCapture log;
    const auto stats = NavMesh::BuildFromScene(*scene, CacheDir());
    EXPECT_FALSE(stats.ok);
    EXPECT_FALSE(NavMesh::IsBuilt());
    EXPECT_TRUE(log.Contains("Navigation mesh build failed", LogLevel::Error));
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 5));
}
