// The local game services: sign-in, achievements and scores kept in the save, the Amazon market
// without services, the buttons' helper, the achievements the game's events unlock, the screen.
#include <gtest/gtest.h>

#include "AnalyticsFixture.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/analytics/GameServices.h"
#include "game/analytics/GameServicesAchievements.h"
#include "game/analytics/GameServicesScreen.h"
#include "game/core/GlobalEvents.h"

namespace analytics_test {
namespace {

using game::GameServicesClient;
using game::GameServicesInstance;

class GameServicesTest : public AnalyticsFixture {
protected:
    // The component is added while its object is inactive, so autoConnect already holds the test's
    // value when the service wakes on activation. With the default, and a market other than
    // Amazon, sign-in is complete when this returns; the tests report straight away, without
    // running a frame.
    GameServicesInstance* Services(bool autoConnect = true) {
        auto* go = engine::GameObject::Create("Game Services");
        go->SetActive(false);
        auto* services = go->AddComponent<GameServicesInstance>();
        services->autoConnect = autoConnect;
        go->SetActive(true);  // awakes with its fields set, as a scene loads it
        return services;
    }
    // Bound while the fixture object is being constructed, which is before SetUp runs.
    const game::GameServicesIds& ids = game::GameServicesIds::Get();
};

TEST(GameServicesScore, BestLapsReportWholeMilliseconds) {
    // Fractions of a millisecond are cut off, not rounded: 83.4567 s is 83456.7 ms and gives
    // 83456, and 0.0009 s is 0.9 ms and gives 0. The 59.7 case has no exact binary form, so a
    // product falling just short of 59700 would show up as 59699.
    const std::pair<double, int64_t> cases[] = {
        {83.4567, 83456}, {59.7, 59700}, {0.0, 0}, {0.0009, 0}, {3600.25, 3600250}};
    for (auto [seconds, score] : cases)
        EXPECT_EQ(game::GameServicesAchievements::LapScore(seconds), score) << seconds;
}

TEST_F(GameServicesTest, SignedInReportsAreKeptInTheSave) {
    auto* services = Services();
    ASSERT_EQ(GameServicesInstance::Instance(), services);
    ASSERT_TRUE(GameServicesClient::Get().IsSignedIn());
    services->UnlockAchievement("a1");
    services->ReportProgress("a2", 40);
    services->ReportProgress("a2", 25);  // progress never goes back
    // Increments add up, where ReportProgress keeps the highest value: 2 and then 3 read back as
    // 5.
    services->IncrementAchievement("a3", 2);
    services->IncrementAchievement("a3", 3);
    services->ReportScore("lap", 83456);
    services->ReportScore("lap", 90000);  // a slower lap keeps the best
    EXPECT_EQ(GameServicesClient::Progress("a1"), 100.0);
    EXPECT_EQ(GameServicesClient::Progress("a2"), 40.0);
    EXPECT_EQ(GameServicesClient::Progress("a3"), 5.0);
    // BestScore tells through its return value whether a score is kept and hands the score back
    // through this variable.
    int64_t best = 0;
    ASSERT_TRUE(GameServicesClient::BestScore("lap", best));
    EXPECT_EQ(best, 83456);

    services->SignOut();
    services->UnlockAchievement("a4");  // skipped, not queued
    // Signing in again before the check gives a queued report its chance to arrive, so a progress
    // of 0 proves that the report was dropped.
    services->Connect();
    EXPECT_EQ(GameServicesClient::Progress("a4"), 0.0);
}

TEST_F(GameServicesTest, TheAmazonMarketNeverSignsInAndSkipsEveryReport) {
    // The market has to be chosen before Services(), because the service tries to connect as soon
    // as its object wakes.
    game::AdsSettingsV2::Instance().market = game::AdsMarket::Amazon;
    std::vector<bool> results;
    GameServicesInstance::onAuthResult.Subscribe(nullptr, [&](bool ok) { results.push_back(ok); });
    auto* services = Services();
    services->UnlockAchievement("a1");
    services->ReportScore("lap", 1);
    EXPECT_FALSE(GameServicesClient::Get().IsSignedIn());
    // The event is not raised at all, not even with false, so a listener waiting for a sign-in
    // result hears nothing on this market.
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(GameServicesClient::Progress("a1"), 0.0);
    int64_t best = 0;
    EXPECT_FALSE(GameServicesClient::BestScore("lap", best));
    // The event is static and its handler refers to the local results vector, so it is cleared
    // before that vector goes out of scope.
    GameServicesInstance::onAuthResult.Clear();
}

TEST_F(GameServicesTest, OneInstanceSurvivesAndHelpersForwardToIt) {
    auto* first = Services();
    // Held through a Ref, which turns false once the component is destroyed; a plain pointer could
    // not be tested after the frame.
    engine::Ref<GameServicesInstance> second(Services());
    Run(1);  // the copy destroys itself at the end of the frame
    EXPECT_FALSE(second) << "the second copy is gone";
    EXPECT_EQ(GameServicesInstance::Instance(), first);

    // The helper is given no service to talk to; its calls end up at whichever instance is
    // current.
    auto* helper =
        engine::GameObject::Create("Button")->AddComponent<game::GameServicesInstanceHelper>();
    std::vector<std::string> shown;
    GameServicesClient::Get().onShowRequested.Subscribe(nullptr,
                                                        [&](std::string s) { shown.push_back(s); });
    // The board is set on the component, so ShowLeaderboard() needs no argument and can be wired
    // to a button; the request then carries this id after the "leaderboard:" prefix.
    helper->connectedLeaderboard = ids.leaderboard_port;
    helper->ShowLeaderboard();
    helper->ShowAchievements();
    helper->UnlockAchievement("via_helper");
    EXPECT_EQ(shown,
              (std::vector<std::string>{"leaderboard:" + ids.leaderboard_port, "achievements"}));
    EXPECT_EQ(GameServicesClient::Progress("via_helper"), 100.0);

    // Destroyed at once instead of at the end of the frame, so the very next helper call already
    // finds no instance.
    engine::DestroyImmediate(first->gameObject());
    helper->UnlockAchievement("nobody");  // no instance: nothing
    EXPECT_EQ(GameServicesClient::Progress("nobody"), 0.0);
}

TEST_F(GameServicesTest, WithoutAutoConnectASignedOutBoardIsNotShown) {
    auto* services = Services(false);
    EXPECT_FALSE(GameServicesClient::Get().IsSignedIn());
    // With autoConnect off, nothing has signed in by now, and Initialize reports that by returning
    // false.
    EXPECT_FALSE(services->Initialize());
    std::vector<std::string> shown;
    GameServicesClient::Get().onShowRequested.Subscribe(nullptr,
                                                        [&](std::string s) { shown.push_back(s); });
    services->ShowLeaderboard("lap");
    EXPECT_TRUE(shown.empty());
}

TEST_F(GameServicesTest, ARefuelAtTheGasStationUnlocksItsAchievement) {
    // The service comes first, since the achievements component has nowhere to report without an
    // instance.
    Services();
    engine::GameObject::Create("Achievements")->AddComponent<game::GameServicesAchievements>();
    // Stops the test if the id did not load, because the progress check below would then say
    // nothing about this achievement.
    ASSERT_FALSE(ids.achievement_gas_station.empty()) << "the GameServices data asset is read";
    // The handler runs inside this call, so the progress can be read without a frame in between.
    game::GlobalEvents::OnRefuelCarInGasStation();
    EXPECT_EQ(GameServicesClient::Progress(ids.achievement_gas_station), 100.0);
}

TEST_F(GameServicesTest, TheScreenListsWhatTheServicesKept) {
    auto* services = Services();
    auto* go = engine::GameObject::Create("Screen");
    auto* screen = go->AddComponent<game::GameServicesScreen>();
    auto* panel = engine::GameObject::Create("Panel");
    // Hidden at the start, so that finding it active later can only come from the request to show
    // it.
    panel->SetActive(false);
    screen->panel = engine::Ref<engine::GameObject>(panel);
    auto* list = engine::GameObject::Create("List")->AddComponent<engine::Text>();
    screen->listText = engine::Ref<engine::Text>(list);
    // One achievement and one score are stored before anything is shown; the rest stay untouched,
    // so both forms of each list line appear below.
    services->UnlockAchievement(ids.achievement_gas_station);
    services->ReportScore(ids.leaderboard_desert, 83456);
    services->ShowAchievements();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_NE(list->text.find("[x] Full tank"), std::string::npos) << list->text;
    EXPECT_NE(list->text.find("[ ] Macho"), std::string::npos) << list->text;
    services->ShowLeaderboards();
    // 83456 ms is one minute (60000) plus 23456 ms, printed as 1:23.456. A board with no stored
    // score prints a dash instead.
    EXPECT_NE(list->text.find("Desert circuit: 1:23.456"), std::string::npos) << list->text;
    EXPECT_NE(list->text.find("Waterfront circuit: -"), std::string::npos) << list->text;
    screen->Hide();
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
}  // namespace analytics_test
