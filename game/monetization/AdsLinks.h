#pragma once
// Store-dependent bits of the interface: objects shown only for some stores, buttons that open
// this game's or the publisher's store page or any link, and the "more games" list.
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "game/monetization/AdsSettings.h"

namespace game {

class MarketObject : public engine::Component {
public:
    std::string TypeName() const override { return "MarketObject"; }
    std::vector<AdsMarket> availableMarkets;
    void OnEnable() override;
};

class AdsV2Helper : public engine::Component {
public:
    std::string TypeName() const override { return "AdsV2Helper"; }
    void OpenMarketPage();
    void OpenDeveloperPage();
};

class URLLinker : public engine::Component {
public:
    std::string TypeName() const override { return "URLLinker"; }
    void OpenLink(const std::string& url);
};

struct GameLink {
    std::string icon;  // sprite name
    std::string url;
};

class MoreGamesScrollRect : public engine::Component {
public:
    std::string TypeName() const override { return "MoreGamesScrollRect"; }
    std::vector<GameLink> links;
    engine::Ref<engine::Transform> content;  // the scroll content; this object when empty
    void Awake() override;
};

}  // namespace game
