// The ads manager: interstitials gated by the timer, the rotation through the configured order,
// rewarded callbacks that fire once per completed video only, consent before initialisation,
// and one manager for the whole process.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/monetization/AdsShower.h"

namespace ads_test {
namespace {

using game::AdsManagerV2;
using game::AdsType;

// The fixture sets a delay of 60 s, so the first interstitial is due at 30 s: refused at 29, shown
// at 31. The count then starts again from that show and needs the full 60 s, which ends at 91:
// refused at 90, shown at 92.
TEST_F(AdsFixture, InterstitialsWaitHalfTheDelayThenTheWholeDelay) {
    AdsManagerV2* m = Manager();
    struct Step {
        double at;
        bool shown;
    } steps[] = {{29, false}, {31, true}, {90, false}, {92, true}};
    // Manager() has already run one 0.02 s frame, so the first step only runs the remaining 28.98
    // s.
    double now = 0.02;
    for (const Step& s : steps) {
        Run(s.at - now);
        now = s.at;
        if (m->AdPlaying()) m->SkipAd();  // an interstitial closed by the player
        EXPECT_EQ(m->ShowAd(AdsType::USE_ORDER), s.shown) << "at " << s.at << " s";
    }
}

TEST_F(AdsFixture, RewardedRotationFollowsTheOrder) {
    settings->AdsShowOrder = {AdsType::AdNetworkC, AdsType::AdNetworkA};
    AdsManagerV2* m = Manager();
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(m->ShowRewardedVideo(AdsType::USE_ORDER));
        shown.push_back(m->AdNetworkName());
        // The extra 0.1 s carries the game past the end of the video, so the next request does not
        // meet one that is still playing.
        Run(settings->videoSeconds + 0.1);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"AdNetworkC", "AdNetworkA", "AdNetworkC"}));
}

TEST_F(AdsFixture, OrderedShowFallsBackToTheNextNetworkThatHasOne) {
    settings->market = game::AdsMarket::Amazon;  // no network A outside its stores
    // The order names only B, which has nothing to show here. The answer is C, so the fallback
    // also reaches networks that are not in the configured order.
    settings->AdsShowOrder = {AdsType::AdNetworkB};
    AdsManagerV2* m = Manager();
    ASSERT_TRUE(m->ShowRewardedVideo(AdsType::USE_ORDER));
    EXPECT_EQ(m->AdNetworkName(), "AdNetworkC");
}

TEST_F(AdsFixture, EmptyOrderHasNoAdInsteadOfFailing) {
    settings->AdsShowOrder.clear();
    AdsManagerV2* m = Manager();
    // 31 s is past the first 30 s wait, so the refusal below comes from the empty order and not
    // from the timer.
    Run(31);
    EXPECT_FALSE(m->CurrentAdType());
    EXPECT_FALSE(m->ShowAd(AdsType::USE_ORDER));
    EXPECT_FALSE(m->ShowRewardedVideo(AdsType::USE_ORDER));
}

TEST_F(AdsFixture, RewardedCallbackOnlyForACompletedVideoAndOnce) {
    AdsManagerV2* m = Manager();
    // The three callbacks add 1, 10 and 100, so the total tells which of them ran: a skipped
    // callback left behind would turn 10 into 11.
    int paid = 0;
    // Skipped: nothing, and the callback is not left waiting for a later video.
    ASSERT_TRUE(game::AdsShower::ShowRewardedAd(AdsType::USE_ORDER, [&] { ++paid; }));
    Run(1);
    m->SkipAd();
    Run(settings->videoSeconds + 1);
    EXPECT_EQ(paid, 0);
    // Completed: once.
    ASSERT_TRUE(game::AdsShower::ShowRewardedAd(AdsType::USE_ORDER, [&] { paid += 10; }));
    Run(settings->videoSeconds + 0.1);
    EXPECT_EQ(paid, 10);
    // A later completed video pays only its own callback.
    ASSERT_TRUE(game::AdsShower::ShowRewardedAd(AdsType::USE_ORDER, [&] { paid += 100; }));
    Run(settings->videoSeconds + 0.1);
    EXPECT_EQ(paid, 110);
    // The event is static and outlives a single video, so every subscription has to be gone after
    // both the skipped and the completed ones.
    EXPECT_EQ(AdsManagerV2::onRewardWatched.Count(), 0u);
}

