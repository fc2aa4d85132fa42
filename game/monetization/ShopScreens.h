#pragma once
// The screens around money and consent: the money shop any failed payment opens, the privacy
// consent the ad networks receive, and the rating prompt that leads to the store page or to a
// mail to support.
#include <string>

#include "engine/runtime/Component.h"
#include "engine/ui/Selectable.h"
#include "game/core/PlayerMoney.h"
#include "game/ui/GUIGroup.h"

namespace game {

class ShopBehaviour : public engine::Component {
public:
    std::string TypeName() const override { return "ShopBehaviour"; }

    engine::Ref<GUIGroup> gui;
    engine::Ref<PlayerMoney> wallet;  // found in the scene when empty

    static ShopBehaviour* Instance() { return instance_.Get(); }
    // Opens the enabled shop; nothing happens when the scene has none.
    static void Show();
    void ShowShop();
    // An offer button: a rewarded video watched to the end pays `reward`.
    void ShowRewardedAd(int reward);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static engine::Ref<ShopBehaviour> instance_;
};

class PrivacyPolicyUI : public engine::Component {
public:
    std::string TypeName() const override { return "PrivacyPolicyUI"; }

    engine::Ref<GUIGroup> ui;

    void Awake() override;
    void OnGDPRAccepted();
};

class AppRater : public engine::Component {
public:
    std::string TypeName() const override { return "AppRater"; }

    engine::Ref<GUIGroup> mainUI;
    int rateTreshold = 2;
    engine::Ref<engine::GameObject> emailButton;
    engine::Ref<engine::GameObject> rateButton;
    std::string email = "support@citydrive.example";
    std::string productName = "CityDrive";
    std::string version = "0.1.0";

    static AppRater* Instance() { return instance_.Get(); }

    // The address SendEmail opens; the subject is percent-encoded.
    std::string MailAddress() const;

    void Show();
    void Hide();
    void OnRatingChanged(int rating);
    void OpenMarketPage();
    void SendEmail();

    void OnEnable() override;
    void OnDisable() override;

private:
    static engine::Ref<AppRater> instance_;
};

}  // namespace game
