// The garage unlocks options once by their lock kind and applies them free afterwards; the
// level lists let the player buy levels in order and advance when a level is applied.
#include <gtest/gtest.h>

#include "ServiceFixture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/service/ServiceLevelList.h"

namespace tuning_test {
namespace {

using game::LockType;
using game::MenuService;

// Runs the garage through its cycle of choosing an option with a setter and then calling
// ApplyChanges, which settles the lock, saves the tuning state and raises onChangesApplied. Tests
// change the config first and then call Enter, which loads the controller and enters the service.
// Results are read from the wallet, from PlayerPrefs, where an unlocked option has 1 under its ID,
// and from the saved tuning state. The level list hears of an applied change only through the
// garage's event.
class MenuServiceTest : public ServiceFixture {
protected:
    MenuService* Enter() {
        controller->Initialize();
        controller->Load();
        engine::GameObject* platform = engine::GameObject::Create("CarPlace");
        // The car is placed under the platform, and carPlace names that platform, before
        // EnterService is called.
        car->transform()->SetParent(platform->transform());
        auto* garage = MakeStation<MenuService>();
        garage->carPlace = engine::Ref<engine::Transform>(platform->transform());
        Frames(1);
        garage->EnterService();
        EXPECT_TRUE(garage->InService());
        return garage;
    }
    // Stands in for the ads: answers at once as told and counts the requests.
    void Ads(bool watched) {
        // The parameter is captured by value because the hook outlives this call. Since done runs
        // inside the request, tests can check the result right after ApplyChanges without running
        // frames.
        game::ServiceWorld::showRewardedAd = [this, watched](std::function<void()> done) {
            ++adRequests;
            if (watched) done();
            return watched;
        };
    }
    int adRequests = 0;
};

TEST_F(MenuServiceTest, MoneyLockIsPaidOnceThenFree) {
    config.chasisColors[1].ID = "sport_color_blue";
    config.chasisColors[1].lockType = LockType::MONEY;
    config.chasisColors[1].price = 300;
    wallet->SetMoney(1000);
    MenuService* garage = Enter();
    int applied = 0;
    garage->onChangesApplied.AddListener([&] { ++applied; });
    garage->SetChasisColor(1);
    ASSERT_TRUE(garage->selectedConfig());
    garage->ApplyChanges();
    // 1000 less the price of 300.
    EXPECT_EQ(wallet->Money(), 700);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("sport_color_blue"), 1);
    EXPECT_EQ(game::TuningController::GetTuningState("sport").ChasisColor, 1);
    EXPECT_FALSE(garage->selectedConfig());
    EXPECT_EQ(applied, 1);  // the garage raises it as the city does

    // Going to colour 0 and back makes colour 1 a new selection, so the second apply meets a flag
    // that is already set.
    garage->SetChasisColor(0);
    garage->ApplyChanges();
    garage->SetChasisColor(1);
    garage->ApplyChanges();
    EXPECT_EQ(wallet->Money(), 700);  // unlocked once, free from then on
    EXPECT_EQ(shopOpened, 0);
}

TEST_F(MenuServiceTest, MoneyLockWithoutEnoughMoneyOpensShop) {
    config.chasisColors[1].ID = "sport_color_blue";
    config.chasisColors[1].lockType = LockType::MONEY;
    config.chasisColors[1].price = 300;
    wallet->SetMoney(100);
    MenuService* garage = Enter();
    garage->SetChasisColor(1);
    garage->ApplyChanges();
    EXPECT_EQ(shopOpened, 1);
    EXPECT_EQ(wallet->Money(), 100);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("sport_color_blue"), 0);
    // A refused purchase leaves the saved colour at 0 as well as the money and the flag.
    EXPECT_EQ(game::TuningController::GetTuningState("sport").ChasisColor, 0);
}

TEST_F(MenuServiceTest, AdLockUnlocksOnlyForAWatchedVideo) {
    for (bool watched : {false, true}) {
        SetUp();
        config.wheelColors[1].ID = "sport_rim_blue";
        config.wheelColors[1].lockType = LockType::AD;
        // The counter belongs to this class, so the inherited SetUp does not reset it between the
        // two passes.
        adRequests = 0;
        Ads(watched);
        MenuService* garage = Enter();
        garage->SetWheelColor(1);
        garage->ApplyChanges();
        EXPECT_EQ(adRequests, 1);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("sport_rim_blue"), watched ? 1 : 0);
        EXPECT_EQ(game::TuningController::GetTuningState("sport").WheelColor, watched ? 1 : 0);
        // A video that was not watched leaves the selection pending; a successful apply clears it.
        EXPECT_EQ(garage->selectedConfig().has_value(), !watched);
        TearDown();
    }
}

TEST_F(MenuServiceTest, LevelListDimsLockedLevelsAndAdvancesOnApply) {
    config.engineConfigs.resize(3);
    MenuService* garage = Enter();
    game::ServiceLevelList list;
    // Three levels on four buttons. The unlocked level starts at 1, so levels 0 and 1 can be
    // pressed, level 2 is dimmed and the fourth button is hidden.
    auto entries = list.Build(garage->onChangesApplied, "sport", game::LevelKind::Engine, 3, 4);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_TRUE(entries[0].interactable);
    EXPECT_TRUE(entries[1].interactable);
    EXPECT_FALSE(entries[2].interactable);
    EXPECT_FLOAT_EQ(entries[2].iconAlpha, 0.3f);
    EXPECT_FLOAT_EQ(entries[1].iconAlpha, 1.0f);
    EXPECT_FALSE(entries[3].active);  // more buttons than levels

    // A lower level applied does not advance; the highest unlocked one does, once.
    list.Press(0);
    // Press tells only the list which level was chosen, so the garage needs its own setter call.
    // Level 0 is below the unlocked level 1, so applying it leaves 1.
    garage->SetEngine(0);
    garage->ApplyChanges();
    EXPECT_EQ(game::ServiceOptions::UnlockedLevel("sport", game::LevelKind::Engine), 1);
    list.Press(1);
    list.Press(2);  // dimmed: ignored
    garage->SetEngine(1);
    // The list still holds the press on 1, which equals the unlocked level, so this apply raises
    // it to 2.
    garage->ApplyChanges();
    EXPECT_EQ(game::ServiceOptions::UnlockedLevel("sport", game::LevelKind::Engine), 2);
    // No new press comes before this apply, and the level stays at 2.
    garage->SetEngine(0);
    garage->ApplyChanges();
    EXPECT_EQ(game::ServiceOptions::UnlockedLevel("sport", game::LevelKind::Engine), 2);

    list.Build(garage->onChangesApplied, "sport", game::LevelKind::Engine, 3, 3);
    EXPECT_TRUE(list.entries()[2].interactable);
    // Build has been called twice on the same event, so a count of zero also shows that the first
    // call's listener did not stay behind.
    list.DropListeners();
    EXPECT_EQ(garage->onChangesApplied.runtimeCount(), 0u);
}

}  // namespace
}  // namespace tuning_test
