// The money shop opens for any failed payment and pays for watched videos; consent is asked
// once; the rating prompt offers mail or the store page and opens them without a shell.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/monetization/AdsLinks.h"
#include "game/monetization/ShopScreens.h"
#include "game/monetization/UrlOpener.h"

namespace ads_test {
namespace {

class ShopTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        // Addresses are recorded instead of being opened, and true reports success to the caller.
        // The lambda holds this fixture, so TearDown has to remove it before the fixture goes
        // away.
        game::SetUrlLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        wallet = engine::GameObject::Create("Money")->AddComponent<game::PlayerMoney>();
        wallet->withSound = false;
    }
    void TearDown() override {
        game::SetUrlLauncher(nullptr);
        // The hook is static and would otherwise carry over into the next test.
        game::PlayerMoney::showMoneyShop = nullptr;
        AdsFixture::TearDown();
    }
    game::GUIGroup* Panel(const char* name) {
        return engine::GameObject::Create(name)->AddComponent<game::GUIGroup>();
    }
    game::PlayerMoney* wallet = nullptr;
    std::vector<std::string> opened;
};

TEST_F(ShopTest, FailedPaymentOpensTheShopAndWatchedVideosPay) {
    game::ShopBehaviour::Show();  // no shop in the scene: nothing happens
    game::GUIGroup* gui = Panel("Shop");
    auto* shop = engine::GameObject::Create("ShopBehaviour")->AddComponent<game::ShopBehaviour>();
    shop->gui = engine::Ref<game::GUIGroup>(gui);
    // The object was created active, before gui was assigned. Switching it off and on runs its
    // enabling code again with the panel in place.
    shop->gameObject()->SetActive(false);
    shop->gameObject()->SetActive(true);
    // The panel is hidden by hand, so its being active after the payment can only come from the
    // refusal: 500 asked of a wallet holding 100.
    gui->gameObject()->SetActive(false);
    wallet->SetMoney(100);
    EXPECT_FALSE(wallet->GetMoney(500));
    EXPECT_TRUE(gui->gameObject()->activeSelf());

    game::AdsManagerV2* m = Manager();
    // The first video is skipped after one second and pays nothing. The second runs to its end and
    // pays once, 100 + 250 = 350; a callback left over from the first would have made it 600.
    shop->ShowRewardedAd(250);
    Run(1);
    m->SkipAd();
    EXPECT_EQ(wallet->Money(), 100);
    shop->ShowRewardedAd(250);
    Run(settings->videoSeconds + 0.1);
    EXPECT_EQ(wallet->Money(), 350);
}

TEST_F(ShopTest, PrivacyPanelShowsUntilAccepted) {
    for (bool before : {false, true}) {
        SetUp();
        // Has to follow SetUp, which deletes the preferences, and come before the holder is
        // activated, since the panel's state is decided at that moment.
        if (before) engine::PlayerPrefs::SetInt(game::AdsManagerV2::GDPR_KEY, 1);
        game::GUIGroup* gui = Panel("Privacy");
        gui->gameObject()->SetActive(false);
        engine::GameObject* holder = engine::GameObject::Create("PrivacyPolicy");
        holder->SetActive(false);
        auto* privacy = holder->AddComponent<game::PrivacyPolicyUI>();
        privacy->ui = engine::Ref<game::GUIGroup>(gui);
        holder->SetActive(true);
        EXPECT_EQ(gui->gameObject()->activeSelf(), !before);
        // Called in both passes, so accepting a second time must leave the stored consent in
        // place.
        privacy->OnGDPRAccepted();
        // Hiding may take some frames, so the panel is given half a second before it is checked.
        Run(0.5);
        EXPECT_FALSE(gui->gameObject()->activeSelf());
        EXPECT_TRUE(game::AdsManagerV2::GDPRAccepted());
        TearDown();
    }
}