TEST_F(AdsFixture, FailingNetworksShowNothingAndPayNothing) {
    for (bool fromOption : {true, false}) {
        // Each pass needs its own world, so the fixture's SetUp and TearDown are called by hand on
        // top of the framework's own calls; both must therefore stand being run twice in a row.
        SetUp();
        (fromOption ? game::AdsSettingsV2::forceFailure : settings->failAllNetworks) = true;
        // The failure flag is raised after SetUp, which clears it, and before the manager exists,
        // so the very first loads fail too.
        AdsManagerV2* m = Manager();
        Run(31);
        int paid = 0;
        EXPECT_FALSE(m->ShowAd(AdsType::USE_ORDER));
        EXPECT_FALSE(game::AdsShower::ShowRewardedAd(AdsType::USE_ORDER, [&] { ++paid; }));
        Run(10);
        EXPECT_EQ(paid, 0);
        EXPECT_EQ(AdsManagerV2::onRewardWatched.Count(), 0u);
        EXPECT_FALSE(m->networkAZoneIsReady);
        TearDown();
    }
}

TEST_F(AdsFixture, ReadyMarkClearedOnShowAndSetWhenLoaded) {
    AdsManagerV2* m = Manager();
    EXPECT_TRUE(m->networkAZoneV4VCIsReady);
    settings->AdsShowOrder = {AdsType::AdNetworkA};
    ASSERT_TRUE(m->ShowRewardedVideo(AdsType::USE_ORDER));
    EXPECT_FALSE(m->networkAZoneV4VCIsReady);
    game::AdsSettingsV2::forceFailure = true;  // the reload after the show fails
    Run(settings->videoSeconds + 0.1);
    EXPECT_FALSE(m->networkAZoneV4VCIsReady);
    EXPECT_FALSE(m->ShowRewardedVideo(AdsType::AdNetworkA));
}

TEST_F(AdsFixture, ConsentReachesEveryNetworkBeforeItStarts) {
    for (bool accepted : {false, true}) {
        SetUp();
        // Stored after SetUp, which deletes all preferences, and before the manager starts the
        // networks with the answer.
        if (accepted) engine::PlayerPrefs::SetInt(AdsManagerV2::GDPR_KEY, 1);
        AdsManagerV2* m = Manager();
        const auto& a = m->networkA.journal;
        const auto& c = m->networkC.journal;
        ASSERT_GE(a.size(), 2u);
        EXPECT_EQ(a[0], std::string("metadata gdpr consent=") + (accepted ? "true" : "false"));
        // rfind with position 0 can only match at the start of the string, so this is a "starts
        // with" check that ignores the rest of the entry.
        EXPECT_EQ(a[1].rfind("initialize", 0), 0u);
        ASSERT_GE(c.size(), 2u);
        EXPECT_EQ(c[0], std::string("consent ") + (accepted ? "behavioural" : "non-behavioural"));
        EXPECT_EQ(c[1], "attach");
        TearDown();
    }
}

TEST_F(AdsFixture, ALaterCopyOfTheManagerIsDestroyed) {
    AdsManagerV2* m = Manager();
    engine::GameObject::Create("Second")->AddComponent<AdsManagerV2>();
    // The frames give the second manager time to notice the first one and be destroyed before the
    // search below.
    Run(0.1);
    EXPECT_EQ(AdsManagerV2::Instance(), m);
    EXPECT_EQ(engine::World::Get().FindFirstObjectOfType<AdsManagerV2>(true), m);
}

}  // namespace
}  // namespace ads_test
