// TemplatePool: copies are made only when every copy is in use, handed out again in creation
// order once deactivated, and never activated by the pool itself.
#include <gtest/gtest.h>

#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "game/citylife/TemplatePool.h"

namespace game {
namespace {

// Takes objects from a TemplatePool and gives them back by hand. The pool reads a copy's active
// flag as the sign that it is in use: GetObject() returns the first inactive copy and makes a new
// one when there is none. The caller therefore activates what it gets, or the next request returns
// the same object, and deactivates it to give it back. Copies come from a template name looked up
// under the test data root or from a live prototype object.
class TemplatePoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::SceneManager::Get().SetDataRoot(CD_CITYLIFE_TEST_DATA);
    }
    void TearDown() override { engine::World::Reset(); }
    engine::LogCapture log;
};

TEST_F(TemplatePoolTest, MakesACopyOnlyWhenEveryCopyIsInUse) {
    TemplatePool pool(engine::TemplateRef{"walker"});
    engine::GameObject* a = pool.GetObject();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "Walker");
    EXPECT_EQ(a->transform()->childCount(), 1);
    // `a` is still active: the next request needs a second copy.
    engine::GameObject* b = pool.GetObject();
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.CopiesMade(), 2);
    EXPECT_EQ(pool.InstantiatedObjects(), (std::vector<engine::GameObject*>{a, b}));
}

TEST_F(TemplatePoolTest, HandsOutTheFirstInactiveCopyInCreationOrderWithoutActivatingIt) {
    TemplatePool pool(engine::TemplateRef{"walker"});
    engine::GameObject* a = pool.GetObject();
    engine::GameObject* b = pool.GetObject();
    engine::GameObject* c = pool.GetObject();
    // With a still in use, the pool has to step over it and choose b, which was made before c.
    b->SetActive(false);
    c->SetActive(false);
    engine::GameObject* again = pool.GetObject();
    EXPECT_EQ(again, b);
    EXPECT_FALSE(again->activeSelf());  // the caller activates it
    // Without this, b would still count as free and the next request would return it instead of c.
    again->SetActive(true);
    EXPECT_EQ(pool.GetObject(), c);
    EXPECT_EQ(pool.CopiesMade(), 3);
    (void)a;
}

TEST_F(TemplatePoolTest, AfterWarmUpReuseMakesNoCopies) {
    TemplatePool pool(engine::TemplateRef{"walker"});
    std::vector<engine::GameObject*> warm;
    // Copies of this template start out active, so no request finds a free one and four calls make
    // four copies.
    for (int i = 0; i < 4; ++i) warm.push_back(pool.GetObject());
    for (auto* go : warm) go->SetActive(false);
    // Many place-and-retire cycles with up to four in use at once.
    for (int round = 0; round < 50; ++round) {
        std::vector<engine::GameObject*> used;
        // The rounds take 1, 2, 3 and 4 copies in turn: round 6 takes 1 + 6 % 4 = 3. The need
        // never goes past the four from the warm-up.
        for (int i = 0; i < 1 + round % 4; ++i) {
            engine::GameObject* go = pool.GetObject();
            ASSERT_NE(go, nullptr);
            go->SetActive(true);
            used.push_back(go);
        }
        for (auto* go : used) go->SetActive(false);
    }
    EXPECT_EQ(pool.CopiesMade(), 4);
    // The same pointers in the same order: reuse neither replaces copies nor moves them within the
    // list.
    EXPECT_EQ(pool.InstantiatedObjects(), warm);
}

TEST_F(TemplatePoolTest, ForgetsCopiesDestroyedElsewhere) {
    TemplatePool pool(engine::TemplateRef{"walker"});
    engine::GameObject* a = pool.GetObject();
    engine::GameObject* b = pool.GetObject();
    a->SetActive(false);
    b->SetActive(false);
    // Both copies are free and a comes first, so the pool would choose a if it did not notice that
    // it is gone.
    engine::DestroyImmediate(a);
    EXPECT_EQ(pool.GetObject(), b);
    EXPECT_EQ(pool.InstantiatedObjects(), (std::vector<engine::GameObject*>{b}));
}