TEST_F(ShopTest, RatingLeadsToMailOrStore) {
    auto* rater = engine::GameObject::Create("Rater")->AddComponent<game::AppRater>();
    rater->emailButton = engine::Ref<engine::GameObject>(engine::GameObject::Create("Email"));
    rater->rateButton = engine::Ref<engine::GameObject>(engine::GameObject::Create("Rate"));
    // The cases sit on the borders: 0 offers neither button, 1 and 2 lead to mail, and from 3
    // upwards the store page is offered.
    struct Case {
        int rating;
        bool email, rate;
    } cases[] = {
        {0, false, false}, {1, true, false}, {2, true, false}, {3, false, true}, {5, false, true}};
    for (const Case& c : cases) {
        rater->OnRatingChanged(c.rating);
        EXPECT_EQ(rater->emailButton->activeSelf(), c.email) << c.rating;
        EXPECT_EQ(rater->rateButton->activeSelf(), c.rate) << c.rating;
    }
    rater->email = "help@example.org";
    rater->productName = "City Drive & Co";
    rater->version = "1.2";
    // The subject is the product name, " v" and the version, percent-encoded as a whole. A bare
    // "&" would end the subject and begin another mail field, so it becomes %26.
    rater->SendEmail();
    settings->appLinkGP = "https://store.example/citydrive";
    rater->OpenMarketPage();
    EXPECT_EQ(opened, (std::vector<std::string>{
                          "mailto:help@example.org?subject=City%20Drive%20%26%20Co%20v1.2",
                          "https://store.example/citydrive"}));
}

TEST(UrlOpenerTest, RefusesAnythingButWebAndMailAddresses) {
    std::vector<std::string> opened;
    game::SetUrlLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    engine::LogCapture log;
    // None of these may reach the launcher: an empty string, two other schemes, text that a
    // command would read as an option, and a web address with a line break inside.
    for (const char* bad :
         {"", "file:///etc/passwd", "javascript:alert(1)", "--help", "https://a\nb"})
        EXPECT_FALSE(game::OpenUrl(bad)) << bad;
    EXPECT_TRUE(game::OpenUrl("https://example.org/a b"));
    // One entry, for the accepted address, also proves that the refused ones were stopped before
    // the launcher.
    EXPECT_EQ(opened.size(), 1u);
    // Separators such as "/" and "?" are encoded as well, so the result fits inside a single query
    // value. The accented letter is two bytes in UTF-8 and gives two escapes.
    EXPECT_EQ(game::PercentEncode("a b/c?d=é"), "a%20b%2Fc%3Fd%3D%C3%A9");
    // The launcher refers to a local vector, so it must be removed before this test returns.
    game::SetUrlLauncher(nullptr);
}

}  // namespace
}  // namespace ads_test

namespace ads_test {
namespace {

TEST_F(ShopTest, StoreObjectsAndLinksFollowTheConfiguredStore) {
    settings->market = game::AdsMarket::Amazon;
    settings->appLinkAmazon = "https://amazon.example/app";
    settings->pubLinkAmazon = "https://amazon.example/dev";
    engine::GameObject* gp = engine::GameObject::Create("Only GP");
    // The object is inactive while its list of stores is filled in, because the check runs when it
    // is activated; the one without Amazon then switches itself off.
    gp->SetActive(false);
    gp->AddComponent<game::MarketObject>()->availableMarkets = {game::AdsMarket::GooglePlay};
    gp->SetActive(true);
    EXPECT_FALSE(gp->activeSelf());
    engine::GameObject* both = engine::GameObject::Create("GP or Amazon");
    both->SetActive(false);
    both->AddComponent<game::MarketObject>()->availableMarkets = {game::AdsMarket::GooglePlay,
                                                                  game::AdsMarket::Amazon};
    both->SetActive(true);
    EXPECT_TRUE(both->activeSelf());

    auto* helper = engine::GameObject::Create("Links")->AddComponent<game::AdsV2Helper>();
    helper->OpenMarketPage();
    helper->OpenDeveloperPage();

    engine::GameObject* list = engine::GameObject::Create("More Games");
    list->SetActive(false);
    // Three buttons meet two links: the first two are bound by index and the third, with no link,
    // is hidden. Pressing button 1 therefore opens the address of "b".
    for (int i = 0; i < 3; ++i)
        engine::GameObject::Create("Game", list->transform())->AddComponent<engine::Button>();
    list->AddComponent<game::MoreGamesScrollRect>()->links = {{"a", "https://a.example"},
                                                              {"b", "https://b.example"}};
    list->SetActive(true);
    EXPECT_TRUE(list->transform()->GetChild(1)->gameObject()->activeSelf());
    EXPECT_FALSE(list->transform()->GetChild(2)->gameObject()->activeSelf());
    list->transform()->GetChild(1)->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://amazon.example/app", "https://amazon.example/dev",
                                        "https://b.example"}));
}

}  // namespace
}  // namespace ads_test
