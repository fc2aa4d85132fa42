// Full-window screens putting the HUD's corner widgets away while they are up.
#include "PanelsFixture.h"
#include "game/ui/ScreenCover.h"

namespace game::test {

using ScreenCoverTest = PanelsTest;

// Switches screens that carry a ScreenCover on and off and watches the active flags of the objects
// they name. Covers may overlap in time, so a widget returns only when the last one over it has
// gone, and only if it was active to begin with. No frames are stepped, so the effect must be
// complete when SetActive returns.
TEST_F(ScreenCoverTest, CoversHideWhatTheyNameTillTheLastGoesAndLeaveHiddenThingsHidden) {
    engine::GameObject* minimap = Make("Minimap");
    engine::GameObject* hiddenBefore = Make("Hidden");
    hiddenBefore->SetActive(false);
    engine::GameObject* service = Make("Service");
    engine::GameObject* shop = Make("Shop");
    service->SetActive(false);
    shop->SetActive(false);
    for (engine::GameObject* screen : {service, shop}) {
        auto* cover = screen->AddComponent<ScreenCover>();
        cover->hides = {engine::Ref<engine::GameObject>(minimap),
                        engine::Ref<engine::GameObject>(hiddenBefore)};
    }
    service->SetActive(true);
    EXPECT_FALSE(minimap->activeSelf());
    shop->SetActive(true);  // a second cover over the first
    service->SetActive(false);
    EXPECT_FALSE(minimap->activeSelf()) << "the shop still covers it";
    shop->SetActive(false);
    EXPECT_TRUE(minimap->activeSelf()) << "back once nothing covers it";
    EXPECT_FALSE(hiddenBefore->activeSelf()) << "what was hidden before stays hidden";
}

TEST_F(ScreenCoverTest, ACoverWhoseTargetIsDestroyedMeanwhileGoesQuietly) {
    engine::GameObject* minimap = Make("Minimap");
    engine::GameObject* service = Make("Service");
    auto* cover = service->AddComponent<ScreenCover>();
    cover->hides = {engine::Ref<engine::GameObject>(minimap)};
    // The cover was added to an active object before its list was filled. Switching the object off
    // and on makes it cover again, this time with the minimap listed.
    service->SetActive(false);
    service->SetActive(true);
    EXPECT_FALSE(minimap->activeSelf());
    engine::DestroyImmediate(minimap);
    service->SetActive(false);  // nothing to bring back, no crash
    EXPECT_FALSE(service->activeSelf());
}

}  // namespace game::test
