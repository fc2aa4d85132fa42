/*
 * Drives the money shop, the consent panel and the rating prompt, which all show or hide a group
 * that may be missing. The shop and the rater each publish the enabled component through a static
 * reference, and the shop also installs itself as the answer to a failed payment. Rewards are paid
 * from a callback that can arrive long after the button was pressed.
 */
#include "game/monetization/ShopScreens.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/monetization/AdsManagerV2.h"
#include "game/monetization/AdsShower.h"
#include "game/monetization/UrlOpener.h"
#include "game/service/ServiceWorld.h"

namespace game {

engine::Ref<ShopBehaviour> ShopBehaviour::instance_;
engine::Ref<AppRater> AppRater::instance_;

void ShopBehaviour::Awake() {
    if (gui) gui->gameObject()->SetActive(false);
}

// The hook stays installed after OnDisable, but Show tests instance_, so it then opens nothing.
void ShopBehaviour::OnEnable() {
    instance_ = engine::Ref<ShopBehaviour>(this);
    PlayerMoney::showMoneyShop = [] { ShopBehaviour::Show(); };
}

void ShopBehaviour::OnDisable() {
    if (instance_.Get() == this) instance_ = {};
}

void ShopBehaviour::Show() {
    if (instance_) instance_->ShowShop();
}

void ShopBehaviour::ShowShop() {
    if (gui) gui->Show();
}

void ShopBehaviour::ShowRewardedAd(int reward) {
    // The video may outlive the shop, so the callback holds a Ref and gives up if the shop is
    // gone.
    engine::Ref<ShopBehaviour> self(this);
    AdsShower::ShowRewardedAd(AdsType::USE_ORDER, [self, reward] {
        if (!self) return;
        PlayerMoney* w =
            self->wallet ? self->wallet.Get() : engine::FindFirstObjectOfType<PlayerMoney>(true);
        if (w) w->AddMoney(reward);
        ServiceWorld::Send("watch_rewarded_ad");
    });
}

void PrivacyPolicyUI::Awake() {
    if (ui) ui->SetVisible(!AdsManagerV2::GDPRAccepted());
}

void PrivacyPolicyUI::OnGDPRAccepted() {
    engine::PlayerPrefs::SetInt(AdsManagerV2::GDPR_KEY, 1);
    if (ui) ui->Hide();
}

void AppRater::OnEnable() {
    instance_ = engine::Ref<AppRater>(this);
}

void AppRater::OnDisable() {
    if (instance_.Get() == this) instance_ = {};
}

void AppRater::Show() {
    if (mainUI) mainUI->Show();
}

void AppRater::Hide() {
    if (mainUI) mainUI->Hide();
}

// With the default threshold of 2, ratings 1 and 2 offer the mail, 3 and above the store page, and
// 0 neither.
void AppRater::OnRatingChanged(int rating) {
    if (emailButton) emailButton->SetActive(rating > 0 && rating <= rateTreshold);
    if (rateButton) rateButton->SetActive(rating > rateTreshold);
}

void AppRater::OpenMarketPage() {
    OpenUrl(AdsSettingsV2::Instance().AppMarketURL());
}

// Only the subject is encoded; email goes in as it stands.
std::string AppRater::MailAddress() const {
    return "mailto:" + email + "?subject=" + PercentEncode(productName + " v" + version);
}

void AppRater::SendEmail() {
    OpenUrl(MailAddress());
}

}  // namespace game
