// The cash machine's pay, the donation through the homeless man's HUD, the charity bonus and
// its cap, and the money in his hat.
#include "JobsFixture.h"
#include "game/core/GameState.h"
#include "game/missions/jobs/CharityMissions.h"
#include "game/ui/ButtonThumbs.h"

namespace game::testing {
namespace {

using Charity = JobsFixture;

TEST_F(Charity, TheMachinePaysTheBaseRaisedByTheBonusPlusItsSpread) {
    struct Case {
        float bonus;
        // The base is 100, raised by the bonus in percent, plus the spread. A bonus of 50 with
        // spread 3 gives 150 + 3 = 153, and 33.3 gives 133.3, paid as 133.
        int spread, pays;
    } cases[] = {{0, 0, 100}, {50, 3, 153}, {200, 9, 309}, {0, -10, 90}, {33.3f, 0, 133}};
    auto* machine = AddJob<Bankomat>("bankomat", [](Bankomat& m, engine::GameObject*) {
        m.type = Mission::Type::INSTANT;
        m.showAlways = true;
    });
    // The generated spread lies in a half-open range: the lower bound can occur, the upper one
    // cannot.
    EXPECT_GE(machine->generatedRewardSpread, -machine->rewardSpread);
    EXPECT_LT(machine->generatedRewardSpread, machine->rewardSpread);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pays);
        GameState::SetCharityBonus(c.bonus);
        // Overwrites the generated spread, so that the expected pay is exact.
        machine->generatedRewardSpread = c.spread;
        EXPECT_EQ(machine->Reward(), c.pays);
        const int before = money->Money();
        machine->StartMission();  // instant: used and paid at once
        EXPECT_EQ(money->Money(), before + c.pays);
        EXPECT_EQ(ui->finalReward->text, "+" + std::to_string(c.pays));
    }
}

class Homeless_ : public JobsFixture {
protected:
    void SetUp() override {
        JobsFixture::SetUp();
        mission = AddJob<HomelessGuyMission>(
            "homeless", [](HomelessGuyMission& m, engine::GameObject* root) {
                m.type = Mission::Type::INSTANT;
                m.showAlways = true;
                engine::GameObject* man = engine::GameObject::Create("Man", root->transform());
                man->AddComponent<HumanAnimator>();
                man->AddComponent<Homeless>();
                engine::GameObject* hat = engine::GameObject::Create("Hat", root->transform());
                // The button sits under the hat, and both exist before the mission is switched on.
                // The tests see the hat's state through the mission's hatInteractive.
                engine::GameObject::Create("Thumb", hat->transform())
                    ->AddComponent<InteractiveButtonThumb>();
                m.hat.Reset(hat->transform());
            });
        // The HUD object is already active when this component is added, so its money and mission
        // are handed over explicitly.
        hud = ui->gameObject()->AddComponent<HomelessGuyUI>();
        hud->money.Reset(money);
        hud->AttachMission(mission);
        // The hook is static and captures this fixture, so TearDown has to clear it before the
        // fixture is destroyed.
        PlayerMoney::showMoneyShop = [this] { ++shopOpened; };
    }
    void TearDown() override {
        PlayerMoney::showMoneyShop = nullptr;
        JobsFixture::TearDown();
    }
    bool HatShown() const { return mission->hatInteractive->gameObject()->activeSelf(); }

    HomelessGuyMission* mission = nullptr;
    HomelessGuyUI* hud = nullptr;
    int shopOpened = 0;
};

TEST_F(Homeless_, TheStartButtonTakesTheDonationOrOpensTheShop) {
    mission->showAlways = false;  // locked after the donation, so he waves on
    // One short of the donation of 100: the shop opens, no money is taken and the bonus stays at
    // 0.
    money->SetMoney(99);
    hud->OnStartMission();
    EXPECT_EQ(shopOpened, 1);
    EXPECT_EQ(money->Money(), 99);
    EXPECT_FLOAT_EQ(GameState::CharityBonus(), 0);

    // Exactly 100 is enough. The purse ends at 0, the bonus rises by 10, and the shop count stays
    // at 1 from the first press.
    money->SetMoney(100);
    hud->OnStartMission();
    EXPECT_EQ(money->Money(), 0);
    EXPECT_FLOAT_EQ(GameState::CharityBonus(), 10);
    EXPECT_EQ(mission->homeless->animator->stage, 5) << "he waves";
    EXPECT_EQ(shopOpened, 1);
}

TEST_F(Homeless_, TenDonationsMakeABonusOf100AndTwentyFiveReachTheCapOf200) {
    for (int i = 1; i <= 25; ++i) {
        // Each run adds 10, so the cap of 200 is reached at the 20th. The last five would bring
        // the sum to 250 and must change nothing.
        mission->StartMission();
        if (i == 10) {
            EXPECT_FLOAT_EQ(GameState::CharityBonus(), 100);
        }
    }
    EXPECT_FLOAT_EQ(GameState::CharityBonus(), 200);
}

TEST_F(Homeless_, ARunEndingWithoutSuccessClearsTheBonusAndPaysNothing) {
    // Starts above zero, so that clearing the bonus can be told apart from never having had one.
    GameState::SetCharityBonus(70);
    mission->type = Mission::Type::SIDE;  // a run that can be left
    const int before = money->Money();
    mission->StartMission();
    // Makes sure there is a running mission to fail; an instant one would already be finished
    // here.
    ASSERT_TRUE(mission->Started);
    mission->FinishMission(false);
    EXPECT_FLOAT_EQ(GameState::CharityBonus(), 0);
    EXPECT_EQ(money->Money(), before);
}

TEST_F(Homeless_, TheHatPaysOnceUntilTheMissionIsAvailableAgain) {
    EXPECT_FALSE(HatShown());
    const int before = money->Money();
    // Striking the man is what brings up the hat's button; it was hidden before.
    mission->homeless->Hit(nullptr, nullptr);
    EXPECT_TRUE(mission->homeless->IsDead);
    EXPECT_TRUE(HatShown());
    mission->OnHatInteracted();
    mission->OnHatInteracted();  // a second press of a stale button
    // Two presses pay 500 once, so the payment depends on the hat still being full and not on the
    // button being hidden.
    EXPECT_EQ(money->Money(), before + 500);
    EXPECT_FALSE(HatShown());
    mission->homeless->Hit(nullptr, nullptr);  // struck again: the hat is empty now
    EXPECT_FALSE(HatShown());
    // The reset restores both halves of the state: the man is no longer dead, and the next blow
    // shows the hat again.
    mission->ResetMission();  // available again: a full hat, a man sitting up
    EXPECT_FALSE(mission->homeless->IsDead);
    mission->homeless->Hit(nullptr, nullptr);
    EXPECT_TRUE(HatShown());
}

TEST_F(Homeless_, StrikingHimWhileTheMissionIsLockedShowsNoHat) {
    // SetUp leaves showAlways on; it is turned off here so that the finished mission becomes
    // unavailable.
    mission->showAlways = false;
    mission->StartMission();  // instant: finished and locked for its lock period
    // Without the lock the check below would test the wrong case, so it is asserted first.
    ASSERT_FALSE(mission->Available());
    mission->homeless->Hit(nullptr, nullptr);
    EXPECT_FALSE(HatShown());
}

}  // namespace
}  // namespace game::testing
