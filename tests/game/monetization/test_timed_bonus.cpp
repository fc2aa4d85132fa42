// The daily bonus walks along the row one stage a day, starts again after two days away, pays
// the money stage, and never advances twice for one take.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "engine/runtime/GameObject.h"
#include "game/core/PlayerMoney.h"
#include "game/localization/LocalizationManagers.h"
#include "game/monetization/TimedBonus.h"

namespace ads_test {
namespace {

using game::TimedBonusController;
// A clock tick is a ten-millionth of a second, the unit of the countdown cases at the end as well.
constexpr int64_t kHour = engine::Clock::TicksPerHour;

class TimedBonusTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        // Some tests call SetUp again in a loop; the old pointers belong to a world that has just
        // been reset.
        stages.clear();
        wallet = engine::GameObject::Create("Money")->AddComponent<game::PlayerMoney>();
        wallet->withSound = false;
        panel = engine::GameObject::Create("Daily Bonus");
        // The panel stays inactive so that a test can store a stage and a time first; the
        // controller reads them once Open activates it.
        panel->SetActive(false);
        for (int i = 0; i < 3; ++i) {
            auto* stage =
                engine::GameObject::Create("Day " + std::to_string(i + 1), panel->transform())
                    ->AddComponent<game::MoneyTimedBonus>();
            // The stages pay 500, 1000 and 1500, so the wallet shows which one was taken.
            stage->money = 500 * (i + 1);
            stage->earn = engine::Ref<engine::GameObject>(
                engine::GameObject::Create("Take", stage->transform()));
            stages.push_back(stage);
        }
        controller = panel->AddComponent<TimedBonusController>();
    }
    void Open() {
        panel->SetActive(true);
        Run(1.1);
    }
    void Take(int i) {
        // A failed ASSERT leaves only this helper, not the calling test, but it does keep Earn
        // from running on a stage that is not on offer.
        ASSERT_TRUE(stages[static_cast<size_t>(i)]->Available()) << "stage " << i;
        stages[static_cast<size_t>(i)]->Earn();
        Run(0.02);
    }
    void Later(int64_t ticks) {
        // Running frames does not move the fixed clock. The wall time jumps here, and the frames
        // after it let the controller notice.
        engine::Clock::Advance(ticks);
        Run(1.1);
    }
    // Returns the lowest stage on offer, or -1 when there is none.
    int Available() const {
        for (size_t i = 0; i < stages.size(); ++i)
            if (stages[i]->Available()) return static_cast<int>(i);
        return -1;
    }

    game::PlayerMoney* wallet = nullptr;
    engine::GameObject* panel = nullptr;
    std::vector<game::MoneyTimedBonus*> stages;
    TimedBonusController* controller = nullptr;
};

TEST_F(TimedBonusTest, FirstLaunchOffersStageZeroAndTakingItPays) {
    Open();
    EXPECT_EQ(Available(), 0);
    EXPECT_TRUE(controller->IsDailyBonusAvailable());
    EXPECT_TRUE(stages[0]->earn->activeSelf());
    Take(0);
    EXPECT_EQ(wallet->Money(), 500);
    EXPECT_EQ(TimedBonusController::BonusStage(), 1);
    EXPECT_EQ(TimedBonusController::LastBonusTime(), engine::Clock::UtcNowTicks());
    EXPECT_EQ(Available(), -1);
    EXPECT_TRUE(stages[0]->Earned());
}

// Both borders are exact: at 24 h nothing is offered yet, so more than a day must pass, and at 48
// h the walk has already gone back to stage 0. Between them, at 30 or 47 h, stage 1 follows.
TEST_F(TimedBonusTest, TheWalkFollowsTheTimeSinceTheLastTake) {
    struct Case {
        int64_t after;
        int offered;  // -1: nothing new
    } cases[] = {
        {24 * kHour, -1}, {30 * kHour, 1}, {47 * kHour, 1}, {48 * kHour, 0}, {50 * kHour, 0}};
    for (const Case& c : cases) {
        SetUp();
        Open();
        Take(0);
        Later(c.after);
        EXPECT_EQ(Available(), c.offered) << c.after / kHour << " h after the take";
        TearDown();
    }
}

TEST_F(TimedBonusTest, LastStageWrapsAndAStoredStageBeyondTheRowIsClamped) {
    // Stage 9 does not exist in a row of three and is clamped to 2, also in the stored value. The
    // take 30 h ago falls inside the window for going on, so stage 2 is offered, and taking it
    // wraps to 0.
    TimedBonusController::SetBonusStage(9);
    TimedBonusController::SetLastBonusTime(engine::Clock::UtcNowTicks() - 30 * kHour);
    Open();
    EXPECT_EQ(Available(), 2);
    EXPECT_EQ(TimedBonusController::BonusStage(), 2);
    Take(2);
    EXPECT_EQ(wallet->Money(), 1500);
    EXPECT_EQ(TimedBonusController::BonusStage(), 0);
}

TEST_F(TimedBonusTest, ReEnablingDoesNotAdvanceTwice) {
    Open();
    // If enabling again added a second listener to the stage, one take would move the row to stage
    // 2 instead of 1.
    panel->SetActive(false);
    panel->SetActive(true);
    Run(1.1);
    Take(0);
    EXPECT_EQ(TimedBonusController::BonusStage(), 1);
    // No listener may remain on the stage after it has been taken.
    EXPECT_EQ(stages[0]->onEarned.runtimeCount(), 0u);
}

TEST_F(TimedBonusTest, TextsWithoutLanguageDataShowThePlainNumbers) {
    engine::GameObject* texts = engine::GameObject::Create("Texts");
    texts->SetActive(false);
    texts->AddComponent<game::TextLocalizationManager>()->fileName = "NoSuchFile";  // nothing loads
    texts->SetActive(true);
    ASSERT_FALSE(texts->GetComponent<game::TextLocalizationManager>()->IsAvailable());
    auto* moneyText = engine::GameObject::Create("Money Text", stages[1]->transform())
                          ->AddComponent<engine::Text>();
    stages[1]->moneyText = engine::Ref<engine::Text>(moneyText);
    stages[1]->moneyTextFormatID = "daily_bonus_money";
    // Drops whatever was logged while loading the missing file, so the check below covers only
    // what opening the panel writes.
    log.Clear();
    Open();
    EXPECT_EQ(moneyText->text, "1000");
    EXPECT_FALSE(log.Contains("has not been initialized"));
}

// Zero and negative times give an empty text. 3600 + 125 s is one hour, two minutes and five
// seconds; hours are not padded, minutes and seconds are.
TEST(TimedBonusText, CountdownIsHoursMinutesSeconds) {
    struct Case {
        int64_t ticks;
        const char* text;
    } cases[] = {{0, ""},
                 {-5, ""},
                 {(3600 + 125) * int64_t{10'000'000}, "1:02:05"},
                 {TimedBonusController::BONUS_PERIOD - 10'000'000, "23:59:59"}};
    for (const Case& c : cases)
        EXPECT_EQ(TimedBonusController::CountdownText(c.ticks), c.text) << c.ticks;
}

}  // namespace
}  // namespace ads_test