TEST_F(TemplatePoolTest, ClearForgetsWithoutDestroying) {
    TemplatePool pool(engine::TemplateRef{"walker"});
    engine::GameObject* a = pool.GetObject();
    a->SetActive(false);
    pool.Clear();
    EXPECT_TRUE(pool.InstantiatedObjects().empty());
    EXPECT_FALSE(a->IsDestroyed());
    engine::GameObject* fresh = pool.GetObject();
    // The old copy is inactive and would be handed out again if the pool still knew it. A
    // different object shows that Clear() let go of it, so whoever clears a pool must look after
    // the copies.
    EXPECT_NE(fresh, a);
    // The count runs on across Clear(): one copy before it and one after.
    EXPECT_EQ(pool.CopiesMade(), 2);
}

TEST_F(TemplatePoolTest, CopiesALivePrototypeUnderTheGivenParent) {
    engine::GameObject* proto = engine::GameObject::Create("Prototype");
    engine::GameObject::Create("Wheel", proto->transform());
    // The prototype is inactive when it is copied, so its copies start inactive, unlike those of
    // the walker template.
    proto->SetActive(false);
    engine::GameObject* container = engine::GameObject::Create("Container");
    TemplatePool pool(*proto);
    engine::GameObject* copy = pool.GetObject(container->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, proto);
    EXPECT_EQ(copy->transform()->parent(), container->transform());
    EXPECT_EQ(copy->transform()->childCount(), 1);
    // A copy of an inactive prototype is inactive too, so it is free until activated.
    EXPECT_EQ(pool.GetObject(), copy);
    copy->SetActive(true);
    // Once activated, the copy counts as in use, so the pool makes another.
    EXPECT_NE(pool.GetObject(), copy);
}

TEST_F(TemplatePoolTest, UnusableTemplatesGiveNullAndAMessage) {
    struct Case {
        const char* what;
        TemplatePool pool;
    };
    engine::GameObject* proto = engine::GameObject::Create("Gone");
    Case cases[] = {{"missing file", TemplatePool(engine::TemplateRef{"no_such_template"})},
                    {"empty name", TemplatePool(engine::TemplateRef{})},
                    {"destroyed prototype", TemplatePool(*proto)}};
    // The pool above was built while the prototype was alive, and the prototype dies only now.
    // This covers a reference that goes dead between building the pool and the first request.
    engine::DestroyImmediate(proto);
    for (auto& c : cases) {
        // Cleared for each case, so the error counted below was logged by this case and not by the
        // one before.
        log.Clear();
        EXPECT_EQ(c.pool.GetObject(), nullptr) << c.what;
        EXPECT_EQ(c.pool.CopiesMade(), 0) << c.what;
        EXPECT_GE(log.Count(engine::LogLevel::Error), 1u) << c.what;
    }
}

TEST_F(TemplatePoolTest, PoolArrayKeepsTheTemplateOrder) {
    // There is one pool per list entry, repeated names included, so an index into the template
    // list also fits the array of pools.
    auto pools =
        TemplatePool::CreatePoolArray({engine::TemplateRef{"walker"}, engine::TemplateRef{"other"},
                                       engine::TemplateRef{"walker"}});
    ASSERT_EQ(pools.size(), 3u);
    EXPECT_EQ(pools[0].Template().name, "walker");
    EXPECT_EQ(pools[1].Template().name, "other");
    EXPECT_EQ(pools[2].Template().name, "walker");
    // Pools of the same template are separate.
    engine::GameObject* first = pools[0].GetObject();
    first->SetActive(false);
    // The first pool has a free walker, yet the third makes its own copy, because a pool looks
    // only among the copies it made.
    EXPECT_NE(pools[2].GetObject(), first);
    EXPECT_TRUE(TemplatePool::CreatePoolArray({}).empty());
}

}  // namespace
}  // namespace game
