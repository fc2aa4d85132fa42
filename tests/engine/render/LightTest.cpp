// The enabled lens flares the front end draws: listed while enabled on an active object.
#include <algorithm>

#include "RenderTestFixture.h"
#include "engine/render/Light.h"

namespace engine::test {
namespace {

// Follows lens flares in and out of the static list as they are disabled, deactivated, destroyed
// or lost with their world. The helpers read the list afresh on each call, one looking for a given
// flare and the other counting.
bool Listed(const LensFlare* f) {
    const auto& all = LensFlare::enabledFlares();
    return std::any_of(all.begin(), all.end(), [f](const Ref<LensFlare>& r) { return r == f; });
}

// Counts only references that still point to a live object, so an entry left by a destroyed flare
// would not add to the number.
size_t LiveCount() {
    const auto& all = LensFlare::enabledFlares();
    return static_cast<size_t>(std::count_if(all.begin(), all.end(), [](auto& r) { return !!r; }));
}

TEST_F(RenderTest, LensFlaresAreListedWhileEnabledOnActiveObjects) {
    std::vector<LensFlare*> flares;
    for (int i = 0; i < 4; ++i)
        flares.push_back(GameObject::Create("Flare")->AddComponent<LensFlare>());
    EXPECT_EQ(LiveCount(), 4u);

    flares[1]->SetEnabled(false);
    flares[2]->gameObject()->SetActive(false);
    EXPECT_FALSE(Listed(flares[1]));
    EXPECT_FALSE(Listed(flares[2]));
    EXPECT_TRUE(Listed(flares[0]) && Listed(flares[3]));
    flares[1]->SetEnabled(true);
    flares[1]->SetEnabled(true);  // enabled twice: listed once
    flares[2]->gameObject()->SetActive(true);
    EXPECT_EQ(LiveCount(), 4u);

    DestroyImmediate(flares[0]->gameObject());
    EXPECT_EQ(LiveCount(), 3u);
    // Removing one entry must not push out its neighbours.
    for (LensFlare* f : {flares[1], flares[2], flares[3]}) EXPECT_TRUE(Listed(f));

    // The pointers in `flares` are dead from here on. The list is static and outlives the world,
    // so it must show no live flare afterwards.
    World::Reset();  // gone without being disabled one by one
    World::Get().CreateScene("Again", 0);
    EXPECT_EQ(LiveCount(), 0u);
    LensFlare* again = GameObject::Create("Flare")->AddComponent<LensFlare>();
    EXPECT_TRUE(Listed(again));
    again->SetEnabled(false);
    EXPECT_EQ(LiveCount(), 0u);
}

}  // namespace
}  // namespace engine::test
