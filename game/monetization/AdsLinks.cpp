/*
 * Adapts scene objects to the configured store and opens web links from them. The components take
 * the store and its page addresses from AdsSettingsV2 and pass links on to OpenUrl. The
 * registrations at the end expose their fields and operations by name.
 */
#include "game/monetization/AdsLinks.h"

#include <algorithm>

#include "engine/runtime/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/monetization/UrlOpener.h"

namespace game {

void MarketObject::OnEnable() {
    AdsMarket market = AdsSettingsV2::Instance().market;
    // An empty list matches no store, so the object is then hidden everywhere.
    if (std::find(availableMarkets.begin(), availableMarkets.end(), market) ==
        availableMarkets.end())
        gameObject()->SetActive(false);
}

void AdsV2Helper::OpenMarketPage() {
    OpenUrl(AdsSettingsV2::Instance().AppMarketURL());
}
void AdsV2Helper::OpenDeveloperPage() {
    OpenUrl(AdsSettingsV2::Instance().DeveloperURL());
}

void URLLinker::OpenLink(const std::string& url) {
    OpenUrl(url);
}

void MoreGamesScrollRect::Awake() {
    engine::Transform* root = content ? content.Get() : transform();
    // Links are matched to existing children by position. With 5 children and 3 links, children 0
    // to 2 are filled and 3 and 4 hidden; links beyond the last child are not shown.
    for (int i = 0; i < root->childCount(); ++i) {
        engine::GameObject* child = root->GetChild(i)->gameObject();
        bool shown = i < static_cast<int>(links.size());
        child->SetActive(shown);
        if (!shown) continue;
        const GameLink& link = links[static_cast<size_t>(i)];
        if (auto* image = child->GetComponent<engine::Image>()) image->sprite = link.icon;
        if (auto* button = child->GetComponent<engine::Button>()) {
            // Copied into the listener, so a later change to links cannot leave it with a dangling
            // reference.
            std::string url = link.url;
            button->onClick.AddListener(this, [url] { OpenUrl(url); });
        }
    }
}

CD_REGISTER_COMPONENT(MarketObject) {
    type.Field("availableMarkets", &MarketObject::availableMarkets);
}

CD_REGISTER_COMPONENT(AdsV2Helper) {
    type.Operation("OpenMarketPage", &AdsV2Helper::OpenMarketPage)
        .Operation("OpenDeveloperPage", &AdsV2Helper::OpenDeveloperPage);
}

CD_REGISTER_COMPONENT(URLLinker) {
    type.Operation("OpenLink", &URLLinker::OpenLink);
}

CD_REGISTER_RECORD(GameLink) {
    type.Field("icon", &GameLink::icon).Field("url", &GameLink::url);
}

CD_REGISTER_COMPONENT(MoreGamesScrollRect) {
    type.Field("links", &MoreGamesScrollRect::links)
        .Field("content", &MoreGamesScrollRect::content);
}

}  // namespace game
